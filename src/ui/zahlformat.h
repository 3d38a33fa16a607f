// Zahlen als Text, wie ZahlAusgeben und BetragAusgeben sie schreiben: für
// Bildschirm, Drucker und die Arbeitsdatei der Abrechnung gleich, nie vom
// Locale des Prozesses abhängig.
#pragma once

#include <string>

#include "plattform/cp437.h"
#include "store/datensatz.h"

// Ziffern, Punkt, Vorzeichen und Leerzeichen sind in CP437 und UTF-8
// dieselben Bytes; die Texte sind CP437, weil sie zu Konsole, Drucker und
// Arbeitsdatei gehen.

// Dezimal, rechtsbündig in breite mit führenden Leerzeichen, nie gekürzt.
Cp437Text ZahlText(long long n, int breite);

// Ein Datum: Tag und Monat rechtsbündig in 2, das Jahr in 4 Zeichen, mit
// "." verbunden (Leerzeichen, nicht Nullen, vor einstelligen Werten).
Cp437Text DatumText(Datum d);
// Dasselbe ohne Auffüllung, jede Zahl mit so vielen Ziffern, wie sie hat.
Cp437Text DatumKurz(Datum d);

// Festkomma mit stellen Nachkommastellen und "." als Dezimalpunkt,
// kaufmännisch gerundet (Hälften vom Nullpunkt weg, auf dem genauen
// Binärwert), rechtsbündig in breite, nie gekürzt. Ein negativer Wert, der
// auf 0 rundet, behält sein Vorzeichen ("-0.00").
Cp437Text BetragText(long double x, int breite, int stellen);
