// Die Bedienabläufe, die speichern, ihr kleiner Ausgangsbestand, der Lauf
// des ganzen Programms in einem Kindprozess und die Prüfung danach: jede
// Datei hält ihren Stand vor oder nach dem Ablauf. Gemeinsam für die Tests
// mit getötetem Kind und die mit Stromausfall.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "plattform/dateisystem.h"
#include "support/invarianten.h"
#include "support/stromausfall_dateisystem.h"
#include "support/umgebung.h"

struct Ablauf {
  const char* name;
  std::string tasten;  // Tastencodes für die Skripttastatur (aus schrift)
  const char* geloeschteKundin;  // Vorname der Kundin, deren Löschen läuft
  bool bereinigung;              // Artikel löschen: Kunden der Reihe nach
  std::string schrift;           // die Tasten in der Schrift von Tastenfolge
};

// Jede Operation, die speichert: neuer Kunde, Nummernwechsel, Kunde
// löschen, Artikelliste mit Esc verlassen, Tageskasse, Auszahlung, Artikel
// löschen; jeder Ablauf vom Start bis Esc im Hauptmenü.
std::vector<Ablauf> Ablaeufe();

// Drei Kundinnen; bei jeder etwas Verkauftes und Ausgezahltes, damit die
// Bereinigung jede Datei ändert.
void AbsturzbestandAnlegen(const TempOrdner& o);
void Kopieren(const Ordnerabbild& abbild, const Datenordner& o);

// Die Dateien, in denen sich zwei Abbilder unterscheiden, knapp: "1.dat:
// 0 Byte statt 162 Byte; 7.dat: fehlt statt 54 Byte"; leer, wenn gleich.
std::string Unterschiede(const Ordnerabbild& ist, const Ordnerabbild& soll);

// Für die Namen parametrierter Tests: der Name des Ablaufs.
void PrintTo(const Ablauf& ablauf, std::ostream* os);
// Der Name als Bezeichner eines Tests: "Kunde löschen" → "Kunde_loeschen".
std::string AblaufBezeichner(const Ablauf& ablauf);

// Das Programm im Kind läuft über dem Dateisystem, das ihm ein Kindablauf
// reicht: er bekommt das echte des Ordners, baut sein eigenes darüber, ruft
// damit lauf und gibt dessen Ergebnis zurück (oder beendet das Kind
// selbst).
using Lauf = std::function<int(Dateisystem&)>;
using Kindablauf = std::function<int(Dateisystem& echt, const Lauf& lauf)>;

// Das ganze Programm mit diesen Tasten in einem Kindprozess, bis Esc im
// Hauptmenü. Rückgabe: 0, wenn es so endete und die Tasten aufgingen;
// -Signal, wenn das Kind an einem Signal starb; sonst sein Exit-Code (92:
// Ordner nicht zu öffnen oder zu sperren, 93: Tasten zu wenig, 94: zu
// viele; ein FehlerAbbruch endet mit seinem Code).
int KindLaufen(const std::string& ordner, const std::string& tasten, const Kindablauf& ablauf);
// Ohne eigenes Dateisystem: der Lauf, der vorher zu nachher macht.
int KindLaufen(const std::string& ordner, const std::string& tasten);

// Der Ablauf ohne Tod und Ausfall auf einem frischen Absturzbestand: die
// Abbilder des Ordners davor und danach. Kommt er nicht bis zum Ende oder
// speichert er nichts, ist das ein fataler Fehler des Tests (aufrufen mit
// ASSERT_NO_FATAL_FAILURE).
void OhneAusfallLaufen(const Ablauf& ablauf, Ordnerabbild& vorher, Ordnerabbild& nachher);

// Was nach einem Tod oder Stromausfall im Ordner gelten muss; vorher und
// nachher: ohne Tod. Fremde Dateien gibt es nicht, Temporärdateien
// vielleicht (tempErwartet: es muss eine geben); nach dem Aufräumen
// eines Neustarts hält jede Datei ihren Stand von vorher oder nachher, jede
// Kundin sieht ihre Artikel von vorher oder nachher, die Bereinigung ging
// der Reihe nach (nur geordnet, siehe unten), die Invarianten gelten und
// das Programm lädt alles.
//
// geordnet: false für den Ausgang eines Stromausfalls, der nur entsteht,
// wenn das Dateisystem Ordnerschritte außer der Reihe dauerhaft macht. Die
// Bereinigung macht die Artikeldateien mehrerer Kundinnen mit einem
// OrdnerSichern dauerhaft; dass danach keine spätere ohne die früheren
// bereinigt dasteht, hält nur ein Dateisystem, das die Ordnerschritte in
// ihrer Folge schreibt, wie eines mit Journal.
void StandPruefen(const Ablauf& ablauf, const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                  const std::string& ordner, bool tempErwartet, bool geordnet = true);

// Die Läufe mit Ausfall: n = 1, 2, … je auf einer frischen Kopie von
// vorher im Kind, dessen Dateisystem (StromausfallDateisystem) an der
// n-ten Stelle dieser Art endet, mit einem Tod oder einem Stromausfall.
// Jeder ausgefallene Lauf besteht StandPruefen, nach einem Stromausfall mit
// jedem seiner Ausgänge; nach einem Tod mitten im Speichern (jede Stelle
// außer kSchritt) muss eine Temporärdatei da sein. Der erste Lauf, der
// durchkommt, hinterlässt den Ordner genau wie nachher (beim Stromausfall
// fällt der Strom gleich danach aus, und jeder Ausgang muss so stehen) und
// beendet die Reihe. Wenigstens einer muss ausfallen.
void AusfaelleLaufen(const Ablauf& ablauf, const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                     Ende art, Stelle stelle = Stelle::kSchritt);
