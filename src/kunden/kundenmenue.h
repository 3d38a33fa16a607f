// Das Kundenmenü (Hauptmenüpunkt 1).
#pragma once

struct Programm;

void Kundenmenue(Programm& p);
