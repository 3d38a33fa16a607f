// Ein Puffer ganz auf einen Dateideskriptor: die eine Schleife für
// Datendateien, Arbeitsdatei, Druckerrohr, Terminal und stderr.
#pragma once

#include <string_view>

// Schreibt alle Bytes; ein unterbrochenes (EINTR) oder kurzes write wird
// fortgesetzt. 0, wenn alles geschrieben ist; sonst die errno des
// gescheiterten write oder -1, wenn write kein Byte annahm. Ruft nur write
// und braucht keinen Speicher: auch im Signal-Handler und im Notausgang
// erlaubt. geduldMs: ein Deskriptor, der ohne Warten offen ist (O_NONBLOCK)
// und gerade nichts annimmt (EAGAIN), bekommt so viele Millisekunden, um
// wieder etwas anzunehmen, bevor das Schreiben mit EAGAIN scheitert; jedes
// angenommene Stück gibt die Frist neu. 0: keine Frist.
int AllesSchreiben(int fd, std::string_view daten, int geduldMs = 0);
