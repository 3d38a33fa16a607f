// Der Erzeuger großer Testbestände: N Kunden mit je M Artikeln in den
// Dateiformaten der Sätze, Verkaufs- und Auszahlungstage über D Tage
// verteilt, aus einem Startwert immer gleich.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "store/datensatz.h"

struct Erzeugerwahl {
  int kunden = 10;         // N, höchstens 2000
  int artikel = 10;        // M je Kunde, höchstens 999
  int tage = 30;           // D: Verkäufe und Auszahlungen liegen in diesen Tagen
  std::uint64_t samen = 1;
  Datum beginn{1, 1, 2026};    // der erste der D Tage
  int verkauftProzent = 70;    // Anteil der verkauften Artikel
  int ausgezahltProzent = 50;  // Anteil der ausgezahlten unter den verkauften
};

struct ErzeugterKunde {
  Kunde kunde;
  std::vector<Artikel> artikel;  // in Dateireihenfolge
};

// Die Kunden in der Reihenfolge von "Kunden.dat". Die Kundennummern sind
// 1 … N in gemischter Reihenfolge; Preise sind ganze Pfennige.
std::vector<ErzeugterKunde> BestandErzeugen(const Erzeugerwahl& wahl);

// Schreibt "Kunden.dat" und die Artikeldateien in den Ordner (er wird bei
// Bedarf angelegt; vorhandene Dateien dieser Namen werden ersetzt).
void BestandSchreiben(const std::filesystem::path& ordner, const std::vector<ErzeugterKunde>& bestand);

// Beides in einem Schritt.
std::vector<ErzeugterKunde> BestandErzeugenIn(const std::filesystem::path& ordner,
                                              const Erzeugerwahl& wahl);
