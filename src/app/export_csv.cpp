// Die Ausfuhren als CSV-Text im Speicher (für Tests und Messungen).
#include "app/csv.h"
#include "app/export.h"

namespace {

template <class Ausfuhr>
std::string AlsCsv(Ausfuhr ausfuhr) {
  TextSenke senke;
  CsvZiel csv(senke);
  // Eine TextSenke scheitert nie.
  if (ausfuhr(csv) == kOk) (void)csv.Abschliessen();
  return std::move(senke.text);
}

}  // namespace

std::string KundenCsv(const Bestandsabzug& abzug) {
  return AlsCsv([&](Tabellenziel& z) { return KundenAusfuhr(abzug, z); });
}
std::string ArtikelCsv(const Bestandsabzug& abzug) {
  return AlsCsv([&](Tabellenziel& z) { return ArtikelAusfuhr(abzug, z); });
}
std::string AbrechnungCsv(const Bestandsabzug& abzug, Datum von, Datum bis) {
  return AlsCsv([&](Tabellenziel& z) { return AbrechnungAusfuhr(abzug, von, bis, z); });
}
