// Der Ablauf eines Programmlaufs nach dem Einrichten der Konsole: Bestand
// laden, Datum prüfen, Hauptmenü, Schlussbild.
#pragma once

struct Programm;

void Hauptprogramm(Programm& p);
