// Die Zellen der Ausfuhren: Typ, Wert und Text der CSV aus einem Feld.
#include "app/tabelle.h"

#include "app/csv.h"
#include "regeln/artikelstand.h"

// Builds typed cells from values, each carrying its CSV text. Amounts and dates start as text
// cells and gain their type only when the value can be represented; otherwise the text remains.
Tabellenzelle Tabellenzelle::AusText(std::string utf8) {
  Tabellenzelle z;
  z.art = Art::Text;
  z.text = std::move(utf8);
  return z;
}

Tabellenzelle Tabellenzelle::AusCp437(const Cp437Text& cp437) { return AusText(CsvText(cp437)); }

Tabellenzelle Tabellenzelle::AusZahl(long long n) {
  Tabellenzelle z;
  z.art = Art::Zahl;
  z.text = CsvZahl(n);
  z.wert = n;
  return z;
}

Tabellenzelle Tabellenzelle::AusBetrag(long double x) {
  Tabellenzelle z = AusText(CsvBetrag(x));
  // Der Wert aus dem Text, damit er genau der gezeigte ist: [-]Ziffern,Ziffern.
  std::string_view t = z.text;
  const bool negativ = !t.empty() && t[0] == '-';
  if (negativ) t.remove_prefix(1);
  const std::size_t komma = t.find(',');
  // At most 16 digits before the comma plus two after it fit into 64 bits. "-1234,50" loses its
  // sign, has komma 4 and size 7, and yields -123450.
  if (komma == std::string_view::npos || komma == 0 || komma > 16 || t.size() != komma + 3) return z;
  std::int64_t pfennige = 0;
  for (char c : t) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return z;
    pfennige = pfennige * 10 + (c - '0');
  }
  z.art = Art::Betrag;
  z.wert = negativ ? -pfennige : pfennige;
  return z;
}

bool EchtesDatum(::Datum d) { return d.Jahr >= 1900 && d.Jahr <= 9999 && KalenderDatum(d); }

Tabellenzelle Tabellenzelle::AusDatum(::Datum d) {
  if (!d.Gesetzt()) return Tabellenzelle{};
  Tabellenzelle z = AusText(CsvDatum(d));
  // A date such as 30.2. keeps Art::Text, so no later step computes with it.
  if (EchtesDatum(d)) {
    z.art = Art::Datum;
    z.datum = d;
  }
  return z;
}
