// Das Artikelmenü (Hauptmenüpunkt 2) und die Auswahl des Listenfilters.
#pragma once

struct Programm;

void Artikelmenue(Programm& p);
void ListenAuswahl(Programm& p, char listenart);
