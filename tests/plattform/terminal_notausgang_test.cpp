// Das Terminal an einem Pseudoterminal im Kindprozess: Auflegen und Signale
// beenden es beim Tastenlesen durch das Signal, prompt und ohne Kreiseln;
// Warten verschluckt kein Signal; die Betriebsart ist danach zurück. Die
// Signale erfragt es beim Signaldienst, auch bei einem Ersatz.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "ui/konsole.h"
#include "plattform/notausgang.h"
#include "plattform/terminal.h"
#include "support/probesignale.h"

namespace {

using namespace std::chrono_literals;
using Uhr = std::chrono::steady_clock;

// Ablauf im Kind, mit dem Rohr für Meldungen an den Test.
using Ablauf = std::function<void(Terminal&, int meldung)>;

void Melden(int fd, std::string_view text) {
  const std::string zeile = std::string(text) + "\n";
  if (::write(fd, zeile.data(), zeile.size()) != static_cast<ssize_t>(zeile.size())) ::_exit(91);
}

// Schläft auch über Signale hinweg die ganze Zeit.
void Schlafen(long ms) {
  timespec rest{ms / 1000, (ms % 1000) * 1000000};
  while (::nanosleep(&rest, &rest) != 0) {
  }
}

struct Ende {
  bool beendet = false;
  int status = 0;
  double sekunden = 0;  // vom Start des Kindes bis zu seinem Ende
  double cpu = 0;       // Benutzer- und Systemzeit des Kindes
};

// Ein Kind mit dem Terminal an einem 80 × 25 großen Pseudoterminal.
class TerminalKind {
 public:
  TerminalKind(const Ablauf& ablauf, bool hupIgnorieren) {
    int meld[2];
    if (::pipe2(meld, O_CLOEXEC) != 0) return;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    start_ = Uhr::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      ::close(meld[0]);
      ::setenv("TERM", "xterm-256color", 1);
      if (hupIgnorieren) ::signal(SIGHUP, SIG_IGN);
      Konsole konsole;
      Terminal terminal(konsole);
      if (!terminal.Starten()) ::_exit(90);
      ablauf(terminal, meld[1]);
      ::_exit(0);
    }
    ::close(meld[1]);
    meldung_ = meld[0];
  }
  ~TerminalKind() {
    if (pid_ > 0 && !ende_.beendet) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (meldung_ >= 0) ::close(meldung_);
    if (slave_ >= 0) ::close(slave_);
  }
  TerminalKind(const TerminalKind&) = delete;
  TerminalKind& operator=(const TerminalKind&) = delete;

  bool Gestartet() const { return pid_ > 0 && master_ >= 0 && meldung_ >= 0; }
  pid_t Pid() const { return pid_; }

  // Liest Ausgabe und Meldungen, bis text gemeldet ist.
  bool BisMeldung(std::string_view text, std::chrono::milliseconds frist = 10s) {
    const auto ende = Uhr::now() + frist;
    while (meldungen.find(std::string(text) + "\n") == std::string::npos) {
      if (Uhr::now() >= ende) return false;
      Pumpen(20);
    }
    return true;
  }
  void Tippen(std::string_view bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      ADD_FAILURE() << "Schreiben ins Pseudoterminal";
  }
  // Das Terminal verschwindet: die Master-Seite wird geschlossen.
  void Auflegen() {
    ::close(master_);
    master_ = -1;
  }
  // Hält die Seite des Programms offen, um danach ihre Betriebsart zu lesen.
  int SlaveOffenHalten() {
    if (slave_ < 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return slave_;
  }

  Ende Abwarten(std::chrono::milliseconds frist = 10s) {
    const auto grenze = Uhr::now() + frist;
    while (!ende_.beendet && Uhr::now() < grenze) {
      rusage nutzung{};
      int status = 0;
      if (::wait4(pid_, &status, WNOHANG, &nutzung) == pid_) {
        ende_.beendet = true;
        ende_.status = status;
        ende_.sekunden = std::chrono::duration<double>(Uhr::now() - start_).count();
        ende_.cpu = static_cast<double>(nutzung.ru_utime.tv_sec + nutzung.ru_stime.tv_sec) +
                    static_cast<double>(nutzung.ru_utime.tv_usec + nutzung.ru_stime.tv_usec) / 1e6;
        break;
      }
      Pumpen(10);
    }
    while (Pumpen(0)) {
    }
    return ende_;
  }

  std::string meldungen;
  std::string ausgabe;

 private:
  // Eine Runde Lesen (Ausgabe des Kindes, damit es nie am vollen
  // Terminal hängt, und seine Meldungen); true, wenn etwas kam.
  bool Pumpen(int ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {meldung_, POLLIN, 0}};
    if (::poll(fds, 2, ms) <= 0) return false;
    bool etwas = false;
    char puffer[4096];
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(master_, puffer, sizeof puffer);
      if (n > 0) {
        ausgabe.append(puffer, static_cast<std::size_t>(n));
        etwas = true;
      } else {
        // Das Kind hat seine Seite geschlossen (EIO): nichts mehr zu lesen.
        Auflegen();
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = ::read(meldung_, puffer, sizeof puffer);
      if (n > 0) {
        meldungen.append(puffer, static_cast<std::size_t>(n));
        etwas = true;
      } else {
        ::close(meldung_);
        meldung_ = -1;
      }
    }
    return etwas;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int meldung_ = -1;
  int slave_ = -1;
  Uhr::time_point start_;
  Ende ende_;
};

std::string Status(int status) {
  if (WIFSIGNALED(status)) return "Signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "Exit " + std::to_string(WEXITSTATUS(status));
  return "?";
}

TEST(TerminalNotausgang, AufgelegtEndetPromptDurchSighupOhneKreiseln) {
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
    const Ende e = kind.Abwarten();
    ASSERT_TRUE(e.beendet) << "läuft nach dem Auflegen weiter";
    EXPECT_EQ(Status(e.status), "Signal " + std::to_string(SIGHUP));
    EXPECT_EQ(kind.meldungen, f.erstLeeren ? "bereit\ngeleert\n" : "bereit\n");
    EXPECT_LT(e.sekunden, 3.0);
    // Ein Kreiseln am toten Terminal verbrauchte die ganze Zeit als CPU.
    EXPECT_LT(e.cpu, 0.5) << "CPU-Zeit " << e.cpu << " s in " << e.sekunden << " s";
  }
}

TEST(TerminalNotausgang, WartenKuerztAbUndVerschlucktDasSignalNicht) {
  TerminalKind kind(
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
  const Ende e = kind.Abwarten();
  ASSERT_TRUE(e.beendet);
  EXPECT_EQ(Status(e.status), "Signal " + std::to_string(SIGTERM));
  // Die Sicherung läuft erst beim Tastenlesen, nicht in der Pause.
  EXPECT_EQ(kind.meldungen, "bereit\nnach Warten\nSicherung\n");
  EXPECT_LT(e.sekunden, 5.0) << "die Pause von 20 s lief ab";
}

TEST(TerminalNotausgang, SignalGehtGetipptenTastenVorUndSetztDieBetriebsartZurueck) {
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
    kind.Tippen("xy");
    ASSERT_TRUE(kind.BisMeldung("Taste 120")) << kind.meldungen;
    ASSERT_EQ(::kill(kind.Pid(), f.signal), 0);
    const Ende e = kind.Abwarten();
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
    const Ende e = kind.Abwarten();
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
