// Die Datumsprüfung beim Start: Datum bestätigen oder neu setzen.
#pragma once

struct Programm;

void Datumsueberpruefung(Programm& p);
