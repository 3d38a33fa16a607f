// Die Konten der Kunden an einem Stichtag: was im Laden liegt und was der
// Laden schuldet, je Kunde in der Folge von "Kunden.dat".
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

Fehlercode KontenAusfuhr(const Bestandsabzug& abzug, Datum stichtag, Tabellenziel& ziel) {
  static const std::vector<Artikel> kKeine;
  if (Fehlercode code = ziel.Kopf({"Kundennummer", "Name", "Vorname", "im Laden", "Wert im Laden", "offen",
                                   "offener Betrag", "letzter Verkauf", "letzte Auszahlung", "ältester Eingang"}))
    return code;
  std::vector<Tabellenzelle> zeile(10);
  for (std::size_t k = 0; k < abzug.kunden.size(); ++k) {
    Ladenstand stand;
    Datum verkauf, auszahlung, eingang;
    for (const Artikel& a : k < abzug.artikel.size() ? abzug.artikel[k] : kKeine) {
      if (stand.Hinzu(a, stichtag)) Fruehestes(eingang, a.eDatum());
      Spaetestes(verkauf, a.vDatum(), stichtag);
      Spaetestes(auszahlung, a.zDatum(), stichtag);
    }
    const Kunde& kunde = abzug.kunden[k];
    zeile[0] = Tabellenzelle::AusZahl(kunde.Kundennummer());
    zeile[1] = Tabellenzelle::AusCp437(kunde.Name());
    zeile[2] = Tabellenzelle::AusCp437(kunde.Vorname());
    zeile[3] = Tabellenzelle::AusZahl(stand.imLaden);
    zeile[4] = Tabellenzelle::AusBetrag(stand.imLadenWert);
    zeile[5] = Tabellenzelle::AusZahl(stand.offen);
    zeile[6] = Tabellenzelle::AusBetrag(stand.offenBetrag);
    zeile[7] = Tabellenzelle::AusDatum(verkauf);
    zeile[8] = Tabellenzelle::AusDatum(auszahlung);
    zeile[9] = Tabellenzelle::AusDatum(eingang);
    if (Fehlercode code = ziel.Zeile(zeile)) return code;
  }
  return kOk;
}
