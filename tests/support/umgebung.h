// Testumgebung: Konsole im Speicher, Tastatur nach Skript, Drucker, der
// seine Aufträge sammelt, Kalender mit festem Datum, eigener Temp-Ordner
// als Datenordner mit einem Dateisystem, das seine Zugriffe aufzeichnet,
// und ein Programmkontext darüber; dazu Sätze bauen und lesen, Text in
// Zeilen zerlegen und Vermerke aus einem Kindprozess.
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
#include "support/dateisysteme.h"
#include "support/kindprozess.h"
#include "ui/programm.h"
#include "support/saetze.h"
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

// Alles zusammen. Datum des Kalenders: 22.12.2026, wenn nicht anders gesetzt.
class Umgebung {
 public:
  explicit Umgebung(Datum heute = Datum{22, 12, 2026});
  ~Umgebung();

  // Schreibt Kunden.dat und die Artikeldateien, lädt den Bestand und wählt
  // optional einen Kunden (Platz) samt seiner Artikel.
  void Kunden(const std::vector<Kunde>& kunden);
  void Artikel(int kundennummer, const std::vector<::Artikel>& artikel);
  void Laden(int aktuellerPlatz = 0);

  // Text einer Bildschirmzeile (UTF-8), ab spalte, laenge Zeichen (0: bis
  // Zeilenende, ohne folgende Leerzeichen).
  std::string Zeile(int zeile, int spalte = 1, int laenge = 0) const;
  const Zelle& ZelleAn(int spalte, int zeile) const { return konsole.ZelleAn(spalte, zeile); }

  TempOrdner ordner;
  Konsole konsole;
  SkriptTastatur tastatur;
  TestDrucker drucker;
  Kalender kalender;
  OrdnerDateisystem dateisystem;
  ProtokollDateisystem aufzeichnung;
  Dateien dateien;
  Bestand bestand;
  Programm p;
  // Was die Dateischicht seit dem letzten Laden las, anlegte, umbenannte
  // und löschte (Einträge: ProtokollDateisystem).
  std::vector<std::string>& protokoll;
};
