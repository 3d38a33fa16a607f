// Sätze für Tests, Fuzz-Ziele und Korpora bauen: Texte als UTF-8 der
// Quelle, gespeichert als CP437.
#include "support/saetze.h"

#include "plattform/cp437.h"

// The casts narrow without a check: a tag of 300 would become 44.
Datum D(int tag, int monat, int jahr) {
  return Datum{static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(monat),
               static_cast<std::int16_t>(jahr)};
}

Kunde KundeMit(int nummer, std::string_view vorname, std::string_view name) {
  Kunde k;
  k.SetzeVorname(CP437(vorname));
  k.SetzeName(CP437(name));
  k.SetzeKundennummer(static_cast<std::int16_t>(nummer));
  // Number 7 gets "7.dat", the pairing that InvariantenPruefen demands of new customers.
  k.SetzeArtikeldatei(CP437(std::to_string(nummer) + ".dat"));
  return k;
}

std::vector<Kunde> NummerierteKunden(const std::vector<int>& nummern) {
  std::vector<Kunde> k;
  for (int n : nummern) {
    k.push_back(KundeMit(n, 'V' + std::to_string(n), 'N' + std::to_string(n)));
    // One byte holds just the low eight bits, so 300 leaves 44 here. Numbers that differ by 256
    // share the same mark.
    k.back().bytes[400] = static_cast<std::uint8_t>(n);
  }
  return k;
}

// Both texts are converted to CP437 here, so callers pass UTF-8 and must not convert beforehand.
Artikel ArtikelMit(int nr, std::string_view bezeichnung, long double ePreis, long double vPreis,
                   Datum eDatum, Datum vDatum, Datum zDatum, std::string_view wo) {
  Artikel a;
  a.SetzeBezeichnung(CP437(bezeichnung));
  a.SetzeNr(static_cast<std::int16_t>(nr));
  a.SetzeePreis(ePreis);
  a.SetzevPreis(vPreis);
  a.SetzeeDatum(eDatum);
  a.SetzevDatum(vDatum);
  a.SetzezDatum(zDatum);
  a.Setzewo(CP437(wo));
  return a;
}

// The records follow each other without header or separator, so the size is the count times the
// record size, as StrengLadbar expects. An empty list gives an empty string.
std::string KundenBytes(const std::vector<Kunde>& kunden) {
  std::string s;
  for (const auto& k : kunden) s.append(reinterpret_cast<const char*>(k.bytes.data()), k.bytes.size());
  return s;
}

std::string ArtikelBytes(const std::vector<Artikel>& artikel) {
  std::string s;
  for (const auto& a : artikel) s.append(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size());
  return s;
}
