// Die CSV-Ausfuhren aus einem gelesenen Bestand: die Kunden, alle Artikel
// aller Kunden und die Zeilen der Abrechnung eines Zeitraums.
#pragma once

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
