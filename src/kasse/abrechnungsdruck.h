// Der Text der Abrechnung: die Arbeitsdatei "rechen.dat" (CP437, CR LF)
// Zeile für Zeile, ihr Ausdruck als ein Auftrag und ihr Löschen.
#pragma once

#include <cstdint>

#include "regeln/abrechnungsauswahl.h"
#include "store/datensatz.h"

struct Programm;

// Jede Schreib- und Leseoperation wird einige Male versucht. false heißt:
// die Versuche sind aufgebraucht; der Aufrufer verwirft dann die Abrechnung.
// Lässt sich "rechen.dat" nicht anlegen, schließen oder löschen, endet das
// Programm über FehlerAbbruch.

// Legt "rechen.dat" neu an und schreibt die Zeilen 1 bis 5.
bool AbrechnungKopf(Programm& p, Datum von, Datum bis);
// Eine Artikelzeile.
bool AbrechnungZeile(Programm& p, std::int16_t kundennummer, const Artikel& a);
// Tabellenende, die drei Summen, die leere letzte Zeile; schließt die Datei.
bool AbrechnungFuss(Programm& p, const Abrechnungssummen& summen);
// Meldung auf dem Bildschirm, eine Sekunde Pause, die Datei als ein
// Druckauftrag; danach wird sie gelöscht (auch wenn der Druck misslang).
bool AbrechnungDrucken(Programm& p);
// Nach einem Fehlschlag vor dem Druck: schließt und löscht "rechen.dat".
void AbrechnungVerwerfen(Programm& p);
