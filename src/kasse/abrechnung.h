// Die Abrechnung eines Zeitraums (Hauptmenüpunkt 5): Zeitraum, Drucker-
// frage, die Durchläufe über alle Artikeldateien nach Verkaufstag, Druck.
#pragma once

#include "store/datensatz.h"

struct Programm;

void Abrechnung(Programm& p);

// Was eine Berechnung getan hat (für Messungen).
struct Abrechnungslauf {
  long durchlaeufe = 0;  // Durchläufe über alle Kunden
  long neuLaden = 0;     // DatenNeuLaden in den Durchläufen (ohne das am Ende)
  long zeilen = 0;       // geschriebene Artikelzeilen
};

// Der Rechenbildschirm und die Berechnung bis einschließlich AbrechnungFuss,
// mit dem Wiederherstellen des Bestands. false: "rechen.dat" ließ sich
// nicht schreiben; sie ist dann schon gelöscht.
bool AbrechnungErrechnen(Programm& p, Datum von, Datum bis, Abrechnungslauf* lauf = nullptr);
