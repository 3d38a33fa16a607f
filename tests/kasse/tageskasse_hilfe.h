// Hilfen der Tests der Tageskasse: drei Kundinnen, ein Verkauf als
// Tastenfolge und die Tageskasse, die das ganze Skript liest.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kasse/tageskasse.h"
#include "support/umgebung.h"

namespace tageskassetest {

inline const Datum kHeute = D(22, 12, 2026);

// Kundin 5 (Platz 1), Kundin 7 (Platz 2) und Kundin 8 ohne Artikel.
struct Laden {
  std::vector<Artikel> anna = {
      ArtikelMit(1, "Lampe", 6, 12.5, D(1, 12, 2026), {}, {}, "A1"),
      ArtikelMit(2, "Vase", 1.5, 3, D(2, 12, 2026), D(10, 12, 2026), D(15, 12, 2026), "B2"),
  };
  std::vector<Artikel> clara = {
      ArtikelMit(1, "Stuhl", 10, 20, D(3, 12, 2026)),
      ArtikelMit(3, "Tisch", 2, 3, D(4, 12, 2026)),
  };

  explicit Laden(Umgebung& u, int gewaehlt = 0) {
    u.Kunden({KundeMit(5, "Anna", "Berg"), KundeMit(7, "Clara", "Dorn"), KundeMit(8, "Eva", "Falk")});
    u.Artikel(5, anna);
    u.Artikel(7, clara);
    u.Laden(gewaehlt);
  }
};

// Kundennummer und Artikelnummer tippen; der Preis wird bestätigt.
inline void Verkauf(SkriptTastatur& t, const char* kunde, const char* artikel) {
  t.Text(kunde).Enter().Text(artikel).Enter().Enter();
}
inline void Weiter(SkriptTastatur& t) { t.Enter(); }
inline void Schluss(SkriptTastatur& t) { t.Rechts().Enter(); }

inline bool Protokolliert(const Umgebung& u, const std::string& eintrag) {
  for (const auto& e : u.protokoll)
    if (e == eintrag) return true;
  return false;
}

// Die Tageskasse mit dem Skript der Tastatur; sie muss jede Taste lesen.
inline void Kassieren(Umgebung& u) {
  Tageskasse(u.p);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

}  // namespace tageskassetest
