// Hilfen der Tests von Abrechnung und Artikel löschen: ein Bestand über
// einem Dateisystem mit gezielten Fehlern und die Zeilen eines Ausdrucks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/programm.h"
#include "store/bestand.h"
#include "plattform/dateien.h"
#include "support/umgebung.h"

namespace abrechnungstest {

// Eine Umgebung, deren Bestand über ein Dateisystem mit Fehlern auf
// Bestellung geht (darunter das aufzeichnende der Umgebung).
struct GestoerteUmgebung {
  explicit GestoerteUmgebung(Aufbau aufbau = {}) : u(aufbau.Schicht<FehlerDateisystem>()) {}
  Umgebung u;
  FehlerDateisystem& stoer = u.Schicht<FehlerDateisystem>();
  Bestand& bestand = u.bestand;
  Programm& p = u.p;
  // Die Zeilen der Arbeitsdatei (jede ein Schreiben) ab der ab-ten von
  // jetzt an scheitern, so viele (0: alle folgenden).
  void AnfuegenScheitert(int ab, int zahl = 0) {
    stoer.Regel({Dateiaufruf::kSchreiben, kSchreibfehler, "rechen.dat", ab, zahl});
  }
  int Anfuegungen() const { return stoer.Aufrufe(Dateiaufruf::kSchreiben, "rechen.dat"); }
  void Laden(int platz) {
    bestand.DatenNeuLaden();
    bestand.AktuellerKunde = static_cast<std::int16_t>(platz);
    if (platz > 0) bestand.ArtikelLaden(bestand.KundeIn(platz).Artikeldatei());
    u.protokoll.clear();
  }
};

// (Kundennummer, Artikelnummer) der Artikelzeilen eines Ausdrucks (CP437):
// alles zwischen den fünf Kopfzeilen und den fünf Fußzeilen.
inline std::vector<std::pair<int, int>> Zeilennummern(const std::vector<std::string>& zeilen) {
  std::vector<std::pair<int, int>> nummern;
  for (std::size_t i = 5; i + 5 < zeilen.size(); ++i)
    nummern.emplace_back(std::stoi(zeilen[i].substr(1, 5)), std::stoi(zeilen[i].substr(7, 5)));
  return nummern;
}

// Die Artikel der Tabelle als Nummern, Platz 1 bis vor den Endesatz.
inline std::vector<int> Tabellennummern(const Bestand& b) {
  std::vector<int> nr;
  for (int platz = 1; b.ArtikelIn(platz).Nr() != 0; ++platz) nr.push_back(b.ArtikelIn(platz).Nr());
  return nr;
}

}  // namespace abrechnungstest
