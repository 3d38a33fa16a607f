// Alle Artikel aller Kunden.
#include "app/export.h"

// Writes one row per article, customer by customer, and returns the target's first error at once,
// leaving the remaining rows unwritten.
Fehlercode ArtikelAusfuhr(const Bestandsabzug& abzug, Tabellenziel& ziel) {
  if (Fehlercode code =
          ziel.Kopf({"Kundennummer", "Nr", "Bezeichnung", "wo", "eDatum", "ePreis", "vDatum", "vPreis", "zDatum"}))
    return code;
  std::vector<Tabellenzelle> zeile(9);
  // Customers and article lists belong together by index. The second bound ends the loop at the
  // shorter list: with five customers and three lists, only the first three customers give rows.
  for (std::size_t k = 0; k < abzug.kunden.size() && k < abzug.artikel.size(); ++k) {
    const Tabellenzelle kundennummer = Tabellenzelle::AusZahl(abzug.kunden[k].Kundennummer());
    for (const Artikel& a : abzug.artikel[k]) {
      zeile[0] = kundennummer;
      zeile[1] = Tabellenzelle::AusZahl(a.Nr());
      zeile[2] = Tabellenzelle::AusCp437(a.Bezeichnung());
      zeile[3] = Tabellenzelle::AusCp437(a.wo());
      zeile[4] = Tabellenzelle::AusDatum(a.eDatum());
      zeile[5] = Tabellenzelle::AusBetrag(a.ePreis());
      zeile[6] = Tabellenzelle::AusDatum(a.vDatum());
      zeile[7] = Tabellenzelle::AusBetrag(a.vPreis());
      zeile[8] = Tabellenzelle::AusDatum(a.zDatum());
      if (Fehlercode code = ziel.Zeile(zeile)) return code;
    }
  }
  return kOk;
}
