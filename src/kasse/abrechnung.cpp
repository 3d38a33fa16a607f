// Die Abrechnung: Zeitraum eingeben, Drucker bereit machen, dann je
// Verkaufstag ein Durchlauf über alle Artikeldateien, der die Artikel
// dieses Tages schreibt und den nächsten Verkaufstag findet.
#include "kasse/abrechnung.h"

#include "kasse/abrechnungsdruck.h"
#include "plattform/cp437.h"
#include "plattform/tastatur.h"
#include "ui/felder.h"
#include "ui/programm.h"
#include "plattform/notausgang.h"
#include "regeln/abrechnungsauswahl.h"
#include "ui/rahmen.h"

namespace {

// Ab so vielen Ladevorgängen wird der ganze Bestand neu geladen, statt nur
// die Artikel freizugeben.
constexpr long kLadegrenze = 70;

// Ein Datumsfeld, bis ein gültiges Datum eingegeben ist.
void DatumAbfragen(Programm& p, int zeile, Datum& datum) {
  datum.Tag = 0;
  do {
    Farben(p.konsole, 15, 6);
    Leerzellen(p.konsole, 8, zeile, 10);
    DatumFeld(p.konsole, p.tastatur, 8, zeile, datum);
  } while (datum.Tag == 0);
}

// Der Zeitraum; false, wenn der Bediener zum Hauptmenü zurück will.
bool ZeitraumAbfragen(Programm& p, Datum& von, Datum& bis) {
  Konsole& k = p.konsole;
  for (;;) {
    Bildschirmrahmen(p, CP437("Abrechnung"));
    TextAn(k, 1, 6, " von:");
    TextAn(k, 1, 8, " bis:");
    Eingabekasten(k, 8, 6, 10);
    Eingabekasten(k, 8, 8, 10);
    DatumAbfragen(p, 6, von);
    DatumAbfragen(p, 8, bis);
    if (ZeitraumGueltig(von, bis)) return true;
    Farben(k, 15, 1);
    TextAn(k, 1, 12, "Der angegebene Zeitraum ist ungültig.");
    TextAn(k, 1, 13, "Wollen Sie einen neuen eingeben, oder zum Hauptmenü zurück?");
    if (JaNeinAuswahl(p, 15, CP437("neuer Versuch"), CP437("zum Hauptmenü"), 30) == 2)
      return false;
  }
}

// Nach den Durchläufen: Kunden neu, die Artikel des gewählten Kunden.
void BestandWiederherstellen(Bestand& b) {
  b.DatenNeuLaden();
  if (b.AktuellerKunde != 0) b.ArtikelLaden(b.KundeIn(b.AktuellerKunde).Artikeldatei());
}

// Die Durchläufe; false, wenn eine Zeile nicht geschrieben werden konnte.
bool Durchlaeufe(Programm& p, Datum von, Datum bis, Abrechnungssummen& summen, Abrechnungslauf& lauf) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  const Cp437Text sortiert = CP437("Artikel sortiert: ");
  const Abrechnungszeitraum zeitraum(von, bis);
  long sortierzaehler = 0;
  // Zählt über alle Durchläufe weiter; nur hier gesetzt.
  long ladezaehler = 1;
  long double stichtag = zeitraum.Anfang();
  while (zeitraum.Enthaelt(stichtag)) {
    ++lauf.durchlaeufe;
    Durchlauf durchlauf(stichtag);
    for (int platz = 1; b.KundeIn(platz).Kundennummer() != 0; ++platz) {
      // Ein Signal endet zwischen zwei Kunden, ohne halbe "rechen.dat".
      if (SignalAnstehend()) {
        AbrechnungVerwerfen(p);
        SignalAusfuehren();
      }
      if (++ladezaehler > kLadegrenze) {
        b.DatenNeuLaden();
        ++lauf.neuLaden;
        ladezaehler = 0;
      } else {
        b.ArtikelFreigeben();
      }
      // Nach DatenNeuLaden steht derselbe Kunde auf demselben Platz.
      const Kunde& kunde = b.KundeIn(platz);
      b.ArtikelLaden(kunde.Artikeldatei());
      for (int a = 1;; ++a) {
        const Artikel& artikel = b.ArtikelIn(a);
        if (artikel.Nr() == 0) break;
        if (!durchlauf.Listet(artikel)) continue;
        summen.Hinzu(artikel);
        if (!AbrechnungZeile(p, kunde.Kundennummer(), artikel)) return false;
        ++sortierzaehler;
        ++lauf.zeilen;
        k.CursorSetzen(1, 11);
        k.TextAusgeben(sortiert);
        k.ZahlAusgeben(sortierzaehler, 0);
        k.ZeilenEnde();
      }
    }
    stichtag = durchlauf.NaechsterStichtag();
  }
  return true;
}

}  // namespace

bool AbrechnungErrechnen(Programm& p, Datum von, Datum bis, Abrechnungslauf* lauf) {
  Abrechnungslauf eigener;
  Abrechnungslauf& l = lauf != nullptr ? *lauf : eigener;
  Bildschirmrahmen(p, CP437("Abrechnung drucken"));
  TextAn(p.konsole, 1, 10, "Die Abrechnung wird errechnet");
  p.konsole.ZeilenEnde();
  Abrechnungssummen summen;
  const bool geschrieben = AbrechnungKopf(p, von, bis) && Durchlaeufe(p, von, bis, summen, l);
  BestandWiederherstellen(p.bestand);
  if (geschrieben && AbrechnungFuss(p, summen)) return true;
  AbrechnungVerwerfen(p);
  return false;
}

void Abrechnung(Programm& p) {
  Datum von, bis;
  if (!ZeitraumAbfragen(p, von, bis)) return;

  Bildschirmrahmen(p, CP437("Abrechnung drucken"));
  Farben(p.konsole, 15, 1);
  p.tastatur.TastenpufferLeeren();
  TextAn(p.konsole, 1, 10, "Schalten Sie nun ihren Drucker ein!");
  TextAn(p.konsole, 1, 11, "Wenn dieser bereit ist, drücken Sie eine Taste.");
  TextAn(p.konsole, 1, 12, "Oder drücken Sie Esc, wenn sie nun doch nicht drucken wollen.");
  if (p.tastatur.TasteAbwarten() == taste::Esc) return;

  if (AbrechnungErrechnen(p, von, bis) && AbrechnungDrucken(p)) return;
  // Die Versuche sind aufgebraucht: keine Datei ist verändert, der Bestand
  // wiederhergestellt, "rechen.dat" gelöscht.
  Konsole& k = p.konsole;
  Farben(k, 15, 1);
  p.tastatur.TastenpufferLeeren();
  TextAn(k, 1, 16, "Die Abrechnung konnte nicht gedruckt werden.");
  TextAn(k, 1, 17, "Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.");
  p.tastatur.TasteAbwarten();
}
