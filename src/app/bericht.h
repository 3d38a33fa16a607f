// Die Übersicht eines Zeitraums (bestand bericht): ihre Zahlen aus einem
// gelesenen Bestand nach den Regeln des Artikelstands und der Auswahl der
// Abrechnung, und die Seite als eine HTML-Datei.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "regeln/abrechnungsauswahl.h"
#include "regeln/artikelstand.h"
#include "store/bestandsabzug.h"
#include "store/datensatz.h"

// Die Abschnitte des Umsatzbilds: bis 31 Tage je Tag, bis 92 Tage je
// Kalenderwoche (Montag bis Sonntag), sonst je Monat.
enum class Raster { Tag, Woche, Monat };
Raster RasterFuer(Datum von, Datum bis);

// Ein Balken: sein Abschnitt (erster und letzter Tag), die Zahl der
// Artikel und eine oder zwei Summen.
struct Balken {
  Datum erster, letzter;
  long zahl = 0;
  long double betrag = 0;  // Einnahmen, ausgezahlter Betrag, Wert im Laden
  long double zweiter = 0;  // Gewinn (nur im Umsatzbild)
};

struct Kundenumsatz {
  std::size_t kunde = 0;  // Index im Abzug
  std::int16_t kundennummer = 0;
  Abrechnungssummen summen;
};

// Die Stufen der Liegezeit am Ende des Zeitraums: 0–30, 31–90, 91–180,
// 181–365, über 365 Tage, unbekannt.
inline constexpr std::size_t kLiegestufen = 6;

struct Berichtszahlen {
  Datum von, bis;
  Abrechnungssummen verkauft;  // genau die Summen der Abrechnung
  long ausgezahlt = 0;
  long double ausgezahltBetrag = 0;  // Σ ePreis
  long eingegangen = 0;
  Ladenstand amEnde;  // im Laden und geschuldet am letzten Tag
  Raster raster = Raster::Monat;
  std::vector<Balken> umsatz;  // Einnahmen und Gewinn je Abschnitt
  // Verkäufe und Auszahlungen mit einem Datum in Monat 0 oder ab 13: sie
  // gehören in den Zeitraum, aber in keinen Balken.
  Balken umsatzOhne;
  std::vector<Balken> auszahlungen;  // je Monat
  Balken auszahlungenOhne;
  Balken liegezeit[kLiegestufen];  // Zahl und Σ vPreis je Stufe
  std::vector<Kundenumsatz> beste;  // höchstens zehn
};

// Die Zahlen des Zeitraums; von und bis sind Kalenderdaten, von ≤ bis.
Berichtszahlen BerichtErrechnen(const Bestandsabzug& abzug, Datum von, Datum bis);
// Die Seite: eine HTML-Datei mit eingebettetem CSS und SVG, ohne Skript
// und ohne etwas von außen, für A4 hochkant zum Drucken.
std::string BerichtHtml(const Bestandsabzug& abzug, const Berichtszahlen& z);
