// Ein Fehler eines Befehls: Code, Datei und Vorgang, und die deutsche
// Zeile, die ihn auf stderr meldet.
#pragma once

#include <string>

struct Bestandsabzug;

enum class Vorgang {
  Lesen,        // eine Datei des Datenordners
  Schreiben,    // die Ausgabe nach -o, das Archiv, der Zielordner
  Nachlesen,    // das Archiv stimmt nicht mit den gelesenen Daten überein
  Schutz,       // die Ausgabe träfe eine Datei des Datenordners
  Ausgabe,      // die Standardausgabe; datei: die schon geschriebene Sicherung, sonst leer
  Ordner,       // das Ziel nach -o ist ein Ordner
  OhneName,     // ein Kunde nennt keine Artikeldatei (kunde)
  Datenordner,  // die Sicherung ginge in den Datenordner selbst (Status 64, ohne Code)
  Warten,       // das Programm speicherte länger, als der Befehl wartet (ohne Datei)
};

struct Befehlsfehler {
  int code = 0;
  std::string datei;  // UTF-8, wie er gezeigt wird
  Vorgang vorgang = Vorgang::Lesen;
  int kunde = 0;  // bei OhneName die Kundennummer
};

// "bestand: Kunden.dat lässt sich nicht lesen: Datei nicht gefunden
// (Fehler 2)." und so fort, ohne Zeilenende.
std::string Fehlerzeile(const Befehlsfehler& f);

// Der Fehler code beim Lesen des Datenordners in abzug (nach
// StandAbziehen): die Datei, um die es ging, der Kunde, dessen
// Artikeldatei keinen Namen hat, oder das Aufgeben nach der Wartefrist.
Befehlsfehler Lesefehler(int code, const Bestandsabzug& abzug);
