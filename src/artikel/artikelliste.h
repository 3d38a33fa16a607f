// Die Artikelliste des gewählten Kunden: der Ablauf der Liste (Zeichnen,
// Taste, bis Esc; dann Speichern).
#pragma once

#include <cstdint>

struct Programm;

// Zeigt und bearbeitet die Liste, bis Esc; schreibt danach die Artikeldatei
// des gewählten Kunden. Verlangt einen gewählten Kunden. Listenart und
// Tabellentyp wie im Listenzustand (artikel/listenzustand.h).
void Artikelliste(Programm& p, char listenart, char tabellentyp, long double betrag,
                  std::int16_t anzahl);
