// Die Abrechnung eines Zeitraums (Hauptmenüpunkt 5).
#pragma once

struct Programm;

void Abrechnung(Programm& p);
