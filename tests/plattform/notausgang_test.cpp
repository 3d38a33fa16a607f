// Der Notausgang am Ersatz des Signaldienstes, ohne echte Signale: ein
// Signal setzt nur die Marke, das Ende kommt erst bei SignalPruefen;
// innerste Notsicherung einmal, dann die Rücksetzung, dann das Ende durch
// das Signal (SIGINT als SIGTERM); die Rohre wecken ein wartendes poll.
#include "plattform/notausgang.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/probesignale.h"

namespace {

// Das Kind schreibt, was geschah, in diese Datei; der Test liest sie danach.
std::string gVermerke;

void Vermerk(std::string_view text) { gVermerke += std::string(text) + "\n"; }

void RuecksetzungVermerken() { Vermerk("Rücksetzung"); }

// Prüft die Marke wie das Tastenlesen; das Signal, mit dem das Programm
// dabei endete, 0, wenn es weiterläuft.
int Pruefen(const std::function<void()>& ablauf = [] { SignalPruefen(); }) {
  try {
    ablauf();
    return 0;
  } catch (const Signalende& e) {
    return e.signal;
  }
}

bool Lesbar(int fd) {
  pollfd p = {fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(Notausgang, SignalSetztNurDieMarkeUndEndetBeimPruefen) {
  struct Fall {
    const char* name;
    std::function<void(Probesignale&)> ausloesen;
    int ende;  // Signal, mit dem das Programm endet
  };
  const Fall faelle[] = {
      {"SIGHUP", [](Probesignale& s) { s.Zustellen(SIGHUP); }, SIGHUP},
      {"SIGTERM", [](Probesignale& s) { s.Zustellen(SIGTERM); }, SIGTERM},
      {"SIGINT endet als SIGTERM", [](Probesignale& s) { s.Zustellen(SIGINT); }, SIGTERM},
      {"Ende der Eingabe zählt als SIGHUP", [](Probesignale& s) { s.EingabeVerloren(); }, SIGHUP},
      {"das erste Signal zählt",
       [](Probesignale& s) {
         s.Zustellen(SIGHUP);
         s.Zustellen(SIGTERM);
       },
       SIGHUP},
      {"Ende der Eingabe nach SIGTERM",
       [](Probesignale& s) {
         s.Zustellen(SIGTERM);
         s.EingabeVerloren();
       },
       SIGTERM},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Probesignale s;
    ASSERT_TRUE(s.NotausgangEinrichten());
    EXPECT_FALSE(SignalAnstehend());
    // Zustellen kehrt zurück: das Programm lebt und kennt sein Ende.
    f.ausloesen(s);
    EXPECT_TRUE(SignalAnstehend());
    EXPECT_EQ(s.Anstehendes(), f.ende);
    EXPECT_EQ(Pruefen(), f.ende);
    EXPECT_FALSE(s.NotsignaleAbgefangen()) << "vor dem Ende die alte Behandlung zurück";
  }
}

TEST(Notausgang, OhneSignalKehrtPruefenZurueck) {
  gVermerke.clear();
  Probesignale s;
  ASSERT_TRUE(s.NotausgangEinrichten());
  s.RuecksetzungSetzen(RuecksetzungVermerken);
  NotSicherung sicherung([] { Vermerk("Sicherung"); });
  EXPECT_EQ(Pruefen([] {
              SignalPruefen();
              SignalPruefen();
            }),
            0);
  EXPECT_FALSE(SignalAnstehend());
  EXPECT_TRUE(s.NotsignaleAbgefangen());
  EXPECT_EQ(gVermerke, "") << "weder Sicherung noch Rücksetzung ohne Signal";
}

TEST(Notausgang, InnersteSicherungEinmalDannRuecksetzung) {
  struct Fall {
    const char* name;
    // Baut die Sicherungen auf und stellt dann das Signal zu.
    std::function<void(Probesignale&)> ablauf;
    const char* vermerke;
  };
  const Fall faelle[] = {
      {"ohne Sicherung nur die Rücksetzung",
       [](Probesignale& s) {
         s.Zustellen(SIGTERM);
         SignalPruefen();
       },
       "Rücksetzung\n"},
      {"von zweien nur die innere",
       [](Probesignale& s) {
         NotSicherung aussen([] { Vermerk("außen"); });
         NotSicherung innen([] { Vermerk("innen"); });
         s.Zustellen(SIGTERM);
         SignalPruefen();
       },
       "innen\nRücksetzung\n"},
      {"nach dem Ende der inneren wieder die äußere",
       [](Probesignale& s) {
         NotSicherung aussen([] { Vermerk("außen"); });
         { NotSicherung innen([] { Vermerk("innen"); }); }
         s.Zustellen(SIGTERM);
         SignalPruefen();
       },
       "außen\nRücksetzung\n"},
      {"außer der Reihe gelöst",
       [](Probesignale& s) {
         NotSicherung aussen([] { Vermerk("außen"); });
         auto mitte = std::make_unique<NotSicherung>([] { Vermerk("mitte"); });
         NotSicherung innen([] { Vermerk("innen"); });
         mitte.reset();
         { NotSicherung kurz([] { Vermerk("kurz"); }); }
         s.Zustellen(SIGTERM);
         SignalPruefen();
       },
       "innen\nRücksetzung\n"},
      {"die Sicherung gerät selbst an eine Taste",
       [](Probesignale& s) {
         NotSicherung innen([&s] {
           Vermerk("innen Anfang");
           s.Zustellen(SIGHUP);
           SignalPruefen();
           Vermerk("innen Ende");
         });
         s.Zustellen(SIGTERM);
         SignalPruefen();
       },
       "innen Anfang\nRücksetzung\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    gVermerke.clear();
    Probesignale s;
    ASSERT_TRUE(s.NotausgangEinrichten());
    s.RuecksetzungSetzen(RuecksetzungVermerken);
    EXPECT_EQ(Pruefen([&] { f.ablauf(s); }), SIGTERM);
    EXPECT_EQ(gVermerke, f.vermerke);
  }
}

TEST(Notausgang, DieRohreWeckenEinWartendesPoll) {
  Probesignale s;
  EXPECT_EQ(s.Wecker(), -1) << "Rohr vor dem Einrichten";
  EXPECT_EQ(s.GroessenWecker(), -1);
  ASSERT_TRUE(s.NotausgangEinrichten());
  ASSERT_TRUE(s.GroessenwechselEinrichten());
  EXPECT_FALSE(Lesbar(s.Wecker()));
  EXPECT_FALSE(Lesbar(s.GroessenWecker()));

  // Ein Größenwechsel weckt nur sein Rohr und setzt keine Marke.
  s.Zustellen(SIGWINCH);
  EXPECT_TRUE(Lesbar(s.GroessenWecker()));
  EXPECT_FALSE(Lesbar(s.Wecker()));
  EXPECT_FALSE(SignalAnstehend());

  // Das Signal kam vor dem poll: das Rohr weckt es trotzdem.
  s.Zustellen(SIGINT);
  EXPECT_TRUE(Lesbar(s.Wecker()));
  EXPECT_EQ(Pruefen(), SIGTERM);
}

}  // namespace
