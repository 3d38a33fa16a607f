// Ein Puffer ganz auf einen Dateideskriptor: die eine Schleife für
// Datendateien, Arbeitsdatei, Druckerrohr, Terminal und stderr.
#pragma once

#include <string_view>

#include "plattform/dateisystem.h"

// Schreibt alle Bytes; ein unterbrochenes (EINTR) oder kurzes write wird
// fortgesetzt. Fehlercode wie beim Schreiben einer Datei
// (FehlercodeSchreiben der errno; 101 auch, wenn write kein Byte annahm).
// Ruft nur write und braucht keinen Speicher: auch im Signal-Handler und
// im Notausgang erlaubt. geduldMs: ein Deskriptor, der ohne Warten offen
// ist (O_NONBLOCK) und gerade nichts annimmt (EAGAIN), bekommt so viele
// Millisekunden, um wieder etwas anzunehmen, bevor das Schreiben scheitert
// (101); jedes angenommene Stück gibt die Frist neu. 0: keine Frist.
Fehlercode AllesSchreiben(int fd, std::string_view daten, int geduldMs = 0);

// Die Ausgabe eines Befehls (die Standardausgabe): wie AllesSchreiben,
// doch 101 nur für einen vollen Datenträger (ENOSPC, EDQUOT, EFBIG, kein
// Byte angenommen); jeder andere Fehler (eine geschlossene Ausgabe, ein
// E/A-Fehler, ein Gerät, das nichts annimmt) ist 5.
Fehlercode AusgabeSchreiben(int fd, std::string_view daten);

// Für Ausgaben, deren Scheitern sich nirgends mehr melden ließe (eine
// Meldung auf stderr, der Hilfetext, das Zurücksetzen des Terminals):
// AllesSchreiben ohne Ergebnis.
void UngeprueftSchreiben(int fd, std::string_view daten);
