// Das Ziel eines Befehls außerhalb der Dateischicht (die CSV-Datei nach
// -o, das Archiv der Sicherung): ein Pfad, geteilt in seinen Ordner und
// den Namen darin. Geschrieben wird es über das Dateisystem seines Ordners
// mit einer Ersetzung nach kZieldatei (plattform/ersetzung.h).
#pragma once

#include <string>

#include "plattform/dateisystem.h"

// Ordner und Name eines Zielpfads: "x.csv" liegt in ".", "/a/b.csv" in "/a".
struct Zielpfad {
  std::string ordner;
  std::string name;  // leer, wenn der Pfad auf "/" endet
  // Ordner und Name mit "/" verbunden (ohne doppelten "/").
  std::string Pfad() const;
};
Zielpfad ZielpfadTeilen(const std::string& pfad);

// Öffnet den Ordner des Ziels: kOk, wenn er besteht und betreten werden
// kann; 3 fehlt oder ist kein Ordner, 4 zu viele offene Dateien, 5 kein
// Zugriff.
Fehlercode ZielordnerOeffnen(Dateisystem& ordner);

// true, wenn beide Dateisysteme denselben Ordner meinen (gleiches Gerät,
// gleicher Knoten, wie auch immer die Pfade geschrieben sind).
bool ZielordnerIst(Dateisystem& ziel, Dateisystem& ordner);
