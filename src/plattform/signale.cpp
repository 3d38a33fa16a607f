// Der Signaldienst: die Marke, die Weckrohre und die Folge des Notausgangs
// für jeden Dienst gleich; die echten Behandlungen und Masken des Prozesses
// in Systemsignale, dem einzigen Ort mit sigaction und sigprocmask.
#include "plattform/signale.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "plattform/notausgang.h"

namespace {

constexpr int kNotsignale[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kAnzahl = 3;
// Was ein Schreiben nicht unterbrechen darf.
constexpr int kBeendende[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Was ein gestartetes Programm mit der üblichen Wirkung beginnt.
constexpr int kFuerKind[] = {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP};

void Wecken(int fd, char c) {
  const int alt = errno;
  [[maybe_unused]] const ssize_t n = write(fd, &c, 1);
  errno = alt;
}

// Die Signale des Prozesses. Es gibt sie einmal; die Behandlungen finden
// sie über gDienst.
class Systemsignale final : public Signale {
 public:
  bool OhneSigpipe(const std::function<bool()>& schreiben) override {
    struct sigaction ignorieren {}, vorher {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    sigaction(SIGPIPE, &ignorieren, &vorher);
    const bool ok = schreiben();
    sigaction(SIGPIPE, &vorher, nullptr);
    return ok;
  }

  void DateigroesseAlsFehler() override { signal(SIGXFSZ, SIG_IGN); }

 protected:
  bool NotsignaleAbfangen() override {
    gDienst = this;
    for (int i = 0; i < kAnzahl; ++i) {
      if (gesetzt_[i]) continue;
      struct sigaction alt {};
      sigaction(kNotsignale[i], nullptr, &alt);
      // Ignoriert beim Start (etwa im Hintergrund gestartet): so gewollt.
      if (alt.sa_handler == SIG_IGN) continue;
      struct sigaction neu {};
      neu.sa_handler = BeiSignal;
      sigemptyset(&neu.sa_mask);
      for (int s : kNotsignale) sigaddset(&neu.sa_mask, s);
      // Unterbrochene Systemaufrufe laufen weiter; poll und Pausen kehren
      // trotzdem zurück, und das Rohr weckt sie ohnehin.
      neu.sa_flags = SA_RESTART;
      if (sigaction(kNotsignale[i], &neu, &alt_[i]) != 0) {
        NotsignaleFreigeben();
        return false;
      }
      gesetzt_[i] = true;
    }
    return true;
  }

  void NotsignaleFreigeben() override {
    for (int i = 0; i < kAnzahl; ++i)
      if (gesetzt_[i]) {
        sigaction(kNotsignale[i], &alt_[i], nullptr);
        gesetzt_[i] = false;
      }
  }

  void GroessenwechselAbfangen() override {
    gDienst = this;
    struct sigaction winch {};
    winch.sa_handler = BeiGroessenwechsel;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, &altesWinch_);
  }

  void GroessenwechselFreigeben() override { sigaction(SIGWINCH, &altesWinch_, nullptr); }

  void Sperren(sigset_t& alt) override {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : kBeendende) sigaddset(&s, sig);
    sigprocmask(SIG_BLOCK, &s, &alt);
  }

  void Entsperren(const sigset_t& alt) override { sigprocmask(SIG_SETMASK, &alt, nullptr); }

  void DurchSignalEnden(int sig) override {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(sig, &standard, nullptr);
    sigset_t nur;
    sigemptyset(&nur);
    sigaddset(&nur, sig);
    sigprocmask(SIG_UNBLOCK, &nur, nullptr);
    raise(sig);
  }

 private:
  static void BeiSignal(int sig) { gDienst->Zugestellt(sig); }
  static void BeiGroessenwechsel(int) { gDienst->GroesseGewechselt(); }

  static inline Systemsignale* gDienst = nullptr;
  struct sigaction alt_[kAnzahl] {};
  bool gesetzt_[kAnzahl] = {};
  struct sigaction altesWinch_ {};
};

Signale* gErsatz = nullptr;

}  // namespace

Signale::~Signale() {
  for (int fd : {wecker_[0], wecker_[1], groesse_[0], groesse_[1]})
    if (fd >= 0) close(fd);
}

bool Signale::NotausgangEinrichten() {
  if (wecker_[0] < 0 && pipe2(wecker_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  return NotsignaleAbfangen();
}

void Signale::Zugestellt(int sig) {
  if (signal_ == 0) signal_ = sig == SIGINT ? SIGTERM : sig;
  Wecken(wecker_[1], 's');
}

void Signale::GroesseGewechselt() { Wecken(groesse_[1], 'g'); }

bool Signale::GroessenwechselEinrichten() {
  if (groesse_[0] < 0 && pipe2(groesse_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  GroessenwechselAbfangen();
  return true;
}

void Signale::Ausfuehren() {
  const int sig = signal_ != 0 ? static_cast<int>(signal_) : SIGTERM;
  // Jede Stufe höchstens einmal: eine Sicherung, die wider Erwarten an eine
  // Taste gerät, kommt hier wieder herein und darf nicht von vorn beginnen.
  if (NotSicherung* s = std::exchange(innerste_, nullptr); s != nullptr && s->sichern_) s->sichern_();
  if (TerminalRuecksetzung r = std::exchange(ruecksetzung_, nullptr); r != nullptr) r();
  NotsignaleFreigeben();
  DurchSignalEnden(sig);
  // Nicht erreichbar, solange das Signal den Prozess beendet; sonst derselbe
  // Status, den eine Shell für das Signal meldet.
  _exit(128 + sig);
}

void Signale::FuerKindEinrichten(posix_spawnattr_t& attr) const {
  sigset_t standard, leer;
  sigemptyset(&standard);
  for (int sig : kFuerKind) sigaddset(&standard, sig);
  sigemptyset(&leer);
  posix_spawnattr_setsigdefault(&attr, &standard);
  posix_spawnattr_setsigmask(&attr, &leer);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

Signale::Aufschub::Aufschub(Signale& signale) : signale_(signale) { signale_.Sperren(alt_); }

Signale::Aufschub::~Aufschub() { signale_.Entsperren(alt_); }

Signale& Signaldienst() {
  if (gErsatz != nullptr) return *gErsatz;
  // Nie abgebaut: eine Behandlung kann bis zum letzten Augenblick kommen.
  static Systemsignale* const system = new Systemsignale;
  return *system;
}

void SignaldienstSetzen(Signale* ersatz) { gErsatz = ersatz; }
