// Die Zeilen der Abrechnung eines Zeitraums als CSV: dieselbe Auswahl und
// Folge wie der Bildschirm, doch jede Datei nur einmal gelesen.
#include "app/csv.h"
#include "app/export.h"
#include "regeln/abrechnungsauswahl.h"

std::string AbrechnungCsv(const Bestandsabzug& abzug, Datum von, Datum bis) {
  CsvDatei csv;
  csv.Zeile({"Verkaufsdatum", "Kundennummer", "Nr", "Bezeichnung", "ePreis", "vPreis"});
  for (const Abrechnungsposten& p : AbrechnungsFolge(abzug.artikel, Abrechnungszeitraum(von, bis))) {
    const Artikel& a = abzug.artikel[p.kunde][p.artikel];
    csv.Zeile({CsvDatum(a.vDatum()), CsvZahl(abzug.kunden[p.kunde].Kundennummer()), CsvZahl(a.Nr()),
               CsvText(a.Bezeichnung()), CsvBetrag(a.ePreis()), CsvBetrag(a.vPreis())});
  }
  return csv.Nehmen();
}
