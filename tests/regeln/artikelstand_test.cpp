// Der Stand eines Artikels an einem Tag als Tabelle: Grenzen am Tag selbst,
// nicht gesetzte Daten und Daten, die kein Kalender kennt.
#include "regeln/artikelstand.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/saetze.h"

namespace {

// Checks from date tables whether an article is in the shop, sold but still unpaid, and how many
// days it has been lying there, all for one given day, and whether its dates fall into a period.
// Two measures of time meet here: the order of dates follows a plain day number that also accepts
// impossible dates, while days lying need real calendar dates at both ends. This constant is the
// expected result when such a date is missing.
constexpr std::optional<long> kUnbekannt = std::nullopt;

}  // namespace

TEST(Artikelstand, AmTag) {
  // The day stays fixed and only the article's dates move around it. Its day number within the
  // year is 15 + 3 × 32 = 111, so a sale on "32.2." with 32 + 2 × 32 = 96 counts as earlier.
  const Datum tag = D(15, 3, 2026);
  struct Fall {
    const char* name;
    Datum e, v, z;
    bool imLaden, offen;
    // Unknown differs from 0 (received that day) and from -1 (received the day after). A sale or
    // payout does not stop the count: from 1.3. to 15.3. it stays 14.
    std::optional<long> liegetage;
  } faelle[] = {
      {"am Tag eingegangen", D(15, 3, 2026), {}, {}, true, false, 0},
      {"am Tag danach eingegangen", D(16, 3, 2026), {}, {}, false, false, -1},
      {"ohne eDatum", {}, {}, {}, true, false, kUnbekannt},
      {"Tag 0 im eDatum ist nicht gesetzt", D(0, 4, 2026), {}, {}, true, false, kUnbekannt},
      {"über ein Schaltjahr", D(15, 3, 2024), {}, {}, true, false, 730},
      {"über den 29.2.", D(28, 2, 2024), {}, {}, true, false, 746},
      {"Jahr 1900 ist kein Schaltjahr", D(28, 2, 1900), {}, {}, true, false, 46036},
      {"am Tag verkauft", D(1, 3, 2026), D(15, 3, 2026), {}, false, true, 14},
      {"am Tag danach verkauft", D(1, 3, 2026), D(16, 3, 2026), {}, true, false, 14},
      {"am Tag ausgezahlt", D(1, 3, 2026), D(2, 3, 2026), D(15, 3, 2026), false, false, 14},
      {"am Tag danach ausgezahlt", D(1, 3, 2026), D(2, 3, 2026), D(16, 3, 2026), false, true, 14},
      {"ausgezahlt ohne Verkauf", D(1, 3, 2026), {}, D(2, 3, 2026), true, false, 14},
      {"Tag 0 im vDatum ist nicht gesetzt", D(1, 3, 2026), D(0, 3, 2026), {}, true, false, 14},
      // 30.2. hat die Tageszahl 30 + 2 × 32, kleiner als die des 1.3.:
      // zählt als vor dem Tag, doch ohne Liegezeit.
      {"30.2. als eDatum", D(30, 2, 2026), {}, {}, true, false, kUnbekannt},
      {"Tag 32 im Februar liegt vor dem 1.3.", D(1, 3, 2026), D(32, 2, 2026), {}, false, true, 14},
      {"Monat 13 des Vorjahrs liegt vor dem Januar", D(5, 13, 2025), {}, {}, true, false, kUnbekannt},
      {"Monat 0 liegt vor dem Januar", D(5, 0, 2026), {}, {}, true, false, kUnbekannt},
      {"Monat 13 im vDatum liegt nach dem Tag", D(1, 3, 2026), D(1, 13, 2026), {}, true, false, 14},
      {"Jahr 0 ist ein Jahr", D(1, 3, 0), {}, {}, true, false, 739995},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Artikel a = ArtikelMit(1, "x", 1, 2, f.e, f.v, f.z);
    EXPECT_EQ(ImLaden(a, tag), f.imLaden);
    EXPECT_EQ(Offen(a, tag), f.offen);
    EXPECT_EQ(Liegetage(a, tag), f.liegetage);
  }
}

// The reference day must be a real date too: 29.2.2026 gives no result, while 29.2.2028 gives 730
// days to 1.2.2028 plus 28.
TEST(Artikelstand, LiegetageOhneKalendertag) {
  const Artikel a = ArtikelMit(1, "x", 0, 0, D(1, 2, 2026));
  EXPECT_EQ(Liegetage(a, D(29, 2, 2026)), kUnbekannt);
  EXPECT_EQ(Liegetage(a, D(29, 2, 2028)), 758);
  EXPECT_EQ(Liegetage(a, D(1, 2, 2026)), 0);
  EXPECT_FALSE(KalenderDatum(D(31, 4, 2026)));
  EXPECT_TRUE(KalenderDatum(D(29, 2, 2000)));
  EXPECT_FALSE(KalenderDatum(D(29, 2, 2100)));
  EXPECT_TRUE(KalenderDatum(D(31, 12, -5)));
}

TEST(Artikelstand, InEinemZeitraum) {
  // Both ends belong to the period. Within 2026 it spans the day numbers 79 (15 + 2 × 32) to 111,
  // so 30.2. with 94 lies inside.
  const Datum von = D(15, 2, 2026), bis = D(15, 3, 2026);
  struct Fall {
    const char* name;
    Datum d;
    bool drin;
  } faelle[] = {
      {"der erste Tag", D(15, 2, 2026), true},
      {"der letzte Tag", D(15, 3, 2026), true},
      {"der Tag davor", D(14, 2, 2026), false},
      {"der Tag danach", D(16, 3, 2026), false},
      {"nicht gesetzt", {}, false},
      // Tag 0 hätte eine Tageszahl im Zeitraum.
      {"Tag 0 im März", D(0, 3, 2026), false},
      {"30.2. liegt zwischen 28.2. und 1.3.", D(30, 2, 2026), true},
      {"Monat 13 des Vorjahrs liegt vor dem Januar", D(20, 13, 2025), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Dasselbe Datum als Verkaufs-, Auszahlungs- und Eingangsdatum.
    EXPECT_EQ(VerkauftIn(ArtikelMit(1, "", 0, 0, {}, f.d), von, bis), f.drin);
    // The sale on 1.1. lies outside the period, so a match can only come from the payout date.
    EXPECT_EQ(AusgezahltIn(ArtikelMit(1, "", 0, 0, {}, D(1, 1, 2026), f.d), von, bis), f.drin);
    EXPECT_EQ(EingegangenIn(ArtikelMit(1, "", 0, 0, f.d), von, bis), f.drin);
  }
  // Ein ausgezahlter Artikel gehört in den Zeitraum seines Verkaufs, wie
  // in der Abrechnung; die Auszahlung in den ihren.
  const Artikel a = ArtikelMit(1, "", 0, 0, D(1, 1, 2026), D(10, 3, 2026), D(16, 3, 2026));
  // Sold on 10.3. (106) and paid out on 16.3. (112): only the sale stays within the upper end of
  // 111.
  EXPECT_TRUE(VerkauftIn(a, von, bis));
  EXPECT_FALSE(AusgezahltIn(a, von, bis));
}
