// Der Ausdruck einer Artikelliste: Kopf mit Kunde und Datum, die Tabelle
// aller passenden Artikel in der Listenart, bei einer Auszahlung die Summen.
#pragma once

#include <cstdint>

struct Programm;

// Gibt die Zeilen als einen Druckauftrag ab; schlägt eine Ausgabe fehl,
// geht der ganze Auftrag verloren und der Kanal ist für den nächsten frei.
void ListeDrucken(Programm& p, char listenart, char tabellentyp, long double betrag,
                  std::int16_t anzahl);
