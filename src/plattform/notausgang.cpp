// Die Kette der Notsicherungen am Signaldienst.
#include "plattform/notausgang.h"

#include <utility>

NotSicherung::NotSicherung(std::function<void()> sichern, Signale& signale)
    : sichern_(std::move(sichern)), signale_(signale), aussen_(signale.innerste_) {
  signale_.innerste_ = this;
}

NotSicherung::~NotSicherung() {
  // Gewöhnlich die innerste; sonst aus der Kette lösen.
  for (NotSicherung** s = &signale_.innerste_; *s != nullptr; s = &(*s)->aussen_)
    if (*s == this) {
      *s = aussen_;
      break;
    }
}
