// Die Regeln der CSV-Dateien der Ausfuhr, so dass eine deutsche
// Tabellenkalkulation sie mit einem Doppelklick öffnet: UTF-8 mit
// Byte-Order-Mark, ";" zwischen den Feldern, CR LF am Zeilenende, Felder
// mit ";" oder '"' in '"' (darin jedes '"' doppelt).
#pragma once

#include <string>
#include <string_view>

#include "app/tabelle.h"
#include "plattform/cp437.h"
#include "plattform/senke.h"
#include "store/datensatz.h"

// Ein Feld, in '"' gesetzt, wenn es ";", '"', CR oder LF enthält.
std::string CsvFeld(std::string_view utf8);
// Ein Text aus einem Satz (CP437) als UTF-8; die Codes 0–31 werden
// Leerzeichen, damit kein Steuerzeichen eine Zeile teilt.
std::string CsvText(const Cp437Text& cp437);
// TT.MM.JJJJ mit zweistelligem Tag und Monat und vierstelligem Jahr;
// ein nicht gesetztes Datum (Tag 0) ist ein leeres Feld.
std::string CsvDatum(Datum d);
// Zwei Nachkommastellen mit Dezimalkomma, gerundet wie am Bildschirm
// (Hälften vom Nullpunkt weg, auf dem genauen Wert), "-" vor negativen,
// keine Tausendertrennung: 1234,50 und -0,13.
std::string CsvBetrag(long double x);
// Eine ganze Zahl.
std::string CsvZahl(long long n);

// Eine Tabelle als CSV-Datei in eine Senke, in Stücken: die
// Byte-Order-Mark vor dem Kopf, jede Zeile mit CR LF.
class CsvZiel : public Tabellenziel {
 public:
  explicit CsvZiel(Senke& senke) : senke_(senke) {}
  [[nodiscard]] Fehlercode Kopf(const std::vector<std::string_view>& spalten) override;
  [[nodiscard]] Fehlercode Zeile(const std::vector<Tabellenzelle>& zellen) override;
  // Gibt den Rest des Puffers in die Senke.
  [[nodiscard]] Fehlercode Abschliessen();

 private:
  Fehlercode Weiter();
  Senke& senke_;
  std::string puffer_;
};
