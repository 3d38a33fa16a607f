// Das Datum als Regel des Ladens: wie ein getipptes Datum gelesen wird und
// wie zwei Daten verglichen werden; für Bildschirme und Befehle gleich.
#pragma once

#include "plattform/cp437.h"
#include "store/datensatz.h"

// Ein Datum aus Ziffern und genau zwei Punkten (sonst nichts), wie
// DatumFeld es nimmt: 0 < Tag < 32, 0 < Monat < 13, 0 < Jahr < 10000.
// Nur dann wird datum gesetzt und true zurückgegeben.
bool DatumAusText(const Cp437Text& text, Datum& datum);

// Ein Datum als Zahl zum Vergleichen: Tag + 32 × Monat + 416 × Jahr.
long double Tageszahl(Datum d);
