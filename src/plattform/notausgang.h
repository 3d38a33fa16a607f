// Der Notausgang: SIGHUP, SIGTERM, SIGINT und das Ende der Eingabe setzen
// nur eine Marke (im Signaldienst, plattform/signale.h). Gehandelt wird an
// sicheren Stellen (Tastenlesen, zwischen zwei Kunden): Notsicherung,
// Terminal zurück, Ende durch das Signal selbst.
#pragma once

#include <functional>

#include "plattform/signale.h"

// true, wenn beim Signaldienst ein Signal oder das Ende der Eingabe ansteht.
inline bool SignalAnstehend() { return Signaldienst().Anstehend(); }

// Handelt nach dem anstehenden Signal (Signale::Ausfuehren). Nur an Stellen
// aufrufen, an denen keine Speicherung halb getan ist.
[[noreturn]] inline void SignalAusfuehren() { Signaldienst().Ausfuehren(); }
// Handelt, wenn ein Signal ansteht; sonst nichts.
inline void SignalPruefen() {
  if (SignalAnstehend()) SignalAusfuehren();
}

// Für ihre Lebensdauer gilt sichern als Notsicherung: es speichert, was
// der Bediener schon bestätigt hat. Die innerste allein läuft, höchstens
// einmal; sie darf keine Taste lesen.
class NotSicherung {
 public:
  explicit NotSicherung(std::function<void()> sichern, Signale& signale = Signaldienst());
  ~NotSicherung();
  NotSicherung(const NotSicherung&) = delete;
  NotSicherung& operator=(const NotSicherung&) = delete;

 private:
  friend class Signale;
  std::function<void()> sichern_;
  Signale& signale_;
  NotSicherung* aussen_;
};
