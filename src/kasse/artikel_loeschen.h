// Das Löschen abgerechneter Artikel über alle Kunden (Hauptmenüpunkt 4).
#pragma once

struct Programm;

// Fragt den Stichtag ab und löscht, was nach Abgerechnet (regeln/abgerechnet.h)
// bis dahin abgerechnet ist.
void ArtikelLoeschen(Programm& p);
