// Hilfen der Kundentests: "Kunden.dat" von der Platte lesen und die Zellen
// eines Kastens mit Schatten prüfen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/datensatz.h"
#include "support/umgebung.h"

namespace kundentest {

// Die Sätze, die gerade in "Kunden.dat" stehen.
inline std::vector<Kunde> KundenAufPlatte(const TempOrdner& ordner) {
  const std::string bytes = ordner.Lesen("Kunden.dat");
  EXPECT_EQ(bytes.size() % Kunde::kGroesse, 0u);
  std::vector<Kunde> kunden(bytes.size() / Kunde::kGroesse);
  for (std::size_t i = 0; i < kunden.size(); ++i)
    std::memcpy(kunden[i].bytes.data(), bytes.data() + i * Kunde::kGroesse, Kunde::kGroesse);
  return kunden;
}

// Ein Eingabekasten: breite Zellen Hintergrund 6, rechts "▀" 1 auf 0,
// darunter eine Spalte weiter rechts breite × "▀" 0 auf 1.
inline void KastenPruefen(const Umgebung& u, int spalte, int zeile, int breite) {
  for (int sp = spalte; sp < spalte + breite; ++sp) EXPECT_EQ(u.ZelleAn(sp, zeile).hg, 6) << sp;
  EXPECT_EQ(u.ZelleAn(spalte + breite, zeile), (Zelle{223, 1, 0, false}));
  EXPECT_NE(u.ZelleAn(spalte, zeile + 1).zeichen, 223);
  for (int sp = spalte + 1; sp <= spalte + breite; ++sp)
    EXPECT_EQ(u.ZelleAn(sp, zeile + 1), (Zelle{223, 0, 1, false})) << sp;
}

// Ein Knopf der JA/NEIN-Auswahl mit seinem Schatten.
inline void KnopfPruefen(const Umgebung& u, int spalte, int zeile, const std::string& text, int hg) {
  EXPECT_EQ(u.Zeile(zeile, spalte, 6), text);
  for (int sp = spalte; sp < spalte + 6; ++sp) {
    EXPECT_EQ(u.ZelleAn(sp, zeile).hg, hg) << sp;
    EXPECT_EQ(u.ZelleAn(sp, zeile).vg, 15) << sp;
  }
  EXPECT_EQ(u.ZelleAn(spalte + 6, zeile), (Zelle{223, 1, 0, false}));
  for (int sp = spalte + 1; sp <= spalte + 6; ++sp)
    EXPECT_EQ(u.ZelleAn(sp, zeile + 1), (Zelle{223, 0, 1, false})) << sp;
}

}  // namespace kundentest
