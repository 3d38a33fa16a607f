// Das Löschen abgerechneter Artikel über alle Kunden (Hauptmenüpunkt 4).
#pragma once

#include "store/datensatz.h"

struct Programm;

void ArtikelLoeschen(Programm& p);

// Verkauft und ausgezahlt, und zwar am Stichtag bis oder früher; nur das
// Auszahlungsdatum wird verglichen (Jahr, Monat, Tag).
bool Abgerechnet(const Artikel& a, Datum bis);
