// Die Auszahlung des gewählten Kunden (Kundenmenüpunkt 7).
#pragma once

struct Programm;

void KundeAuszahlen(Programm& p);
