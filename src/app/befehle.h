// Die Befehlszeile von bestand: ohne Argumente das Programm im Terminal,
// sonst einer der Befehle für eine Shell oder einen geplanten Auftrag
// (Hilfe, Version, CSV-Ausfuhr, Übersicht, Sicherung), die kein Terminal brauchen
// und den Datenordner nur lesen.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plattform/dateisystem.h"
#include "store/bestandsabzug.h"
#include "store/datensatz.h"

enum class Befehlsart { Programm, Hilfe, Version, ExportKunden, ExportArtikel, ExportAbrechnung, ExportKonten,
                        ExportLiegezeit, Bericht, Sichern, Falsch };

struct Befehl {
  Befehlsart art = Befehlsart::Programm;
  bool inDatei = false;    // -o DATEI gegeben
  std::string ausgabe;     // DATEI nach -o
  bool xlsx = false;       // die Ausfuhr als XLSX (nach --format oder dem Namen nach -o)
  Datum von, bis;          // export abrechnung, bericht
  std::optional<Datum> stichtag;  // export konten, liegezeit; ohne: heute
  std::optional<long> ab;         // export liegezeit --ab TAGE
  std::string zielordner;  // sichern
  std::string fehler;      // bei Falsch: was an der Befehlszeile nicht stimmt
};

// Die Argumente nach dem Programmnamen.
Befehl BefehlLesen(const std::vector<std::string>& argumente);

// Status einer falschen Befehlszeile.
inline constexpr int kFalscherAufruf = 64;

// Der Aufruftext (Deutsch, mit Zeilenende).
std::string Aufruftext();

// Das Dateisystem eines Ordners (ungeöffnet): das echte, OrdnerDateisystem.
std::unique_ptr<Dateisystem> OrdnerDateisystemFuer(const std::string& ordner);

struct Befehlsumgebung {
  std::string datenordner = ".";
  int aus = 1;  // Standardausgabe
  int err = 2;  // Standardfehlerausgabe
  std::time_t jetzt = 0;  // für den Namen der Sicherung und den heutigen Stichtag
  // Woher ein Befehl das Dateisystem des Datenordners und das des Ordners
  // seines Ziels nimmt; ein Test setzt hier eines mit Fehlern oder
  // Stromausfall ein.
  std::function<std::unique_ptr<Dateisystem>(const std::string& ordner)> dateisystem = OrdnerDateisystemFuer;
  // Wie lange ein Befehl auf ein Speichern des Programms wartet; ohne
  // eigenen Hinweis sagt er es mit einer Zeile auf err.
  Wartevorgaben warten;
};

// Führt einen Befehl außer Programm aus; der Status des Prozesses: 0,
// 64 für eine falsche Befehlszeile, 75, wenn er das Ende eines Speicherns
// nicht abwarten konnte, sonst der Fehlercode (2, 3, 4, 5, 100, 101), je
// nach einer Zeile auf err.
int BefehlAusfuehren(const Befehl& befehl, const Befehlsumgebung& umgebung);
