// Das Terminal und die Beschreibung seines Typs, an einem Pseudoterminal:
// ein Typ ohne Cursorsprung oder Löschen wird abgewiesen, ohne etwas zu
// senden oder zu verstellen; Füllangaben ("$<5>") gehen nie als Text
// hinaus; jede Sondertaste, die die Beschreibung nennt, kommt an; eine
// Aufforderung nimmt jede Taste, Felder und Menüs nur Tasten.
#include <gtest/gtest.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "plattform/cp437.h"
#include "plattform/tastatur.h"
#include "plattform/tastendekoder.h"
#include "plattform/terminal.h"
#include "support/pseudoterminal.h"
#include "support/tempordner.h"
#include "support/tmux.h"
#include "ui/konsole.h"

namespace {

using namespace std::chrono_literals;

// Sequences contain control bytes, which would be unreadable in a failure text and awkward in
// messages that are read line by line. ESC [ A becomes 1b5b41.
std::string Hex(std::string_view bytes) {
  std::string s;
  // Two digits and the terminating zero.
  char h[3];
  for (const char b : bytes) {
    // Without the cast a signed char such as 0xE2 would be widened to ffffffe2, and the buffer
    // would keep only its first two digits, ff.
    std::snprintf(h, sizeof h, "%02x", static_cast<unsigned char>(b));
    s += h;
  }
  return s;
}

// Reverses Hex, two digits per byte: 1b5b41 becomes ESC [ A. Writing the condition as i + 1 < size
// avoids size() - 1, which would wrap around for an empty text; a single digit left at the end is
// ignored.
std::string AusHex(std::string_view hex) {
  std::string s;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    s += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return s;
}

// Compares field by field, because memcmp would also look at padding bytes. The flags and VMIN and
// VTIME are what decides between line mode and raw mode.
bool Gleich(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// Eine Beschreibung des vt100 ohne die Fähigkeit faehigkeit, in ordner
// übersetzt; TERMINFO=ordner und TERM=vt100 finden sie zuerst.
void Vt100Ohne(const TempOrdner& ordner, const std::string& faehigkeit) {
  // The option -1 prints one capability per line, so one can be removed by leaving out its line.
  const Aufruf beschreibung = Ausfuehren({"infocmp", "-1", "-x", "vt100"});
  ASSERT_EQ(beschreibung.status, 0);
  std::string text, zeile;
  for (const char c : beschreibung.ausgabe) {
    zeile += c;
    if (c != '\n') continue;
    // rfind with position 0 tests only the beginning of the line. The tab and the = enclose the
    // name, so a longer name that merely contains it is kept.
    if (zeile.rfind("\t" + faehigkeit + "=", 0) != 0) text += zeile;
    zeile.clear();
  }
  // If no line was dropped, the result would be a complete vt100 and the calling test would prove
  // nothing.
  ASSERT_NE(text, beschreibung.ausgabe) << faehigkeit << " fehlt schon";
  ordner.Schreiben("vt100.src", text);
  // With -o the compiled entry goes into the temporary folder and leaves the terminal database of
  // the user and the system alone.
  const Aufruf tic = Ausfuehren({"tic", "-x", "-o", (ordner.Pfad() / "terminfo").string(),
                                 (ordner.Pfad() / "vt100.src").string()});
  ASSERT_EQ(tic.status, 0) << tic.fehler;
}

TEST(TerminalBeschreibung, OhneCursorsprungOderLoeschenKeinStart) {
  TempOrdner ohneCup, ohneClear;
  // An ASSERT inside a helper function ends only that helper. This wrapper carries the failure on,
  // so the test does not continue with a folder that holds no description.
  ASSERT_NO_FATAL_FAILURE(Vt100Ohne(ohneCup, "cup"));
  ASSERT_NO_FATAL_FAILURE(Vt100Ohne(ohneClear, "clear"));
  struct Fall {
    const char* name;
    const char* term;
    std::string terminfo;  // leer: die des Systems
  };
  const Fall faelle[] = {
      {"dumb", "dumb", ""},
      {"vt100 ohne cup", "vt100", (ohneCup.Pfad() / "terminfo").string()},
      {"vt100 ohne clear", "vt100", (ohneClear.Pfad() / "terminfo").string()},
      // So wird ein unbekannter Typ abgewiesen; die übrigen ebenso.
      {"unbekannt", "bestand-unbekannt", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Pseudoterminal kind(f.term, [&f](int meldung) {
      // Runs in the child before Starten, so the changed environment is in place when the
      // description is looked up and does not reach the other cases.
      if (!f.terminfo.empty()) ::setenv("TERMINFO", f.terminfo.c_str(), 1);
      termios vorher{}, nachher{};
      ::tcgetattr(STDIN_FILENO, &vorher);
      Konsole k;
      Terminal t(k);
      Melden(meldung, t.Starten() ? "gestartet" : "abgewiesen");
      ::tcgetattr(STDIN_FILENO, &nachher);
      Melden(meldung, Gleich(vorher, nachher) ? "Betriebsart wie vorher" : "Betriebsart verstellt");
      // With a null pointer for the new action, sigaction only reports the current one. SIG_DFL
      // then shows that the rejected start left no handler behind.
      struct sigaction term {};
      ::sigaction(SIGTERM, nullptr, &term);
      Melden(meldung, term.sa_handler == SIG_DFL ? "kein Notausgang" : "Notausgang eingerichtet");
    });
    ASSERT_TRUE(kind.Gestartet());
    const Kindende e = kind.Abwarten();
    ASSERT_TRUE(e.beendet);
    EXPECT_EQ(Status(e.status), "Exit 0");
    EXPECT_EQ(kind.meldungen, "abgewiesen\nBetriebsart wie vorher\nkein Notausgang\n");
    // Compared as hex, so that a stray control sequence is readable in the failure text and does
    // not act on the terminal showing it.
    EXPECT_EQ(Hex(kind.ausgabe), "") << "nichts gesendet";
  }
}

// Jeder Test auf jedem der Terminaltypen.
class TerminalTyp : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalTyp, FuellangabenGehenNieAlsTextHinaus) {
  // vt100: cup endet auf "$<5>", sgr0 auf "$<2>". Am Ende setzt das Terminal
  // den Cursor selbst (auf den Cursor des Bildstands, hier 1,1), nach einem
  // Abbruch und bei einem Signal die Attribute zurück.
  enum class Ende { Beenden, Zuruecksetzen, Signal };
  struct Fall {
    const char* name;
    Ende ende;
  };
  for (const Fall f : {Fall{"Ende", Ende::Beenden}, Fall{"Abbruch", Ende::Zuruecksetzen},
                       Fall{"SIGTERM beim Tastenlesen", Ende::Signal}}) {
    SCOPED_TRACE(f.name);
    Pseudoterminal kind(GetParam(), [&f](int meldung) {
      Konsole k;
      Terminal t(k);
      // _exit leaves the child at once, without the exit handlers it inherited from the test
      // program. The 90 differs from every status expected below, so a failed start is noticed.
      if (!t.Starten()) ::_exit(90);
      k.Hintergrundfarbe(1);
      k.BildschirmLoeschen();
      k.CursorSetzen(3, 5);
      k.TextAusgeben(CP437("Hallo"));
      k.CursorSetzen(1, 1);
      Melden(meldung, "bereit");
      // No key is ever typed in this case, so the child waits here until SIGTERM ends it.
      if (f.ende == Ende::Signal) t.TasteLesen();
      t.Warten(10);
      if (f.ende == Ende::Beenden) t.Beenden();
      else t.Zuruecksetzen();
    });
    ASSERT_TRUE(kind.Gestartet());
    ASSERT_TRUE(kind.BisMeldung("bereit")) << kind.meldungen;
    if (f.ende == Ende::Signal) {
      // The message is sent just before TasteLesen. The short wait gives the child time to get
      // into the read, which is the moment this case is about.
      std::this_thread::sleep_for(100ms);
      ASSERT_EQ(::kill(kind.Pid(), SIGTERM), 0);
    }
    const Kindende e = kind.Abwarten();
    ASSERT_TRUE(e.beendet);
    // In the signal case the child must really die of SIGTERM and not turn it into a normal exit,
    // so that its parent can see the cause.
    EXPECT_EQ(Status(e.status), f.ende == Ende::Signal ? "Signal " + std::to_string(SIGTERM) : "Exit 0");
    // Makes the next check meaningful: without any output, "$<" would be absent as well.
    EXPECT_NE(kind.ausgabe.find("Hallo"), std::string::npos);
    EXPECT_EQ(kind.ausgabe.find("$<"), std::string::npos) << kind.ausgabe;
    if (f.ende == Ende::Beenden) {
      const std::string sprung = "\x1b[1;1H";
      // Guards the subtraction below, which would wrap around for shorter output and make substr
      // throw.
      ASSERT_GE(kind.ausgabe.size(), sprung.size());
      EXPECT_EQ(kind.ausgabe.substr(kind.ausgabe.size() - sprung.size()), sprung) << kind.ausgabe;
    }
  }
}

TEST_P(TerminalTyp, JedeSondertasteDerBeschreibungKommtAn) {
  // Das Kind nennt die Folgen aus der Beschreibung seines Typs; der Test
  // tippt jede und erwartet ihren Scancode.
  Pseudoterminal kind(GetParam(), [](int meldung) {
    Konsole k;
    Terminal t(k);
    if (!t.Starten()) ::_exit(90);
    int anzahl = 0;
    for (const BeschriebeneTaste& b : kBeschriebeneTasten) {
      const char* folge = tigetstr(b.faehigkeit);
      // tigetstr returns null for a capability the description lacks and -1 for a name that is no
      // string capability. Neither points to text, so both must be skipped before Hex reads it.
      if (folge == nullptr || folge == reinterpret_cast<char*>(-1)) continue;
      Melden(meldung, std::string(b.faehigkeit) + " " + Hex(folge));
      // Counts what was announced, so that the child later reads exactly that many keys and then
      // ends by itself.
      ++anzahl;
    }
    Melden(meldung, "bereit");
    for (int i = 0; i < anzahl; ++i) {
      // A special key takes two reads, first taste::Sonder and then the scan code, and both go
      // into one message. Anything else is reported as a character, which makes a sequence that
      // fell apart visible.
      const std::uint8_t c = t.TasteLesen();
      Melden(meldung, c == taste::Sonder ? "Scancode " + std::to_string(t.TasteLesen())
                                         : "Zeichen " + std::to_string(c));
    }
  });
  ASSERT_TRUE(kind.Gestartet());
  std::vector<std::pair<std::string, std::string>> folgen;  // Fähigkeit, Bytes
  for (;;) {
    const std::optional<std::string> m = kind.NaechsteMeldung();
    // Also the way out of the endless loop if the child ends or falls silent before it has said
    // "bereit".
    ASSERT_TRUE(m.has_value()) << kind.meldungen;
    if (*m == "bereit") break;
    const std::size_t leer = m->find(' ');
    folgen.emplace_back(m->substr(0, leer), AusHex(m->substr(leer + 1)));
  }
  // Jeder dieser Typen nennt Pfeile und Funktionstasten.
  EXPECT_GE(folgen.size(), 14u);
  for (const auto& [faehigkeit, folge] : folgen) {
    SCOPED_TRACE(faehigkeit);
    // Stays -1 if the name is not in the list. The child reports bytes from 0 to 255, so such a
    // case cannot pass by accident.
    int scan = -1;
    for (const BeschriebeneTaste& b : kBeschriebeneTasten)
      if (faehigkeit == b.faehigkeit) scan = b.scan;
    // The next sequence is typed only after the answer to this one, so a wrong scan code is
    // charged to the right key.
    ASSERT_TRUE(kind.Tippen(folge));
    EXPECT_EQ(kind.NaechsteMeldung(3s), "Scancode " + std::to_string(scan)) << Hex(folge);
  }
  EXPECT_TRUE(kind.Abwarten().beendet);
}

TEST_P(TerminalTyp, AufforderungNimmtJedeTasteFelderNurTasten) {
  Pseudoterminal kind(GetParam(), [](int meldung) {
    Konsole k;
    Terminal t(k);
    if (!t.Starten()) ::_exit(90);
    Melden(meldung, "bereit");
    // The ten rounds match the ten entries of drucke below; both have to change together, or child
    // and test wait for each other.
    for (int i = 0; i < 10; ++i) Melden(meldung, std::to_string(t.TasteAbwarten()));
    // Vorausgetipptes, auch was keine Taste ist, verwirft das Leeren.
    Schlafen(300);
    // The pause before this gives the test time to type ahead. The message "geleert" follows only
    // afterwards, so the z typed in reply cannot be thrown away too.
    t.TastenpufferLeeren();
    Melden(meldung, "geleert");
    Melden(meldung, std::to_string(t.TasteAbwarten()));
    // Felder und Menüs lesen über alles hinweg, was keine Taste ist.
    Melden(meldung, std::to_string(t.TasteLesen()));
  });
  ASSERT_TRUE(kind.Gestartet());
  ASSERT_EQ(kind.NaechsteMeldung(), "bereit");
  struct Druck {
    const char* name;
    std::string bytes;
    int code;
  };
  // The arrow is followed by further keys on purpose: if its scan code 72 stayed in the buffer, it
  // would answer the next prompt in place of the x.
  const Druck drucke[] = {
      {"Tabulator", "\t", taste::Sonder},
      {"Strg-A", "\x01", taste::Sonder},
      {"Alt-B", "\x1b" "b", taste::Sonder},
      {"Ziffernblock-5", "\x1b[E", taste::Sonder},
      {"unbekannte Folge", "\x1b[25~", taste::Sonder},
      {"Euro", "€", taste::Sonder},
      {"Pfeil samt Scancode", "\x1b[A", taste::Sonder},
      {"Zeichen", "x", 'x'},
      {"Enter", "\r", taste::Enter},
      {"Esc", "\x1b", taste::Esc},
  };
  for (const Druck& d : drucke) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(kind.Tippen(d.bytes));
    EXPECT_EQ(kind.NaechsteMeldung(3s), std::to_string(d.code));
  }
  ASSERT_TRUE(kind.Tippen("\ty\t\x1b" "b"));
  ASSERT_EQ(kind.NaechsteMeldung(), "geleert");
  ASSERT_TRUE(kind.Tippen("z"));
  // std::to_string turns the character into its number, so the expected message is 122.
  EXPECT_EQ(kind.NaechsteMeldung(3s), std::to_string('z')) << "Vorausgetipptes beantwortete die Aufforderung";
  // Everything before the q is a press but no key. TasteLesen has to pass over all of it and
  // return 113 for the q as its first result.
  ASSERT_TRUE(kind.Tippen("\t\x1b" "b€\x1b[E\x1b[25~q"));
  EXPECT_EQ(kind.NaechsteMeldung(3s), std::to_string('q'));
  EXPECT_TRUE(kind.Abwarten().beendet);
}

// GoogleTest allows only letters, digits and underscores in these names, so a terminal type with a
// hyphen cannot be used unchanged.
INSTANTIATE_TEST_SUITE_P(Terminaltypen, TerminalTyp, ::testing::ValuesIn(kTerminaltypen),
                         [](const auto& fall) { return Testname(fall.param); });

}  // namespace
