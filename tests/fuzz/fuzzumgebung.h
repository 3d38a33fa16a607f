// Die Plattform im Speicher für die Fuzz-Ziele: die Skripttastatur aus den
// Eingabebytes, ein Drucker und ein Dateisystem, die jede Ausgabe auf
// Steuercodes prüfen, ein eigener Datenordner im Speicher und der Lauf des
// ganzen Programms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/dateien.h"
#include "support/abbruch.h"
#include "support/dateisysteme.h"
#include "support/invarianten.h"
#include "support/skripttastatur.h"
#include "support/speicher_dateisystem.h"
#include "support/umgebung.h"
#include "plattform/drucker.h"
#include "store/bestand.h"

// Ein Befund: Meldung auf stderr, dann abort, damit der Fuzzer die Eingabe
// festhält.
[[noreturn]] void Befund(const std::string& text);

// Tasten aus Bytes. 0xFF schaltet "vorausgetippt" um (diese Tasten meldet
// TasteWartet, Menüs und Felder verwerfen sie); 0xFF 0xFF ist die Taste 255.
// Ist das Skript leer, wirft die Tastatur SkriptLeer: Felder und Auswahlen
// enden nur mit Enter, so käme der Lauf sonst nie zurück.
void TastenSchreiben(SkriptTastatur& tastatur, const std::uint8_t* daten, std::size_t laenge);

// Ein Drucker, der prüft, dass kein Steuercode eine Druckzeile erreicht.
class PruefDrucker : public Drucker {
 protected:
  bool Abgeben(const std::vector<Cp437Text>& zeilen) override;
};

// Das Dateisystem mit Prüfung der Arbeitsdatei (der einzigen Datei, die
// ersetzend geöffnet wird): jede Zeile endet mit CR LF und enthält sonst
// keinen Code unter 32.
class PruefDateisystem : public DurchreichDateisystem {
 public:
  using DurchreichDateisystem::DurchreichDateisystem;
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  Fehlercode Schreiben(int handle, std::string_view bytes) override;
  Fehlercode Schliessen(int handle) override;

 private:
  int arbeitsdatei_ = -1;
};

// Die Testdaten der Umgebung (support/umgebung.h): der Datenordner im
// Speicher, darüber das Prüfdateisystem, Kalender, Dateischicht und
// Bestand; einmal je Prozess angelegt und nach jedem Lauf ganz
// zurückgesetzt. Einen Bestand frisch anzulegen hieße, seine gut 900 KB
// Tabellen in jedem Lauf neu abzubilden und zu füllen (das war ein Drittel
// der Zeit); das Programm selbst behält seine Tabellen über jedes Neuladen
// hinweg. Zurückgesetzt wird alles, was ein Lauf hinterlassen kann, damit
// ein Befund an seiner Eingabe allein hängt.
class FuzzOrdner {
 public:
  // Nur bloße Namen; ein anderer Name ist ein Fehler des Ziels.
  void Schreiben(const std::string& name, std::string_view bytes);
  Ordnerabbild Abbild() const { return dateisystem.Abbild(); }
  // Der Inhalt einer Datei ohne Kopie; nullptr, wenn es sie nicht gibt.
  const std::string* Inhalt(std::string_view name) const { return dateisystem.Inhalt(name); }
  // Was der Abbau von Bestand und Dateischicht nach einem Lauf täte:
  // Vorgemerktes verwerfen (beide Tabellen dabei ganz leer, kein aktueller
  // Kunde), eine offene Arbeitsdatei schließen. Einmal je Lauf wirksam.
  void Abschliessen();

  Testdaten daten;
  Bestand& bestand = daten.bestand;

 private:
  friend class FuzzLauf;
  FuzzOrdner();
  // Wie frisch angelegt: keine Datei, kein Handle, nichts vorgemerkt,
  // beide Tabellen leer, Kalender am Tag des Aufbaus ohne Versatz.
  void Leeren();

  SpeicherDateisystem& dateisystem;

  bool leer_ = true;
  bool abgeschlossen_ = true;
};

// Ein Lauf eines Ziels über der einen Umgebung: zu Beginn ist sie leer, an
// seinem Ende gibt er alles frei, was der Lauf angelegt hat. So belegt ein
// Lauf nichts über sich hinaus, und die Lecksuche des Fuzzers (er sucht
// nach jedem Lauf, der mehr belegt als freigibt) schlägt nicht vergeblich
// an und schaltet sich nicht ab.
class FuzzLauf {
 public:
  FuzzLauf();
  ~FuzzLauf();
  FuzzLauf(const FuzzLauf&) = delete;
  FuzzLauf& operator=(const FuzzLauf&) = delete;
  FuzzOrdner& ordner;
};

struct Laufergebnis {
  bool abgebrochen = false;  // durch FehlerAbbruch beendet
  int code = 0;
  std::string ort;
};

// Das ganze Programm (Hauptprogramm) auf der Plattform im Speicher über dem
// Ordner, mit diesen Tasten, bis Esc im Hauptmenü, die Tasten ausgehen oder
// FehlerAbbruch; danach abgeschlossen (Abschliessen).
Laufergebnis ProgrammLaufen(FuzzOrdner& ordner, const std::uint8_t* tasten, std::size_t n);

// Prüft die Invarianten nach einem Lauf; jede Verletzung ist ein Befund.
void InvariantenSichern(const Ordnerabbild& vorher, const FuzzOrdner& ordner, bool abgebrochen);

// Ein kleiner gültiger Bestand: drei Kunden (1, 2 und 4) mit verkauften,
// ausgezahlten und offenen Artikeln, einer Bezeichnung mit den Codes 10 und
// 13, zwanzig Artikeln zum Blättern und einer leeren Liste: einmal als
// Ordnerabbild gebaut, GueltigenBestandAnlegen legt ihn in den Ordner.
const Ordnerabbild& GueltigerBestand();
void GueltigenBestandAnlegen(FuzzOrdner& ordner);
