// Alle Felder des gewählten Kunden zeigen (Kundenmenüpunkt 6).
#pragma once

struct Programm;

void KundendatenAnsehen(Programm& p);
