// Die Ausfuhren aus einem gelesenen Bestand als Tabellen: die Kunden, alle
// Artikel aller Kunden und die Zeilen der Abrechnung eines Zeitraums. Jede
// gibt Kopf und Zeilen in ein Tabellenziel (app/tabelle.h) und bricht beim
// ersten Fehler des Ziels ab; ein zweiter Lauf gibt dieselben Zeilen.
#pragma once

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

// Dieselben als CSV-Text im Speicher.
std::string KundenCsv(const Bestandsabzug& abzug);
std::string ArtikelCsv(const Bestandsabzug& abzug);
std::string AbrechnungCsv(const Bestandsabzug& abzug, Datum von, Datum bis);
