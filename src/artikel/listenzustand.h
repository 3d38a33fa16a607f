// Der Zustand einer offenen Artikelliste: Listenart und Filter, die Zeilen
// auf dem Schirm, der Cursor und die letzte Taste; geteilt von Tabelle,
// Tastenbearbeitung und dem Ablauf der Liste.
#pragma once

#include <array>
#include <cstdint>

#include "plattform/cp437.h"

// Listenart: 'b' normal, 'e' Einkauf, 'v' Verkauf; Tabellentyp wie bei
// ArtikelPasst (regeln/artikelfilter.h).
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
