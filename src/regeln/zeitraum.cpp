// Der Zeitraum über die Tageszahlen seiner beiden Daten.
#include "regeln/zeitraum.h"

#include "regeln/datum.h"

bool ZeitraumGueltig(Datum von, Datum bis) { return Tageszahl(bis) >= Tageszahl(von); }

Abrechnungszeitraum::Abrechnungszeitraum(Datum von, Datum bis)
    : anfang_(Tageszahl(von)), ende_(Tageszahl(bis)) {}
