// Die CSV-Ausfuhren aus einem gelesenen Bestand: die Kunden, alle Artikel
// aller Kunden, die Zeilen der Abrechnung eines Zeitraums, die Konten der
// Kunden und die Liegezeiten an einem Stichtag.
#pragma once

#include <optional>
#include <string>

#include "store/bestandsabzug.h"
#include "store/datensatz.h"

// Kundennummer;Name;Vorname;Straße;PLZ und Ort;Telefon – jeder Kunde in
// der Folge von "Kunden.dat".
std::string KundenCsv(const Bestandsabzug& abzug);
// Kundennummer;Nr;Bezeichnung;wo;eDatum;ePreis;vDatum;vPreis;zDatum – die
// Kunden in der Folge von "Kunden.dat", die Artikel in der ihrer Datei
// (nach ArtikelAbziehen).
std::string ArtikelCsv(const Bestandsabzug& abzug);
// Verkaufsdatum;Kundennummer;Nr;Bezeichnung;ePreis;vPreis – dieselben
// Zeilen in derselben Folge wie die gedruckte Abrechnung (nach
// ArtikelAbziehen; von ist ein gültiges Datum).
std::string AbrechnungCsv(const Bestandsabzug& abzug, Datum von, Datum bis);
// Kundennummer;Name;Vorname;im Laden;Wert im Laden;offen;offener Betrag;
// letzter Verkauf;letzte Auszahlung;ältester Eingang – jeder Kunde in der
// Folge von "Kunden.dat", am Stichtag: Zahl und Σ vPreis seiner Artikel im
// Laden, Zahl und Σ ePreis der offenen, sein spätestes vDatum und zDatum
// bis zum Stichtag, das früheste eDatum seiner Artikel im Laden.
std::string KontenCsv(const Bestandsabzug& abzug, Datum stichtag);
// Kundennummer;Name;Nr;Bezeichnung;wo;eDatum;Tage;ePreis;vPreis – jeder
// Artikel im Laden am Stichtag, die längste Liegezeit zuerst, dann nach
// Kundennummer und Nr, die ohne Liegezeit zuletzt; mit ab nur die, die ab
// Tage oder länger liegen, und die ohne Liegezeit. Der Stichtag ist ein
// Kalenderdatum.
std::string LiegezeitCsv(const Bestandsabzug& abzug, Datum stichtag, std::optional<long> ab);
