// Die vier Eingabefelder (TextFeld, ZiffernFeld, BetragFeld, DatumFeld) und
// die Umwandlung ihrer Texte in Zahlen, unabhängig vom Locale.
#pragma once

#include <cstdint>
#include <string>

#include "plattform/cp437.h"
#include "store/datensatz.h"

class Konsole;
class Tastatur;

// Jedes Feld leert zuerst den Tastenpuffer, beginnt leer an (spalte, zeile)
// und endet nur mit Enter; Esc bewirkt nichts. Der Text sind die Codes der
// getippten Tasten.
void TextFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal);
void ZiffernFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal);
// Wie ZiffernFeld, doch Esc beendet das Feld: false (für das einzige Feld,
// das einen Ausweg braucht, die Kundennummer der Tageskasse).
bool ZiffernFeldOderEsc(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal);
void BetragFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal);
// Das Datum setzt es nur, wenn DatumAusText (regeln/datum.h) den Text
// annimmt.
void DatumFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Datum& datum);

// Liest eine Zeile mit Echo bis Enter und verwirft sie.
void ZeileAbwarten(Konsole& k, Tastatur& t);

// Ziffern → Zahl von 0 bis 32767, führende Nullen erlaubt; leer, ein
// Zeichen außer den Ziffern oder ein Wert über 32767 gibt 0 und ok = false
// (kein Überlauf: "32768" wird nicht −32768).
std::int16_t ZahlAusText(const Cp437Text& text, bool* ok = nullptr);
// Ziffern, höchstens ein Punkt, beide Seiten dürfen fehlen ("12.", ".5",
// "." = 0); leer oder ein zweiter Punkt gibt 0 und ok = false.
long double BetragAusText(const Cp437Text& text, bool* ok = nullptr);
