// Das Hauptmenü, Wurzel aller Bildschirme.
#pragma once

struct Programm;

void Hauptmenue(Programm& p);
