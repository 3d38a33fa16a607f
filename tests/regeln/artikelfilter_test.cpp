// Der Filter der Artikellisten: welche Tabellentypen einen Artikel zeigen.
#include "regeln/artikelfilter.h"

#include <gtest/gtest.h>

#include <string>

#include "support/saetze.h"

// Probes one article per case with each table type and joins the accepted letters into one string,
// so a single comparison shows wrongly hidden and wrongly shown types alike.
TEST(ArtikelPasst, NachDenTagBytes) {
  struct Fall {
    const char* name;
    Datum v, z;
    const char* passt;  // die Tabellentypen, die den Artikel zeigen
  } faelle[] = {
      {"unverkauft", {}, {}, "au"},
      {"verkauft", D(1, 1, 2026), {}, "avn"},
      {"verkauft und ausgezahlt", D(1, 1, 2026), D(2, 1, 2026), "avz"},
      {"ausgezahlt ohne Verkauf", {}, D(2, 1, 2026), "au"},
      {"Tag 0 mit Monat und Jahr", D(0, 5, 2026), D(0, 5, 2026), "au"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const Artikel a = ArtikelMit(1, "x", 0, 0, {}, f.v, f.z);
    std::string passt;
    // The expected strings keep this probing order: a sold, unpaid article gives "avn", never
    // "anv".
    for (char typ : std::string("auvnz"))
      if (ArtikelPasst(typ, a)) passt += typ;
    EXPECT_EQ(passt, f.passt);
  }
}
