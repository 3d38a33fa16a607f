// Der Zeitraum einer Abrechnung: wann er gültig ist und welche Verkaufstage
// er enthält; für den Bildschirm der Abrechnung und die Befehle gleich.
#pragma once

#include "store/datensatz.h"

// Ein Zeitraum ist gültig, wenn sein Ende nicht vor seinem Anfang liegt
// (ein Tag allein ist einer).
bool ZeitraumGueltig(Datum von, Datum bis);

// Der Zeitraum als Tageszahlen; von ist ein gültiges Datum (Tageszahl > 0).
class Abrechnungszeitraum {
 public:
  Abrechnungszeitraum(Datum von, Datum bis);
  // Der Stichtag des ersten Durchlaufs.
  long double Anfang() const { return anfang_; }
  // Ein Verkaufstag gehört dazu, wenn er gesetzt ist und zwischen Anfang
  // und Ende liegt, beide eingeschlossen; für den Bildschirm zugleich die
  // Frage, ob ein Stichtag noch einen Durchlauf bekommt.
  bool Enthaelt(long double tag) const { return tag != 0 && tag >= anfang_ && tag <= ende_; }

 private:
  long double anfang_;
  long double ende_;
};
