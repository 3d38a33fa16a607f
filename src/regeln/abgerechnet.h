// Die Regel des Löschens abgerechneter Artikel: welcher Artikel bis zu
// einem Stichtag abgerechnet ist und darum gelöscht wird.
#pragma once

#include "store/datensatz.h"

// Verkauft und ausgezahlt, und zwar am Stichtag bis oder früher; nur das
// Auszahlungsdatum wird verglichen (Jahr, Monat, Tag).
bool Abgerechnet(const Artikel& a, Datum bis);
