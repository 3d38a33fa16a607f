// Die Filter der Artikellisten: welche Artikel ein Tabellentyp zeigt; für
// Bildschirm, Ausdruck und Cursor der Liste gleich.
#pragma once

#include "store/datensatz.h"

// Tabellentyp: 'a' alle, 'u' unverkauft, 'v' verkauft,
//              'n' verkauft und nicht ausgezahlt, 'z' verkauft und ausgezahlt.
// Entscheidet allein nach dem Tag-Byte von vDatum und zDatum; ein
// unbekannter Buchstabe lässt alles durch wie 'a'.
bool ArtikelPasst(char tabellentyp, const Artikel& a);
