// Die Auswahl der Abrechnung: die Folge aus einmal gelesenen Artikeln als
// Tabelle (Bildschirm und Ausfuhr gegeneinander: kasse/abrechnung_ausfuhr_test).
#include "regeln/abrechnungsauswahl.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/saetze.h"

namespace {

using Nummern = std::vector<std::pair<std::size_t, std::size_t>>;

Nummern Folge(const std::vector<std::vector<Artikel>>& artikel, Datum von, Datum bis) {
  Nummern n;
  for (const Abrechnungsposten& p : AbrechnungsFolge(artikel, Abrechnungszeitraum(von, bis)))
    n.emplace_back(p.kunde, p.artikel);
  return n;
}

}  // namespace

TEST(Abrechnungsauswahl, FolgeNachTagDannKundeDannDatei) {
  // Der Kunde an zweiter Stelle verkaufte am 2., die anderen am 5.; der
  // 33.1. ist als Tageszahl der 1.2. und steht mit ihm an einem Tag.
  const std::vector<std::vector<Artikel>> artikel = {
      {ArtikelMit(4, "", 0, 0, {}, D(5, 7, 2026)), ArtikelMit(9), ArtikelMit(2, "", 0, 0, {}, D(5, 7, 2026)),
       ArtikelMit(5, "", 0, 0, {}, D(11, 7, 2026)), ArtikelMit(7, "", 0, 0, {}, D(1, 2, 2026))},
      {ArtikelMit(1, "", 0, 0, {}, D(2, 7, 2026)), ArtikelMit(3, "", 0, 0, {}, D(30, 6, 2026)),
       ArtikelMit(6, "", 0, 0, {}, D(0, 7, 2026))},
      {ArtikelMit(1, "", 0, 0, {}, D(5, 7, 2026)), ArtikelMit(2, "", 0, 0, {}, D(33, 1, 2026))},
  };
  struct Fall {
    const char* name;
    Datum von, bis;
    Nummern soll;
  } faelle[] = {
      {"Juli bis zum 10.", D(1, 7, 2026), D(10, 7, 2026), {{1, 0}, {0, 0}, {0, 2}, {2, 0}}},
      {"ein Tag", D(5, 7, 2026), D(5, 7, 2026), {{0, 0}, {0, 2}, {2, 0}}},
      {"Bis ist eingeschlossen, der Tag danach nicht", D(30, 6, 2026), D(2, 7, 2026), {{1, 1}, {1, 0}}},
      {"gleiche Tageszahl", D(1, 2, 2026), D(1, 2, 2026), {{0, 4}, {2, 1}}},
      {"nichts im Zeitraum", D(1, 1, 2025), D(31, 12, 2025), {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Folge(artikel, f.von, f.bis), f.soll);
  }
}
