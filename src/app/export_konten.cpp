// Die Konten der Kunden an einem Stichtag als CSV: was im Laden liegt und
// was der Laden schuldet, je Kunde in der Folge von "Kunden.dat".
#include "app/csv.h"
#include "app/export.h"
#include "regeln/artikelstand.h"
#include "regeln/datum.h"

namespace {

// Das Datum, das d am Stichtag ersetzt, wenn d gesetzt ist und zwischen
// bisher und dem Stichtag liegt (bei gleicher Tageszahl bleibt das erste).
void Spaetestes(Datum& bisher, Datum d, Datum stichtag) {
  if (!d.Gesetzt() || Tageszahl(d) > Tageszahl(stichtag)) return;
  if (!bisher.Gesetzt() || Tageszahl(d) > Tageszahl(bisher)) bisher = d;
}

void Fruehestes(Datum& bisher, Datum d) {
  if (d.Gesetzt() && (!bisher.Gesetzt() || Tageszahl(d) < Tageszahl(bisher))) bisher = d;
}

}  // namespace

std::string KontenCsv(const Bestandsabzug& abzug, Datum stichtag) {
  static const std::vector<Artikel> kKeine;
  CsvDatei csv;
  csv.Zeile({"Kundennummer", "Name", "Vorname", "im Laden", "Wert im Laden", "offen", "offener Betrag",
             "letzter Verkauf", "letzte Auszahlung", "ältester Eingang"});
  for (std::size_t k = 0; k < abzug.kunden.size(); ++k) {
    long imLaden = 0, offen = 0;
    long double wert = 0, betrag = 0;
    Datum verkauf, auszahlung, eingang;
    for (const Artikel& a : k < abzug.artikel.size() ? abzug.artikel[k] : kKeine) {
      if (ImLaden(a, stichtag)) {
        ++imLaden;
        wert += a.vPreis();
        Fruehestes(eingang, a.eDatum());
      }
      if (Offen(a, stichtag)) {
        ++offen;
        betrag += a.ePreis();
      }
      Spaetestes(verkauf, a.vDatum(), stichtag);
      Spaetestes(auszahlung, a.zDatum(), stichtag);
    }
    const Kunde& kunde = abzug.kunden[k];
    csv.Zeile({CsvZahl(kunde.Kundennummer()), CsvText(kunde.Name()), CsvText(kunde.Vorname()), CsvZahl(imLaden),
               CsvBetrag(wert), CsvZahl(offen), CsvBetrag(betrag), CsvDatum(verkauf), CsvDatum(auszahlung),
               CsvDatum(eingang)});
  }
  return csv.Nehmen();
}
