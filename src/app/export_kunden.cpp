// Die Kunden als CSV.
#include "app/csv.h"
#include "app/export.h"

// Writes the header first and then one line per customer, so an empty Bestandsabzug still yields
// the header line.
std::string KundenCsv(const Bestandsabzug& abzug) {
  CsvDatei csv;
  csv.Zeile({"Kundennummer", "Name", "Vorname", "Straße", "PLZ und Ort", "Telefon"});
  for (const Kunde& k : abzug.kunden)
    csv.Zeile({CsvZahl(k.Kundennummer()), CsvText(k.Name()), CsvText(k.Vorname()), CsvText(k.Strasse()),
               CsvText(k.PlzOrt()), CsvText(k.Telefon())});
  return csv.Nehmen();
}
