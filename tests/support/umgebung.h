// Testumgebung: der Programmkontext über Attrappen, gebaut an einer
// Stelle (Aufbau → Testdaten → Umgebung, support/aufbau.h): Konsole im
// Speicher, Tastatur nach Skript, Drucker, der seine Aufträge sammelt, über
// den Testdaten (Datenordner im Speicher oder echt, Aufzeichnung,
// Schichten, Kalender mit festem Datum, Bestand); dazu Sätze bauen und
// lesen und Text in Zeilen zerlegen. Ohne Testbibliothek: auch für
// Fuzz-Ziele und Benchmarks.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/abbruch.h"
#include "support/aufbau.h"
#include "support/datenordner.h"
#include "support/dateisysteme.h"
#include "support/kindprozess.h"
#include "ui/programm.h"
#include "support/saetze.h"
#include "support/speicher_dateisystem.h"
#include "support/skripttastatur.h"
#include "support/tempordner.h"
#include "store/bestand.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "store/datensatz.h"
#include "plattform/drucker.h"
#include "plattform/kalender.h"
#include "ui/konsole.h"
#include "plattform/tastatur.h"
#include "store/fehler.h"

class TestDrucker : public Drucker {
 public:
  std::vector<std::vector<std::string>> auftraege;  // die Bytes (CP437) der Zeilen je Auftrag
  // Das n-te Schreiben (ab 1) und alle folgenden des Auftrags schlagen
  // fehl; 0: keins.
  int fehlerAbSchreiben = 0;
  // So viele Abgaben schlagen fehl, bevor eine gelingt.
  int fehlendeAbgaben = 0;
  int schreibversuche = 0;
  // Ein Auftrag als UTF-8-Zeilen.
  std::vector<std::string> AuftragUtf8(std::size_t i) const;

 protected:
  bool Schreiben(const Cp437Text& text) override;
  bool Abgeben(const std::vector<Cp437Text>& zeilen) override;
};

// Die Sätze einzeln: der Artikel, der Artikeltabelle des Bestands (Platz 1
// bis vor den Endesatz).
std::vector<std::string> ArtikelSaetze(const std::vector<Artikel>& artikel);
std::vector<std::string> TabellenSaetze(const Bestand& b);
// Die Artikel einer Datei, knapp (UTF-8): "Nr Bezeichnung eDatum;" je Artikel.
std::string ArtikelKurz(const std::string& bytes);

// Die Zeilen eines Texts, deren jede mit trenner endet; ein Rest ohne ist
// ein Fehler. Ein anderes Steuerzeichen bleibt in der Zeile stehen.
std::vector<std::string> TextZeilen(const std::string& text, std::string_view trenner = "\n");

// Alles zusammen: Testdaten (eigene oder fremde) und die Bedienseite
// darüber, Konsole, Tastatur, Drucker und der Programmkontext p.
class Umgebung {
 public:
  explicit Umgebung(const Aufbau& aufbau = {});
  explicit Umgebung(Datum heute) : Umgebung(Aufbau().Heute(heute)) {}
  // Über Testdaten, die länger leben als die Umgebung (ein Fuzz-Ziel hält
  // sie über alle Läufe); vom Aufbau gelten nur Tasten und Druck.
  Umgebung(Testdaten& daten, const Aufbau& aufbau);
  Umgebung(const Umgebung&) = delete;
  Umgebung& operator=(const Umgebung&) = delete;

  // Schreibt Kunden.dat und die Artikeldateien, lädt den Bestand und wählt
  // optional einen Kunden (Platz) samt seiner Artikel.
  void Kunden(const std::vector<Kunde>& kunden);
  void Artikel(int kundennummer, const std::vector<::Artikel>& artikel);
  void Laden(int aktuellerPlatz = 0);

  // Text einer Bildschirmzeile (UTF-8), ab spalte, laenge Zeichen (0: bis
  // Zeilenende, ohne folgende Leerzeichen).
  std::string Zeile(int zeile, int spalte = 1, int laenge = 0) const;
  const Zelle& ZelleAn(int spalte, int zeile) const { return konsole.ZelleAn(spalte, zeile); }

  template <class T>
  T& Schicht() const {
    return daten.Schicht<T>();
  }

 private:
  Umgebung(Testdaten& daten, const Aufbau& aufbau, bool eigene);
  std::unique_ptr<Testdaten> eigene_;

 public:
  Testdaten& daten;
  const Datenordner& ordner;
  ProtokollDateisystem& aufzeichnung;
  Kalender& kalender;
  Dateien& dateien;
  Bestand& bestand;
  Konsole konsole;
  SkriptTastatur tastatur;
  TestDrucker drucker;
  Programm p;
  std::vector<std::string>& protokoll;
};
