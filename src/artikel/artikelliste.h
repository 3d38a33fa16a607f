// Die Artikelliste des gewählten Kunden: Listenzustand, Filter und der
// Ablauf der Liste (Zeichnen, Taste, bis Esc; dann Speichern).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plattform/cp437.h"

struct Programm;
class Artikel;

// Listenart: 'b' normal, 'e' Einkauf, 'v' Verkauf.
// Tabellentyp: 'a' alle, 'u' unverkauft, 'v' verkauft,
//              'n' verkauft und nicht ausgezahlt, 'z' verkauft und ausgezahlt.
// Entscheidet allein nach dem Tag-Byte von vDatum und zDatum; ein
// unbekannter Buchstabe lässt alles durch wie 'a'.
bool ArtikelPasst(char tabellentyp, const Artikel& a);

struct Listenzustand {
  char Listenart = 'b';
  char Tabellentyp = 'a';
  long double AusgezahlterBetrag = 0;
  std::int16_t AusgezahlteArtikel = 0;
  std::array<std::int16_t, 19> Zeilen{};  // Index 1..18: Platz in Artikeltabelle
  std::int16_t Anfang = 1;                // Position (ab 1) in der gefilterten Liste, Zeile 1
  Cp437Text Eingabe;
  std::uint8_t Taste = 0;
  std::uint8_t Zeile = 1;   // 1..18
  std::uint8_t Spalte = 2;  // 1 Nr. … 8 wo
};

// Zeigt und bearbeitet die Liste, bis Esc; schreibt danach die Artikeldatei
// des gewählten Kunden. Verlangt einen gewählten Kunden.
void Artikelliste(Programm& p, char listenart, char tabellentyp, long double betrag,
                  std::int16_t anzahl);
