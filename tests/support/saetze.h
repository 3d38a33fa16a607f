// Sätze bauen für Tests, Fuzz-Ziele und Korpora (ohne Testbibliothek).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/datensatz.h"

// Sätze bauen (Texte als UTF-8, werden CP437).
Kunde KundeMit(int nummer, std::string_view vorname = "", std::string_view name = "");
Artikel ArtikelMit(int nr, std::string_view bezeichnung = "", long double ePreis = 0,
                   long double vPreis = 0, Datum eDatum = {}, Datum vDatum = {},
                   Datum zDatum = {}, std::string_view wo = "");
// Kunden mit diesen Nummern, Vorname "V<n>", Name "N<n>" und n in Byte 400
// (reserviert): so zeigt sich, dass ein Satz ganz wandert.
std::vector<Kunde> NummerierteKunden(const std::vector<int>& nummern);
Datum D(int tag, int monat, int jahr);
std::string KundenBytes(const std::vector<Kunde>& kunden);
std::string ArtikelBytes(const std::vector<Artikel>& artikel);
