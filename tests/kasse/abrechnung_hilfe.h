// Hilfen der Tests von Abrechnung und Artikel löschen: ein Abbild aller
// Dateien des Ordners, eine Dateischicht mit gezielten Fehlern und die
// Zeilen eines Ausdrucks.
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

// Name → Inhalt jeder Datei im Ordner.
inline std::map<std::string, std::string> Dateibild(const TempOrdner& o) {
  std::map<std::string, std::string> bild;
  for (const std::string& n : o.Namen()) bild[n] = o.Lesen(n);
  return bild;
}

// Die Dateischicht mit Fehlern auf Bestellung; alles andere geht durch.
class StoerDateien : public Dateien {
 public:
  using Dateien::Dateien;
  // Ab dem n-ten Anfügen an die Arbeitsdatei (ab 1) schlagen so viele fehl
  // (anfuegenFehlerZahl, 0: alle folgenden); anfuegenFehlerAb 0: keins.
  int anfuegenFehlerAb = 0;
  int anfuegenFehlerZahl = 0;
  int anfuegen = 0;
  // So viele Lesevorgänge von "rechen.dat" schlagen fehl.
  int lesefehler = 0;
  int gelesen = 0;
  // Das Löschen von "rechen.dat" schlägt fehl.
  bool loeschfehler = false;

  int ArbeitsdateiAnfuegen(std::string_view bytes) override {
    ++anfuegen;
    if (anfuegenFehlerAb > 0 && anfuegen >= anfuegenFehlerAb &&
        (anfuegenFehlerZahl == 0 || anfuegen < anfuegenFehlerAb + anfuegenFehlerZahl))
      return kSchreibfehler;
    return Dateien::ArbeitsdateiAnfuegen(bytes);
  }
  int Lesen(std::string_view name, std::string& inhalt) override {
    if (name == "rechen.dat") {
      ++gelesen;
      if (lesefehler > 0) {
        --lesefehler;
        inhalt.clear();
        return kLesefehler;
      }
    }
    return Dateien::Lesen(name, inhalt);
  }
  int Loeschen(std::string_view name) override {
    if (loeschfehler && name == "rechen.dat") return kZugriffVerweigert;
    return Dateien::Loeschen(name);
  }
};

// Eine Umgebung, deren Bestand über die StoerDateien geht.
struct GestoerteUmgebung {
  Umgebung u;
  StoerDateien dateien{u.ordner.Pfad().string()};
  Bestand bestand{dateien, u.kalender};
  Programm p{u.konsole, u.tastatur, u.drucker, u.kalender, bestand, u.p.menuetexte};

  GestoerteUmgebung() {
    if (dateien.Oeffnen() != 0) throw std::runtime_error("StoerDateien::Oeffnen");
    bestand.protokoll = &u.protokoll;
  }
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
