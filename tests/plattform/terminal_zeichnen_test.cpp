// Was das Terminal an einem Pseudoterminal wirklich sendet, auf jedem
// Terminaltyp: das erste Bild ganz, danach nur geänderte Zellen, ein
// unverändertes Bild gar nichts; Glyphen in UTF-8.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "plattform/cp437.h"
#include "plattform/terminal.h"
#include "support/pseudoterminal.h"
#include "ui/konsole.h"

namespace {

class TerminalZeichnen : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalZeichnen, NurGeaenderteZellenGehenHinaus) {
  // Im Kind: vor jedem Tastenlesen zeichnet das Terminal; die Taste des
  // Tests gibt den nächsten Schritt frei, die Marke schließt ihn ab.
  Pseudoterminal kind(GetParam(), [](int) {
    Konsole k;
    Terminal t(k);
    if (!t.Starten()) ::_exit(90);
    Markieren();
    k.Hintergrundfarbe(1);
    k.BildschirmLoeschen();
    k.Textfarbe(15);
    k.CursorSetzen(3, 5);
    k.TextAusgeben(CP437("Hallo ║ Welt"));
    k.CursorSetzen(3, 20);
    k.TextAusgeben(CP437("Ende"));

    t.TasteLesen();
    Markieren();
    t.TasteLesen();
    Markieren();
    k.CursorSetzen(11, 5);
    k.TextAusgeben(CP437("X"));
    k.CursorSetzen(7, 20);
    t.TasteLesen();
    Markieren();
  });
  ASSERT_TRUE(kind.Gestartet());
  ASSERT_TRUE(kind.BisMarke().has_value()) << "Start";
  std::string schritte[3];
  for (std::string& s : schritte) {
    ASSERT_TRUE(kind.Tippen("x"));
    const std::optional<std::string> gesendet = kind.BisMarke();
    ASSERT_TRUE(gesendet.has_value()) << kind.ausgabe;
    s = *gesendet;
  }
  const std::string& erstes = schritte[0];
  EXPECT_NE(erstes.find("Hallo \u2551 Welt"), std::string::npos) << erstes;
  EXPECT_NE(erstes.find("Ende"), std::string::npos) << erstes;

  EXPECT_EQ(schritte[1], "") << "ein unverändertes Bild sendet nichts";

  // Ein geändertes Zeichen und der Cursor: das X, keiner der Texte, die
  // schon stehen; wenige Bytes (Sprung, Farben, Zeichen, Sprung, und was
  // curses danach zurücksetzt).
  const std::string& drittes = schritte[2];
  EXPECT_NE(drittes.find('X'), std::string::npos) << drittes;
  EXPECT_EQ(drittes.find("Hallo"), std::string::npos) << drittes;
  EXPECT_EQ(drittes.find("Ende"), std::string::npos) << drittes;
  EXPECT_LT(drittes.size(), 64u) << drittes;
}

INSTANTIATE_TEST_SUITE_P(Terminaltypen, TerminalZeichnen, ::testing::ValuesIn(kTerminaltypen),
                         [](const auto& fall) { return Testname(fall.param); });

}  // namespace
