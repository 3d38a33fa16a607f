// Alle Artikel aller Kunden.
#include "app/export.h"

Fehlercode ArtikelAusfuhr(const Bestandsabzug& abzug, Tabellenziel& ziel) {
  if (Fehlercode code =
          ziel.Kopf({"Kundennummer", "Nr", "Bezeichnung", "wo", "eDatum", "ePreis", "vDatum", "vPreis", "zDatum"}))
    return code;
  std::vector<Zelle> zeile(9);
  for (std::size_t k = 0; k < abzug.kunden.size() && k < abzug.artikel.size(); ++k) {
    const Zelle kundennummer = Zelle::AusZahl(abzug.kunden[k].Kundennummer());
    for (const Artikel& a : abzug.artikel[k]) {
      zeile[0] = kundennummer;
      zeile[1] = Zelle::AusZahl(a.Nr());
      zeile[2] = Zelle::AusCp437(a.Bezeichnung());
      zeile[3] = Zelle::AusCp437(a.wo());
      zeile[4] = Zelle::AusDatum(a.eDatum());
      zeile[5] = Zelle::AusBetrag(a.ePreis());
      zeile[6] = Zelle::AusDatum(a.vDatum());
      zeile[7] = Zelle::AusBetrag(a.vPreis());
      zeile[8] = Zelle::AusDatum(a.zDatum());
      if (Fehlercode code = ziel.Zeile(zeile)) return code;
    }
  }
  return kOk;
}
