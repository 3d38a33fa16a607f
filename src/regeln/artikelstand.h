// Der Stand eines Artikels an einem Tag: im Laden, offen (dem Kunden
// geschuldet), in einem Zeitraum verkauft, ausgezahlt oder eingegangen,
// und wie lange er im Laden liegt; für alle Auswertungen dieselben Regeln.
#pragma once

#include <optional>

#include "store/datensatz.h"

// Verglichen wird nach der Tageszahl wie in Abrechnung, Auszahlung und
// Löschen: ein Datum mit Tag 0 ist nicht gesetzt, jedes andere zählt, auch
// eines, das kein Kalender kennt (30.2., Tag 32, Monat 13).

// Am Tag nicht verkauft (vDatum nicht gesetzt oder danach) und bis zum Tag
// eingegangen (eDatum am Tag oder davor, oder nicht gesetzt).
bool ImLaden(const Artikel& a, Datum tag);
// Am Tag oder davor verkauft und am Tag nicht ausgezahlt (zDatum nicht
// gesetzt oder danach): der Laden schuldet dem Kunden sein ePreis.
bool Offen(const Artikel& a, Datum tag);
// Verkauft von bis bis, beide eingeschlossen: genau die Posten der
// Abrechnung dieses Zeitraums (von ist ein gültiges Datum).
bool VerkauftIn(const Artikel& a, Datum von, Datum bis);
// zDatum gesetzt und von bis bis, beide eingeschlossen.
bool AusgezahltIn(const Artikel& a, Datum von, Datum bis);
// eDatum gesetzt und von bis bis, beide eingeschlossen.
bool EingegangenIn(const Artikel& a, Datum von, Datum bis);

// Ein Datum, das der gregorianische Kalender hat: Monat 1 bis 12, Tag 1
// bis zur Länge des Monats, jedes Jahr, wie es steht.
bool KalenderDatum(Datum d);
// Die Liegezeit am Tag in Kalendertagen: tag − eDatum; keine, wenn eDatum
// nicht gesetzt ist oder einer der beiden Tage kein Kalenderdatum ist.
// Gemeint für einen Artikel im Laden (dann nie negativ).
std::optional<long> Liegetage(const Artikel& a, Datum tag);

// Was an einem Tag im Laden liegt und was der Laden schuldet.
struct Ladenstand {
  long imLaden = 0;
  long double imLadenWert = 0;  // Σ vPreis
  long offen = 0;
  long double offenBetrag = 0;  // Σ ePreis
  // Zählt den Artikel am Tag mit; true: er liegt im Laden.
  bool Hinzu(const Artikel& a, Datum tag);
};
