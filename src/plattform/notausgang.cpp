// Der Notausgang: die Signalbehandlung setzt nur die Marke und weckt das
// Rohr; alles Weitere geschieht außerhalb des Signals in SignalAusfuehren.
#include "plattform/notausgang.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

constexpr int kSignale[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kAnzahl = 3;

volatile sig_atomic_t gSignal = 0;
int gWecker[2] = {-1, -1};
struct sigaction gAlt[kAnzahl];
bool gGesetzt[kAnzahl] = {};

NotSicherung* gInnerste = nullptr;
TerminalRuecksetzung gRuecksetzung = nullptr;

void BeiSignal(int sig) {
  const int alt = errno;
  // Das erste Signal bestimmt das Ende; SIGINT endet wie SIGTERM.
  if (gSignal == 0) gSignal = sig == SIGINT ? SIGTERM : sig;
  const char c = 's';
  [[maybe_unused]] const ssize_t n = write(gWecker[1], &c, 1);
  errno = alt;
}

}  // namespace

bool SignaleEinrichten() {
  if (gWecker[0] < 0 && pipe2(gWecker, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  for (int i = 0; i < kAnzahl; ++i) {
    if (gGesetzt[i]) continue;
    struct sigaction alt {};
    sigaction(kSignale[i], nullptr, &alt);
    // Ignoriert beim Start (etwa im Hintergrund gestartet): so gewollt.
    if (alt.sa_handler == SIG_IGN) continue;
    struct sigaction neu {};
    neu.sa_handler = BeiSignal;
    sigemptyset(&neu.sa_mask);
    for (int s : kSignale) sigaddset(&neu.sa_mask, s);
    // Unterbrochene Systemaufrufe laufen weiter; poll und Pausen kehren
    // trotzdem zurück, und das Rohr weckt sie ohnehin.
    neu.sa_flags = SA_RESTART;
    if (sigaction(kSignale[i], &neu, &gAlt[i]) != 0) {
      SignaleZuruecknehmen();
      return false;
    }
    gGesetzt[i] = true;
  }
  return true;
}

void SignaleZuruecknehmen() {
  for (int i = 0; i < kAnzahl; ++i)
    if (gGesetzt[i]) {
      sigaction(kSignale[i], &gAlt[i], nullptr);
      gGesetzt[i] = false;
    }
}

bool SignalAnstehend() { return gSignal != 0; }

int AnstehendesSignal() { return gSignal; }

void EingabeVerloren() {
  if (gSignal == 0) gSignal = SIGHUP;
}

int SignalWecker() { return gWecker[0]; }

void TerminalRuecksetzungSetzen(TerminalRuecksetzung ruecksetzung) { gRuecksetzung = ruecksetzung; }

NotSicherung::NotSicherung(std::function<void()> sichern)
    : sichern_(std::move(sichern)), aussen_(gInnerste) {
  gInnerste = this;
}

NotSicherung::~NotSicherung() {
  // Gewöhnlich die innerste; sonst aus der Kette lösen.
  for (NotSicherung** s = &gInnerste; *s != nullptr; s = &(*s)->aussen_)
    if (*s == this) {
      *s = aussen_;
      break;
    }
}

void SignalAusfuehren() {
  const int sig = gSignal != 0 ? static_cast<int>(gSignal) : SIGTERM;
  // Jede Stufe höchstens einmal: eine Sicherung, die wider Erwarten an eine
  // Taste gerät, kommt hier wieder herein und darf nicht von vorn beginnen.
  if (NotSicherung* s = std::exchange(gInnerste, nullptr); s != nullptr && s->sichern_)
    s->sichern_();
  if (TerminalRuecksetzung r = std::exchange(gRuecksetzung, nullptr); r != nullptr) r();

  SignaleZuruecknehmen();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(sig, &standard, nullptr);
  sigset_t nur;
  sigemptyset(&nur);
  sigaddset(&nur, sig);
  sigprocmask(SIG_UNBLOCK, &nur, nullptr);
  raise(sig);
  // Nicht erreichbar, solange das Signal den Prozess beendet; sonst derselbe
  // Status, den eine Shell für das Signal meldet.
  _exit(128 + sig);
}
