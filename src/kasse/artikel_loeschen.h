// Das Löschen abgerechneter Artikel über alle Kunden (Hauptmenüpunkt 4).
#pragma once

struct Programm;

void ArtikelLoeschen(Programm& p);
