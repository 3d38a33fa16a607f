// Die Ausfuhren aus einem gelesenen Bestand als Tabellen: die Kunden, alle
// Artikel aller Kunden, die Zeilen der Abrechnung eines Zeitraums, die
// Konten der Kunden und die Liegezeiten an einem Stichtag. Jede gibt Kopf
// und Zeilen in ein Tabellenziel (app/tabelle.h) und bricht beim ersten
// Fehler des Ziels ab; ein zweiter Lauf gibt dieselben Zeilen.
#pragma once

#include <optional>
#include <string>

#include "app/tabelle.h"
#include "store/bestandsabzug.h"
#include "store/datensatz.h"

// Kundennummer;Name;Vorname;Straße;PLZ und Ort;Telefon – jeder Kunde in
// der Folge von "Kunden.dat".
[[nodiscard]] Fehlercode KundenAusfuhr(const Bestandsabzug& abzug, Tabellenziel& ziel);
// Kundennummer;Nr;Bezeichnung;wo;eDatum;ePreis;vDatum;vPreis;zDatum – die
// Kunden in der Folge von "Kunden.dat", die Artikel in der ihrer Datei
// (nach ArtikelAbziehen).
[[nodiscard]] Fehlercode ArtikelAusfuhr(const Bestandsabzug& abzug, Tabellenziel& ziel);
// Verkaufsdatum;Kundennummer;Nr;Bezeichnung;ePreis;vPreis – dieselben
// Zeilen in derselben Folge wie die gedruckte Abrechnung (nach
// ArtikelAbziehen; von ist ein gültiges Datum).
[[nodiscard]] Fehlercode AbrechnungAusfuhr(const Bestandsabzug& abzug, Datum von, Datum bis, Tabellenziel& ziel);
// Kundennummer;Name;Vorname;im Laden;Wert im Laden;offen;offener Betrag;
// letzter Verkauf;letzte Auszahlung;ältester Eingang – jeder Kunde in der
// Folge von "Kunden.dat", am Stichtag: Zahl und Σ vPreis seiner Artikel im
// Laden, Zahl und Σ ePreis der offenen, sein spätestes vDatum und zDatum
// bis zum Stichtag, das früheste eDatum seiner Artikel im Laden.
[[nodiscard]] Fehlercode KontenAusfuhr(const Bestandsabzug& abzug, Datum stichtag, Tabellenziel& ziel);
// Kundennummer;Name;Nr;Bezeichnung;wo;eDatum;Tage;ePreis;vPreis – jeder
// Artikel im Laden am Stichtag, die längste Liegezeit zuerst, dann nach
// Kundennummer und Nr, die ohne Liegezeit zuletzt; mit ab nur die, die ab
// Tage oder länger liegen, und die ohne Liegezeit. Der Stichtag ist ein
// Kalenderdatum.
[[nodiscard]] Fehlercode LiegezeitAusfuhr(const Bestandsabzug& abzug, Datum stichtag, std::optional<long> ab,
                                          Tabellenziel& ziel);

// Dieselben als CSV-Text im Speicher.
std::string KundenCsv(const Bestandsabzug& abzug);
std::string ArtikelCsv(const Bestandsabzug& abzug);
std::string AbrechnungCsv(const Bestandsabzug& abzug, Datum von, Datum bis);
