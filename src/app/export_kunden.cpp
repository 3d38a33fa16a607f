// Die Kunden.
#include "app/export.h"

// Writes the heading and then one row per customer in stored order; without customers the heading
// stands alone.
Fehlercode KundenAusfuhr(const Bestandsabzug& abzug, Tabellenziel& ziel) {
  if (Fehlercode code = ziel.Kopf({"Kundennummer", "Name", "Vorname", "Straße", "PLZ und Ort", "Telefon"}))
    return code;
  // One row is reused throughout; all six cells are overwritten before each Zeile, in heading
  // order.
  std::vector<Tabellenzelle> zeile(6);
  for (const Kunde& k : abzug.kunden) {
    zeile[0] = Tabellenzelle::AusZahl(k.Kundennummer());
    zeile[1] = Tabellenzelle::AusCp437(k.Name());
    zeile[2] = Tabellenzelle::AusCp437(k.Vorname());
    zeile[3] = Tabellenzelle::AusCp437(k.Strasse());
    zeile[4] = Tabellenzelle::AusCp437(k.PlzOrt());
    zeile[5] = Tabellenzelle::AusCp437(k.Telefon());
    if (Fehlercode code = ziel.Zeile(zeile)) return code;
  }
  return kOk;
}
