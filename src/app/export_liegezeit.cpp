// Die Liegezeiten an einem Stichtag: jeder Artikel im Laden, die am
// längsten liegenden zuerst.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/export.h"
#include "regeln/artikelstand.h"

namespace {

// Eine Zeile vor dem Ordnen, knapp gehalten: bei 2000 × 999 Artikeln
// sind es zwei Millionen.
struct Liegend {
  std::int32_t tage;  // kUnbekannt: ohne Liegezeit
  std::int16_t kundennummer;
  std::int16_t nr;
  std::uint16_t kunde;
  std::uint16_t artikel;
};

constexpr std::int32_t kUnbekannt = std::numeric_limits<std::int32_t>::min();

// Die längste Liegezeit zuerst, die unbekannten zuletzt; dann nach
// Kundennummer und Nr (stabil: sonst in der Folge der Dateien).
bool Vor(const Liegend& a, const Liegend& b) {
  if (a.tage != b.tage) return a.tage > b.tage;
  if (a.kundennummer != b.kundennummer) return a.kundennummer < b.kundennummer;
  return a.nr < b.nr;
}

}  // namespace

Fehlercode LiegezeitAusfuhr(const Bestandsabzug& abzug, Datum stichtag, std::optional<long> ab,
                            Tabellenziel& ziel) {
  std::vector<Liegend> zeilen;
  for (std::size_t k = 0; k < abzug.kunden.size() && k < abzug.artikel.size(); ++k)
    for (std::size_t i = 0; i < abzug.artikel[k].size(); ++i) {
      const Artikel& a = abzug.artikel[k][i];
      if (!ImLaden(a, stichtag)) continue;
      const std::optional<long> tage = Liegetage(a, stichtag);
      if (tage && ab && *tage < *ab) continue;
      // Zwei Kalenderdaten mit 16-Bit-Jahren liegen keine 2^31 Tage
      // auseinander.
      zeilen.push_back({tage ? static_cast<std::int32_t>(*tage) : kUnbekannt, abzug.kunden[k].Kundennummer(),
                        a.Nr(), static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(i)});
    }
  std::stable_sort(zeilen.begin(), zeilen.end(), Vor);

  if (Fehlercode code =
          ziel.Kopf({"Kundennummer", "Name", "Nr", "Bezeichnung", "wo", "eDatum", "Tage", "ePreis", "vPreis"}))
    return code;
  std::vector<Tabellenzelle> zeile(9);
  for (const Liegend& z : zeilen) {
    const Kunde& kunde = abzug.kunden[z.kunde];
    const Artikel& a = abzug.artikel[z.kunde][z.artikel];
    zeile[0] = Tabellenzelle::AusZahl(z.kundennummer);
    zeile[1] = Tabellenzelle::AusCp437(kunde.Name());
    zeile[2] = Tabellenzelle::AusZahl(z.nr);
    zeile[3] = Tabellenzelle::AusCp437(a.Bezeichnung());
    zeile[4] = Tabellenzelle::AusCp437(a.wo());
    zeile[5] = Tabellenzelle::AusDatum(a.eDatum());
    zeile[6] = z.tage == kUnbekannt ? Tabellenzelle{} : Tabellenzelle::AusZahl(z.tage);
    zeile[7] = Tabellenzelle::AusBetrag(a.ePreis());
    zeile[8] = Tabellenzelle::AusBetrag(a.vPreis());
    if (Fehlercode code = ziel.Zeile(zeile)) return code;
  }
  return kOk;
}
