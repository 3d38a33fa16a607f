// Ein Fehler eines Befehls: Code, Datei und Vorgang, und die deutsche
// Zeile, die ihn auf stderr meldet.
#pragma once

#include <string>

enum class Vorgang {
  Lesen,      // eine Datei des Datenordners
  Schreiben,  // die Ausgabe, das Archiv, der Zielordner
  Nachlesen,  // das Archiv stimmt nicht mit den gelesenen Daten überein
  Schutz,     // die Ausgabe träfe eine Datei des Datenordners
  Warten,     // das Programm speicherte länger, als der Befehl wartet (ohne Datei)
};

struct Befehlsfehler {
  int code = 0;
  std::string datei;  // UTF-8, wie er gezeigt wird
  Vorgang vorgang = Vorgang::Lesen;
};

// "bestand: Kunden.dat lässt sich nicht lesen: Datei nicht gefunden
// (Fehler 2)." und so fort, ohne Zeilenende.
std::string Fehlerzeile(const Befehlsfehler& f);
