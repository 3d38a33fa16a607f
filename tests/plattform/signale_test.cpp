// Der echte Signaldienst, je im Kindprozess und mit echten Signalen: was
// nur der Prozess zeigt. Die Behandlungen setzen die Marke und wecken das
// Rohr, beim Start Ignoriertes bleibt ignoriert, Zurückgenommenes wirkt
// wieder sofort; der Aufschub hält beendende Signale zurück; ein Rohr ohne
// Leser lässt nur das Schreiben scheitern; ein gestartetes Programm beginnt
// mit den üblichen Signalen; eine zu große Datei ist kein Signal.
#include "plattform/signale.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "plattform/notausgang.h"
#include "support/kindprozess.h"
#include "support/tempordner.h"

extern char** environ;

namespace {

// Das Kind schreibt, was geschah, in diese Datei; der Test liest sie danach.
std::string gVermerke;

void Vermerk(std::string_view text) { VermerkAnhaengen(gVermerke, text); }

bool Lesbar(int fd, int ms) {
  pollfd p = {fd, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1 && (p.revents & POLLIN);
}

struct sigaction Behandlung(int sig) {
  struct sigaction jetzt {};
  ::sigaction(sig, nullptr, &jetzt);
  return jetzt;
}

class SignaleDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { gVermerke = (ordner.Pfad() / "vermerke").string(); }
  std::string Vermerke() const { return ordner.Existiert("vermerke") ? ordner.Lesen("vermerke") : ""; }
  TempOrdner ordner;
};

TEST_F(SignaleDeathTest, SignalSetztDieMarkeWecktDasRohrUndEndetDurchSichSelbst) {
  struct Fall {
    int signal;
    int ende;
  };
  for (const Fall f : {Fall{SIGHUP, SIGHUP}, Fall{SIGTERM, SIGTERM}, Fall{SIGINT, SIGTERM}}) {
    SCOPED_TRACE(f.signal);
    ::unlink(gVermerke.c_str());
    EXPECT_EXIT(
        {
          Signale& s = Signaldienst();
          if (!s.NotausgangEinrichten()) ::_exit(80);
          Vermerk(Lesbar(s.Wecker(), 0) ? "lesbar" : "still");
          ::kill(::getpid(), f.signal);
          // Das Signal kam vor dem poll: das Rohr weckt es trotzdem sofort.
          Vermerk(Lesbar(s.Wecker(), 5000) ? "geweckt" : "verschlafen");
          Vermerk("lebt, Marke " + std::to_string(s.Anstehendes()));
          SignalPruefen();
          Vermerk("nach dem Prüfen");
          ::_exit(0);
        },
        ::testing::KilledBySignal(f.ende), "");
    EXPECT_EQ(Vermerke(), "still\ngeweckt\nlebt, Marke " + std::to_string(f.ende) + "\n");
  }
}

TEST_F(SignaleDeathTest, BeimStartIgnoriertesSignalBleibtIgnoriert) {
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        if (!Signaldienst().NotausgangEinrichten()) ::_exit(80);
        ::kill(::getpid(), SIGHUP);
        Vermerk(SignalAnstehend() ? "Marke" : "keine Marke");
        // Das Ende der Eingabe beendet das Programm trotzdem.
        Signaldienst().EingabeVerloren();
        SignalPruefen();
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EQ(Vermerke(), "keine Marke\n");
}

TEST_F(SignaleDeathTest, ZurueckgenommenWirktDasSignalSofort) {
  EXPECT_EXIT(
      {
        Signale& s = Signaldienst();
        if (!s.NotausgangEinrichten() || !s.GroessenwechselEinrichten()) ::_exit(80);
        s.NotausgangZuruecknehmen();
        s.GroessenwechselZuruecknehmen();
        Vermerk(Behandlung(SIGTERM).sa_handler == SIG_DFL && Behandlung(SIGWINCH).sa_handler == SIG_DFL
                    ? "üblich"
                    : "eigene Behandlung");
        ::kill(::getpid(), SIGTERM);
        Vermerk("lebt");
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(Vermerke(), "üblich\n");
}

TEST_F(SignaleDeathTest, GroessenwechselWecktNurSeinRohr) {
  EXPECT_EXIT(
      {
        Signale& s = Signaldienst();
        if (!s.NotausgangEinrichten() || !s.GroessenwechselEinrichten()) ::_exit(80);
        ::kill(::getpid(), SIGWINCH);
        Vermerk(Lesbar(s.GroessenWecker(), 5000) ? "geweckt" : "verschlafen");
        Vermerk(Lesbar(s.Wecker(), 0) || s.Anstehend() ? "Marke" : "keine Marke");
        ::_exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(Vermerke(), "geweckt\nkeine Marke\n");
}

TEST_F(SignaleDeathTest, AufschubHaeltBeendendeSignaleZurueck) {
  struct Fall {
    const char* name;
    int signal;
    bool notausgang;  // mit eingerichtetem Notausgang
    const char* vermerke;
  };
  const Fall faelle[] = {
      {"SIGTERM, übliche Wirkung", SIGTERM, false, "lebt\nlebt nach dem inneren\n"},
      {"SIGQUIT, übliche Wirkung", SIGQUIT, false, "lebt\nlebt nach dem inneren\n"},
      {"SIGHUP, Notausgang", SIGHUP, true, "lebt\nlebt nach dem inneren\nMarke 1\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ::unlink(gVermerke.c_str());
    EXPECT_EXIT(
        {
          Signale& s = Signaldienst();
          if (f.notausgang && !s.NotausgangEinrichten()) ::_exit(80);
          {
            Signale::Aufschub aussen(s);
            {
              Signale::Aufschub innen(s);
              ::kill(::getpid(), f.signal);
              Vermerk(s.Anstehend() ? "Marke" : "lebt");
            }
            Vermerk(s.Anstehend() ? "Marke" : "lebt nach dem inneren");
          }
          // Jetzt wirkt es, wie es eingestellt ist.
          Vermerk("Marke " + std::to_string(s.Anstehendes()));
          SignalPruefen();
          ::_exit(0);
        },
        ::testing::KilledBySignal(f.signal), "");
    EXPECT_EQ(Vermerke(), f.vermerke);
  }
}

TEST_F(SignaleDeathTest, RohrOhneLeserLaesstNurDasSchreibenScheitern) {
  EXPECT_EXIT(
      {
        int rohr[2];
        if (::pipe(rohr) != 0) ::_exit(80);
        ::close(rohr[0]);
        const bool ok = Signaldienst().OhneSigpipe([&] { return ::write(rohr[1], "x", 1) == 1; });
        Vermerk(!ok && errno == EPIPE ? "gescheitert" : "geschrieben");
        Vermerk(Behandlung(SIGPIPE).sa_handler == SIG_DFL ? "danach üblich" : "danach ignoriert");
        // Ohne Schutz endet das Programm am selben Rohr.
        [[maybe_unused]] const ssize_t n = ::write(rohr[1], "x", 1);
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGPIPE), "");
  EXPECT_EQ(Vermerke(), "gescheitert\ndanach üblich\n");
}

// Die Signalmasken eines Programms aus /proc (SigBlk, SigIgn), als Zahl.
unsigned long long Maske(const std::string& status, std::string_view feld) {
  const auto pos = status.find(std::string(feld) + ":\t");
  if (pos == std::string::npos) return ~0ULL;
  return std::stoull(status.substr(pos + feld.size() + 2, 16), nullptr, 16);
}

// Im Kind: alles, was das Programm ignoriert oder sperrt, auf einmal; dann
// ein Programm starten, das seine Signalmasken ausgibt.
void KindSignaleVermerken() {
  for (int sig : {SIGPIPE, SIGXFSZ, SIGHUP, SIGINT, SIGTERM}) ::signal(sig, SIG_IGN);
  Signale& s = Signaldienst();
  Signale::Aufschub aufschub(s);
  int rohr[2];
  if (::pipe2(rohr, O_CLOEXEC) != 0) ::_exit(80);
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  s.FuerKindEinrichten(attr);
  char name[] = "cat", pfad[] = "/proc/self/status";
  char* argv[] = {name, pfad, nullptr};
  pid_t pid = -1;
  if (::posix_spawnp(&pid, "cat", &aktionen, &attr, argv, environ) != 0) ::_exit(81);
  ::close(rohr[1]);
  std::string status;
  char puffer[4096];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;)
    status.append(puffer, static_cast<std::size_t>(n));
  ::waitpid(pid, nullptr, 0);
  const unsigned long long ignoriert = Maske(status, "SigIgn"), gesperrt = Maske(status, "SigBlk");
  Vermerk("gesperrt " + std::to_string(gesperrt));
  for (int sig : {SIGPIPE, SIGXFSZ, SIGHUP, SIGINT, SIGTERM})
    if (ignoriert & (1ULL << (sig - 1))) Vermerk("ignoriert " + std::to_string(sig));
  ::_exit(7);
}

TEST_F(SignaleDeathTest, GestartetesProgrammBeginntMitDenUeblichenSignalen) {
  EXPECT_EXIT(KindSignaleVermerken(), ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(Vermerke(), "gesperrt 0\n");
}

// Im Kind: vier Bytes gehen noch in die Datei; das fünfte scheitert, statt
// das Programm zu beenden.
void UeberDieGrenzeSchreiben(const std::string& datei) {
  Signaldienst().DateigroesseAlsFehler();
  const rlimit grenze{4, 4};
  if (::setrlimit(RLIMIT_FSIZE, &grenze) != 0) ::_exit(80);
  const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) ::_exit(81);
  const bool vier = ::write(fd, "abcd", 4) == 4;
  const bool fuenftes = ::write(fd, "e", 1) < 0 && errno == EFBIG;
  ::_exit(vier && fuenftes ? 7 : 82);
}

TEST_F(SignaleDeathTest, ZuGrosseDateiIstEinSchreibfehler) {
  EXPECT_EXIT(UeberDieGrenzeSchreiben((ordner.Pfad() / "gross").string()), ::testing::ExitedWithCode(7), "");
}

}  // namespace
