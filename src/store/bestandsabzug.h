// Der Datenbestand nur gelesen, für die Befehle neben dem Programm
// (Ausfuhr, Sicherung): "Kunden.dat" und jede Artikeldatei einmal gelesen,
// nach den Regeln, nach denen das Programm lädt: Schreibweise der Namen,
// Endesatz, Grenzen (2000 Kunden, 999 Artikel), unvollständiger Satz (100),
// unzulässiger Artikeldatei-Name (3). Anders als das Programm legt es
// nichts an: ein Kunde ohne Artikeldatei hat keine Artikel, ein fehlendes
// "Kunden.dat" ist ein Fehler (2).
#pragma once

#include <string>
#include <vector>

#include "plattform/cp437.h"
#include "plattform/dateisystem.h"
#include "store/datensatz.h"

class Dateien;

// Eine Datei, wie sie gelesen wurde.
struct GeleseneDatei {
  std::string name;  // Name im Ordner, nach Auflösen der Schreibweise
  std::string bytes;
  Dateiangaben angaben;
};

struct Bestandsabzug {
  GeleseneDatei kundendatei;
  std::vector<Kunde> kunden;                  // die Plätze 1 … n als 0 … n-1
  std::vector<std::vector<Artikel>> artikel;  // je Kunde, nach ArtikelAbziehen
  // Jede vorhandene Artikeldatei einmal, in der Folge, in der Kunden sie
  // zuerst nennen; auch wenn zwei Kunden dieselbe nennen. Mit
  // Artikelsaetze::Lesen ohne ihre Bytes, sobald die Sätze gelesen sind
  // (der Bestand steht nur einmal im Speicher).
  std::vector<GeleseneDatei> artikeldateien;
  // Nach einem Fehler die Datei, um die es ging: "Kunden.dat" oder der
  // Name, wie er im Kundensatz steht (CP437).
  Cp437Text fehlerdatei;
  // Nach einem Fehler einer Artikeldatei die Nummer des Kunden, der sie
  // nennt; 0 bei "Kunden.dat".
  int fehlerkunde = 0;
};

// Liest "Kunden.dat"; Fehlercode.
int KundenAbziehen(Dateien& daten, Bestandsabzug& abzug);
// Liest nach KundenAbziehen die Artikeldatei jedes Kunden; Fehlercode. Ein
// Fehler bricht beim ersten Kunden ab, dessen Datei ihn hat. Mit
// Artikelsaetze::Ohne bleiben die Artikel leer und der Inhalt der Dateien
// ungeprüft (für die Sicherung, die Bytes kopiert und auch eine
// beschädigte Datei mitnimmt).
enum class Artikelsaetze { Lesen, Ohne };
int ArtikelAbziehen(Dateien& daten, Bestandsabzug& abzug, Artikelsaetze saetze = Artikelsaetze::Lesen);

// Beides, als ein Stand: hat das Programm "Kunden.dat" ersetzt, während
// die Artikeldateien gelesen wurden (etwa beim Ändern einer Kundennummer,
// das auch eine Artikeldatei umbenennt), wird noch einmal gelesen, bis zu
// dreimal. Fehlercode.
int BestandAbziehen(Dateien& daten, Bestandsabzug& abzug, Artikelsaetze saetze = Artikelsaetze::Lesen);
