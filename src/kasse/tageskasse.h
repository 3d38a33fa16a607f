// Die Tageskasse (Hauptmenüpunkt 3): Verkäufe mit laufender Summe.
#pragma once

struct Programm;

void Tageskasse(Programm& p);
