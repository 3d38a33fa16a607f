// Alle Artikel aller Kunden als CSV.
#include "app/csv.h"
#include "app/export.h"

// Walks customers and article lists by the same index, so abzug.artikel[k] must belong to
// abzug.kunden[k].
std::string ArtikelCsv(const Bestandsabzug& abzug) {
  CsvDatei csv;
  csv.Zeile({"Kundennummer", "Nr", "Bezeichnung", "wo", "eDatum", "ePreis", "vDatum", "vPreis", "zDatum"});
  // Stops at the end of the shorter vector; a customer with an empty list yields no line.
  for (std::size_t k = 0; k < abzug.kunden.size() && k < abzug.artikel.size(); ++k) {
    const std::string kundennummer = CsvZahl(abzug.kunden[k].Kundennummer());
    for (const Artikel& a : abzug.artikel[k])
      csv.Zeile({kundennummer, CsvZahl(a.Nr()), CsvText(a.Bezeichnung()), CsvText(a.wo()),
                 CsvDatum(a.eDatum()), CsvBetrag(a.ePreis()), CsvDatum(a.vDatum()), CsvBetrag(a.vPreis()),
                 CsvDatum(a.zDatum())});
  }
  return csv.Nehmen();
}
