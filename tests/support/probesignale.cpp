// Der Ersatz des Signaldienstes: das Abbild der Behandlungen.
#include "support/probesignale.h"

#include <unistd.h>

#include <algorithm>

// Simulates signal delivery inside the process: Zustellen works out from flags and counters what a
// signal would do. The object is installed as the signal service while it lives. Sperren and
// Entsperren nest through a counter; while it is above zero, ending signals are queued, and the
// last release sends them through Zustellen again.
Probesignale::Probesignale() { SignaldienstSetzen(this); }

Probesignale::~Probesignale() { SignaldienstSetzen(nullptr); }

void Probesignale::Zustellen(int sig) {
  const bool beendend = sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT;
  if (beendend && aufschub_ > 0) {
    // Ein gesperrtes Signal steht höchstens einmal an.
    if (std::find(aufgeschoben_.begin(), aufgeschoben_.end(), sig) == aufgeschoben_.end())
      aufgeschoben_.push_back(sig);
    return;
  }
  // Checked only after the deferral, so an ignored signal can still be queued and is dropped on
  // release.
  if (beimStartIgnoriert.count(sig) != 0) return;
  switch (sig) {
    case SIGHUP:
    case SIGTERM:
    case SIGINT:
      if (notsignale_) return Zugestellt(sig);
      break;
    case SIGWINCH:
      // Ohne Behandlung ohne Wirkung.
      if (groesse_) GroesseGewechselt();
      return;
    case SIGPIPE:
      if (sigpipe_ > 0) return;
      break;
    case SIGXFSZ:
      if (dateigroesse_) return;
      break;
    default:
      break;
  }
  // Goes on only if beiEnde returns; SIGTERM (15) then exits with 143.
  Enden(sig);
  ::_exit(128 + sig);
}

bool Probesignale::OhneSigpipe(const std::function<bool()>& schreiben) {
  ++geschuetzteSchreiben;
  ++sigpipe_;
  const bool ok = schreiben();
  --sigpipe_;
  return ok;
}

bool Probesignale::NotsignaleAbfangen() {
  if (abfangenScheitert) return false;
  notsignale_ = true;
  return true;
}

void Probesignale::Sperren(sigset_t&) { ++aufschub_; }

void Probesignale::Entsperren(const sigset_t&) {
  if (--aufschub_ > 0) return;
  // Empties the member before delivery, so the loop runs over a list that Zustellen can't change.
  const std::vector<int> nachholen = std::move(aufgeschoben_);
  aufgeschoben_.clear();
  for (int sig : nachholen) Zustellen(sig);
}

void Probesignale::DurchSignalEnden(int sig) { Enden(sig); }

void Probesignale::Enden(int sig) {
  if (beiEnde) return beiEnde(sig);
  throw Signalende{sig};
}
