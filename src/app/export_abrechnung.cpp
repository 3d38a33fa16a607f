// Die Zeilen der Abrechnung eines Zeitraums: dieselbe Auswahl und Folge
// wie der Bildschirm, doch jede Datei nur einmal gelesen.
#include "app/export.h"
#include "regeln/abrechnungsauswahl.h"

Fehlercode AbrechnungAusfuhr(const Bestandsabzug& abzug, Datum von, Datum bis, Tabellenziel& ziel) {
  if (Fehlercode code = ziel.Kopf({"Verkaufsdatum", "Kundennummer", "Nr", "Bezeichnung", "ePreis", "vPreis"}))
    return code;
  std::vector<Tabellenzelle> zeile(6);
  for (const Abrechnungsposten& p : AbrechnungsFolge(abzug.artikel, Abrechnungszeitraum(von, bis))) {
    const Artikel& a = abzug.artikel[p.kunde][p.artikel];
    zeile[0] = Tabellenzelle::AusDatum(a.vDatum());
    zeile[1] = Tabellenzelle::AusZahl(abzug.kunden[p.kunde].Kundennummer());
    zeile[2] = Tabellenzelle::AusZahl(a.Nr());
    zeile[3] = Tabellenzelle::AusCp437(a.Bezeichnung());
    zeile[4] = Tabellenzelle::AusBetrag(a.ePreis());
    zeile[5] = Tabellenzelle::AusBetrag(a.vPreis());
    if (Fehlercode code = ziel.Zeile(zeile)) return code;
  }
  return kOk;
}
