// Das Terminal an einem Pseudoterminal im Kindprozess, auf jedem
// Terminaltyp: Auflegen und Signale beenden es beim Tastenlesen durch das
// Signal, prompt und ohne Kreiseln; Warten verschluckt kein Signal; die
// Betriebsart ist danach zurück. Die Signale erfragt es beim Signaldienst,
// auch bei einem Ersatz.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ui/konsole.h"
#include "plattform/notausgang.h"
#include "plattform/terminal.h"
#include "support/probesignale.h"
#include "support/pseudoterminal.h"

namespace {

using namespace std::chrono_literals;

// Ablauf im Kind, mit dem Rohr für Meldungen an den Test.
using TerminalAblauf = std::function<void(Terminal&, int meldung)>;

// Ein Kind mit dem Terminal am Pseudoterminal (80 × 25).
class TerminalKind : public Pseudoterminal {
 public:
  TerminalKind(const std::string& term, const TerminalAblauf& ablauf, bool hupIgnorieren)
      : Pseudoterminal(term, [&ablauf, hupIgnorieren](int meldung) {
          if (hupIgnorieren) ::signal(SIGHUP, SIG_IGN);
          Konsole konsole;
          Terminal terminal(konsole);
          if (!terminal.Starten()) ::_exit(90);
          ablauf(terminal, meldung);
        }) {}
};

// Jeder Test auf jedem der Terminaltypen.
class TerminalNotausgang : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalNotausgang, AufgelegtEndetPromptDurchSighupOhneKreiseln) {
  struct Fall {
    const char* name;
    bool hupIgnorieren;  // dann bleibt nur das Ende der Eingabe
    bool erstLeeren;     // nach dem Auflegen zuerst TastenpufferLeeren
  };
  const Fall faelle[] = {
      {"SIGHUP beim Tastenlesen", false, false},
      {"SIGHUP ignoriert, Ende der Eingabe beim Tastenlesen", true, false},
      {"SIGHUP ignoriert, Tastenpuffer leeren nach dem Auflegen", true, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TerminalKind kind(
        GetParam(),
        [&f](Terminal& t, int meldung) {
          Melden(meldung, "bereit");
          if (f.erstLeeren) {
            Schlafen(300);
            t.TastenpufferLeeren();
            Melden(meldung, "geleert");
          }
          t.TasteLesen();
          Melden(meldung, "Taste");
        },
        f.hupIgnorieren);
    ASSERT_TRUE(kind.Gestartet());
    ASSERT_TRUE(kind.BisMeldung("bereit")) << kind.meldungen;
    kind.Auflegen();
    const Kindende e = kind.Abwarten();
    ASSERT_TRUE(e.beendet) << "läuft nach dem Auflegen weiter";
    EXPECT_EQ(Status(e.status), "Signal " + std::to_string(SIGHUP));
    EXPECT_EQ(kind.meldungen, f.erstLeeren ? "bereit\ngeleert\n" : "bereit\n");
    EXPECT_LT(e.sekunden, 3.0);
    // Ein Kreiseln am toten Terminal verbrauchte die ganze Zeit als CPU.
    EXPECT_LT(e.cpu, 0.5) << "CPU-Zeit " << e.cpu << " s in " << e.sekunden << " s";
  }
}

TEST_P(TerminalNotausgang, WartenKuerztAbUndVerschlucktDasSignalNicht) {
  TerminalKind kind(
      GetParam(),
      [](Terminal& t, int meldung) {
        NotSicherung s([meldung] { Melden(meldung, "Sicherung"); });
        Melden(meldung, "bereit");
        t.Warten(20000);
        Melden(meldung, "nach Warten");
        t.TasteLesen();
        Melden(meldung, "Taste");
      },
      false);
  ASSERT_TRUE(kind.Gestartet());
  ASSERT_TRUE(kind.BisMeldung("bereit")) << kind.meldungen;
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(::kill(kind.Pid(), SIGTERM), 0);
  const Kindende e = kind.Abwarten();
  ASSERT_TRUE(e.beendet);
  EXPECT_EQ(Status(e.status), "Signal " + std::to_string(SIGTERM));
  // Die Sicherung läuft erst beim Tastenlesen, nicht in der Pause.
  EXPECT_EQ(kind.meldungen, "bereit\nnach Warten\nSicherung\n");
  EXPECT_LT(e.sekunden, 5.0) << "die Pause von 20 s lief ab";
}

TEST_P(TerminalNotausgang, SignalGehtGetipptenTastenVorUndSetztDieBetriebsartZurueck) {
  // Die Betriebsart eines frischen Pseudoterminals: so begann auch das Kind.
  int m = -1, s = -1;
  ASSERT_EQ(::openpty(&m, &s, nullptr, nullptr, nullptr), 0);
  termios frisch{};
  ASSERT_EQ(::tcgetattr(s, &frisch), 0);
  ::close(m);
  ::close(s);

  struct Fall {
    const char* name;
    int signal;
    int ende;
  };
  for (const Fall f : {Fall{"SIGTERM", SIGTERM, SIGTERM}, Fall{"SIGINT", SIGINT, SIGTERM},
                       Fall{"SIGHUP", SIGHUP, SIGHUP}}) {
    SCOPED_TRACE(f.name);
    TerminalKind kind(
        GetParam(),
        [](Terminal& t, int meldung) {
          termios roh{};
          ::tcgetattr(STDIN_FILENO, &roh);
          Melden(meldung, (roh.c_lflag & (ICANON | ECHO)) == 0 ? "roh" : "nicht roh");
          Melden(meldung, "bereit");
          Melden(meldung, "Taste " + std::to_string(t.TasteLesen()));
          // Das Signal kommt, während das Programm arbeitet; die zweite
          // Taste ist da schon gelesen.
          Schlafen(300);
          Melden(meldung, "Taste " + std::to_string(t.TasteLesen()));
        },
        false);
    ASSERT_TRUE(kind.Gestartet());
    ASSERT_TRUE(kind.BisMeldung("bereit")) << kind.meldungen;
    const int slave = kind.SlaveOffenHalten();
    ASSERT_GE(slave, 0);
    ASSERT_TRUE(kind.Tippen("xy"));
    ASSERT_TRUE(kind.BisMeldung("Taste 120")) << kind.meldungen;
    ASSERT_EQ(::kill(kind.Pid(), f.signal), 0);
    const Kindende e = kind.Abwarten();
    ASSERT_TRUE(e.beendet);
    EXPECT_EQ(Status(e.status), "Signal " + std::to_string(f.ende));
    EXPECT_EQ(kind.meldungen, "roh\nbereit\nTaste 120\n") << "die zweite Taste kam nicht mehr an";

    termios nachher{};
    ASSERT_EQ(::tcgetattr(slave, &nachher), 0);
    EXPECT_EQ(nachher.c_iflag, frisch.c_iflag);
    EXPECT_EQ(nachher.c_oflag, frisch.c_oflag);
    EXPECT_EQ(nachher.c_cflag, frisch.c_cflag);
    EXPECT_EQ(nachher.c_lflag, frisch.c_lflag);
    EXPECT_EQ(nachher.c_cc[VMIN], frisch.c_cc[VMIN]);
    EXPECT_EQ(nachher.c_cc[VTIME], frisch.c_cc[VTIME]);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminaltypen, TerminalNotausgang, ::testing::ValuesIn(kTerminaltypen),
                         [](const auto& fall) { return Testname(fall.param); });

// Am Ersatz des Signaldienstes: das Terminal richtet Notausgang und
// Größenwechsel dort ein und nimmt beides beim Ende zurück; ein dort
// zugestelltes Signal kürzt die Pause ab und endet beim Tastenlesen mit
// Notsicherung und zurückgesetzter Betriebsart.
TEST(TerminalNotausgang, FragtDenSignaldienst) {
  {
    Probesignale ersatz;
    // Das Ende kehrt zurück: der Notausgang endet dann mit 128 + Signal.
    ersatz.beiEnde = [](int) {};
    TerminalKind kind(
        "xterm-256color",
        [&ersatz](Terminal& t, int meldung) {
          const bool beides = ersatz.NotsignaleAbgefangen() && ersatz.GroessenwechselAbgefangen();
          Melden(meldung, beides ? "eingerichtet" : "nicht eingerichtet");
          NotSicherung s([meldung] { Melden(meldung, "Sicherung"); });
          ersatz.Zustellen(SIGWINCH);
          t.Warten(50);
          Melden(meldung, "bereit");
          ersatz.Zustellen(SIGINT);
          t.Warten(20000);
          Melden(meldung, "nach Warten");
          t.TasteLesen();
          Melden(meldung, "Taste");
        },
        false);
    ASSERT_TRUE(kind.Gestartet());
    ASSERT_TRUE(kind.BisMeldung("bereit")) << kind.meldungen;
    const int slave = kind.SlaveOffenHalten();
    ASSERT_GE(slave, 0);
    const Kindende e = kind.Abwarten();
    ASSERT_TRUE(e.beendet);
    EXPECT_EQ(Status(e.status), "Exit " + std::to_string(128 + SIGTERM));
    EXPECT_EQ(kind.meldungen, "eingerichtet\nbereit\nnach Warten\nSicherung\n");
    EXPECT_LT(e.sekunden, 5.0) << "die Pause von 20 s lief ab";
    termios nachher{};
    ASSERT_EQ(::tcgetattr(slave, &nachher), 0);
    EXPECT_NE(nachher.c_lflag & ICANON, 0u) << "die Betriebsart ist zurück";
  }

  // Beim gewöhnlichen Ende nimmt das Terminal beides zurück.
  Probesignale ersatz;
  TerminalKind kind(
      "xterm-256color",
      [&ersatz](Terminal& t, int meldung) {
        t.Beenden();
        const bool eines = ersatz.NotsignaleAbgefangen() || ersatz.GroessenwechselAbgefangen();
        Melden(meldung, eines ? "noch eingerichtet" : "zurück");
      },
      false);
  ASSERT_TRUE(kind.Gestartet());
  ASSERT_TRUE(kind.BisMeldung("zurück")) << kind.meldungen;
}

}  // namespace
