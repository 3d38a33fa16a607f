// Der Notausgang im Kindprozess: ein Signal setzt nur die Marke, das Ende
// kommt erst bei SignalPruefen; innerste Notsicherung einmal, dann die
// Rücksetzung, dann das Ende durch das Signal (SIGINT als SIGTERM).
#include "plattform/notausgang.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/umgebung.h"

namespace {

// Das Kind schreibt, was geschah, in diese Datei; der Test liest sie danach.
std::string gVermerke;

// Notes go to a file because the child is killed by a signal and its memory is lost; the parent
// can still read what was written before that.
void Vermerk(std::string_view text) { VermerkAnhaengen(gVermerke, text); }

void RuecksetzungVermerken() { Vermerk("Rücksetzung"); }

class NotausgangDeathTest : public ::testing::Test {
 protected:
  // The path is set before EXPECT_EXIT starts the child, so both processes use the same file.
  void SetUp() override { gVermerke = (ordner.Pfad() / "vermerke").string(); }
  // A missing file reads as empty, which is the expected result when the child had nothing to
  // note.
  std::string Vermerke() const { return ordner.Existiert("vermerke") ? ordner.Lesen("vermerke") : ""; }
  TempOrdner ordner;
};

TEST_F(NotausgangDeathTest, SignalSetztNurDieMarkeUndEndetBeimPruefen) {
  struct Fall {
    const char* name;
    std::function<void()> ausloesen;
    int ende;  // Signal, das den Prozess beendet
  };
  // SIGINT must already be reported as SIGTERM by AnstehendesSignal, not just at the end, since
  // the note is compared with the same number. With two triggers in a row the first decides,
  // whether it was a signal or the end of input.
  const Fall faelle[] = {
      {"SIGHUP", [] { ::kill(::getpid(), SIGHUP); }, SIGHUP},
      {"SIGTERM", [] { ::kill(::getpid(), SIGTERM); }, SIGTERM},
      {"SIGINT endet als SIGTERM", [] { ::kill(::getpid(), SIGINT); }, SIGTERM},
      {"Ende der Eingabe zählt als SIGHUP", [] { EingabeVerloren(); }, SIGHUP},
      {"das erste Signal zählt", [] { ::kill(::getpid(), SIGHUP); ::kill(::getpid(), SIGTERM); }, SIGHUP},
      {"Ende der Eingabe nach SIGTERM", [] { ::kill(::getpid(), SIGTERM); EingabeVerloren(); }, SIGTERM},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ::unlink(gVermerke.c_str());
    // A signal the process sends to itself is delivered before kill returns, so the mark can be
    // read right after ausloesen. Exit codes 80 and 0 both fail the predicate, which accepts only
    // death by the expected signal.
    EXPECT_EXIT(
        {
          if (!SignaleEinrichten()) ::_exit(80);
          Vermerk(SignalAnstehend() ? "vorher Marke" : "vorher keine Marke");
          f.ausloesen();
          // Der Prozess lebt noch und kennt das Signal, mit dem er enden wird.
          Vermerk("lebt, Marke " + std::to_string(AnstehendesSignal()));
          SignalPruefen();
          Vermerk("nach dem Prüfen");
          ::_exit(0);
        },
        ::testing::KilledBySignal(f.ende), "");
    // The note after SignalPruefen must be missing, which shows that the call did not return.
    EXPECT_EQ(Vermerke(), "vorher keine Marke\nlebt, Marke " + std::to_string(f.ende) + "\n");
  }
}

TEST_F(NotausgangDeathTest, OhneSignalKehrtPruefenZurueck) {
  // Code 7 is reached only if both checks return and no mark is set; 80 stands for a failed setup
  // and 81 for an unexpected mark.
  EXPECT_EXIT(
      {
        if (!SignaleEinrichten()) ::_exit(80);
        NotSicherung s([] { Vermerk("Sicherung"); });
        SignalPruefen();
        SignalPruefen();
        ::_exit(SignalAnstehend() ? 81 : 7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(Vermerke(), "") << "keine Sicherung ohne Signal";
}

TEST_F(NotausgangDeathTest, InnersteSicherungEinmalDannRuecksetzung) {
  struct Fall {
    const char* name;
    // Baut die Sicherungen auf und löst dann das Signal aus.
    std::function<void()> ablauf;
    const char* vermerke;
  };
  const Fall faelle[] = {
      {"ohne Sicherung nur die Rücksetzung",
       [] {
         ::kill(::getpid(), SIGTERM);
         SignalPruefen();
       },
       "Rücksetzung\n"},
      {"von zweien nur die innere",
       [] {
         NotSicherung aussen([] { Vermerk("außen"); });
         // Both objects are still alive when SignalPruefen runs, so the one built last counts as
         // innermost and the outer one must stay silent.
         NotSicherung innen([] { Vermerk("innen"); });
         ::kill(::getpid(), SIGTERM);
         SignalPruefen();
       },
       "innen\nRücksetzung\n"},
      {"nach dem Ende der inneren wieder die äußere",
       [] {
         // The inner object is destroyed at its closing brace, before the signal, and the outer
         // one has to take its place again.
         NotSicherung aussen([] { Vermerk("außen"); });
         { NotSicherung innen([] { Vermerk("innen"); }); }
         ::kill(::getpid(), SIGTERM);
         SignalPruefen();
       },
       "außen\nRücksetzung\n"},
      {"außer der Reihe gelöst",
       [] {
         NotSicherung aussen([] { Vermerk("außen"); });
         // Held by pointer so that it can go before innen, which was built after it. Removing it
         // from the middle, and then adding and removing kurz, must leave innen as the innermost.
         auto mitte = std::make_unique<NotSicherung>([] { Vermerk("mitte"); });
         NotSicherung innen([] { Vermerk("innen"); });
         mitte.reset();
         { NotSicherung kurz([] { Vermerk("kurz"); }); }
         ::kill(::getpid(), SIGTERM);
         SignalPruefen();
       },
       "innen\nRücksetzung\n"},
      {"die Sicherung gerät selbst an eine Taste",
       [] {
         NotSicherung innen([] {
           Vermerk("innen Anfang");
           ::kill(::getpid(), SIGHUP);
           // This check runs inside the Notsicherung that the first check started. It must not
           // start innen a second time nor return: it goes on to the Rücksetzung, so "innen Ende"
           // is never noted. The process still dies by SIGTERM, because the later SIGHUP does not
           // replace the first signal.
           SignalPruefen();
           Vermerk("innen Ende");
         });
         ::kill(::getpid(), SIGTERM);
         SignalPruefen();
       },
       "innen Anfang\nRücksetzung\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ::unlink(gVermerke.c_str());
    // The Rücksetzung is registered before ablauf, since ablauf does not come back when the signal
    // takes effect.
    EXPECT_EXIT(
        {
          if (!SignaleEinrichten()) ::_exit(80);
          TerminalRuecksetzungSetzen(RuecksetzungVermerken);
          f.ablauf();
          ::_exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(Vermerke(), f.vermerke);
  }
}

TEST_F(NotausgangDeathTest, BeimStartIgnoriertesSignalBleibtIgnoriert) {
  // SIGHUP has to be ignored before SignaleEinrichten, which is expected to respect that state and
  // set no mark. EingabeVerloren still ends the process by SIGHUP, so the ignored state must no
  // longer apply at that point.
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        if (!SignaleEinrichten()) ::_exit(80);
        ::kill(::getpid(), SIGHUP);
        Vermerk(SignalAnstehend() ? "Marke" : "keine Marke");
        // Das Ende der Eingabe beendet das Programm trotzdem.
        EingabeVerloren();
        SignalPruefen();
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EQ(Vermerke(), "keine Marke\n");
}

TEST_F(NotausgangDeathTest, ZurueckgenommenWirktDasSignalSofort) {
  // With the default action back in place, kill ends the process at once and without
  // SignalPruefen, so "lebt" must not appear in the notes.
  EXPECT_EXIT(
      {
        if (!SignaleEinrichten()) ::_exit(80);
        SignaleZuruecknehmen();
        struct sigaction jetzt {};
        ::sigaction(SIGTERM, nullptr, &jetzt);
        Vermerk(jetzt.sa_handler == SIG_DFL ? "üblich" : "eigene Behandlung");
        ::kill(::getpid(), SIGTERM);
        Vermerk("lebt");
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(Vermerke(), "üblich\n");
}

TEST_F(NotausgangDeathTest, DasRohrWecktEinWartendesPoll) {
  // The signal arrives before poll starts waiting, the case in which a mark alone would not wake
  // it. The pipe stays readable, so poll returns at once; the 5000 ms only limit a failing run.
  // Before the setup SignalWecker must be negative, otherwise an extra first note would break the
  // comparison.
  EXPECT_EXIT(
      {
        if (SignalWecker() >= 0) Vermerk("Rohr vor dem Einrichten");
        if (!SignaleEinrichten()) ::_exit(80);
        pollfd fd = {};
        fd.fd = SignalWecker();
        fd.events = POLLIN;
        Vermerk(::poll(&fd, 1, 0) == 0 ? "still" : "lesbar");
        ::kill(::getpid(), SIGINT);
        fd.revents = 0;
        // Das Signal kam vor dem poll: das Rohr weckt es trotzdem sofort.
        Vermerk(::poll(&fd, 1, 5000) == 1 && (fd.revents & POLLIN) ? "geweckt" : "verschlafen");
        SignalPruefen();
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(Vermerke(), "still\ngeweckt\n");
}

}  // namespace
