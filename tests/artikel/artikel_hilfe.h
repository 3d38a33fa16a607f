// Hilfen der Artikellisten-Tests: eine Kundin mit Artikeln, ein
// Listenzustand, die Liste Taste für Taste wie in der Artikelliste.
#pragma once

#include <string>
#include <vector>

#include "artikel/artikelliste.h"
#include "artikel/editor.h"
#include "artikel/listenzustand.h"
#include "artikel/tabelle.h"
#include "support/umgebung.h"

namespace artikeltest {

// Kundin 7, "Erika Muster", mit diesen Artikeln geladen und gewählt.
inline void KundinMit(Umgebung& u, const std::vector<Artikel>& artikel) {
  u.Kunden({KundeMit(7, "Erika", "Muster")});
  u.Artikel(7, artikel);
  u.Laden(1);
}

// n Artikel mit den Nummern 1..n und der Bezeichnung "Artikel i".
inline std::vector<Artikel> Nummeriert(int n) {
  std::vector<Artikel> a;
  for (int i = 1; i <= n; ++i)
    a.push_back(ArtikelMit(i, "Artikel " + std::to_string(i), i, 2 * i, D(1, 2, 2026)));
  return a;
}

inline Listenzustand Zustand(char listenart = 'b', char tabellentyp = 'a') {
  Listenzustand z;
  z.Listenart = listenart;
  z.Tabellentyp = tabellentyp;
  return z;
}

// Wie die Artikelliste: zeichnen, dann jede Taste des Skripts ausführen
// und neu zeichnen, bis das Skript leer ist.
inline void Bedienen(Umgebung& u, Listenzustand& z) {
  TabelleZeichnen(u.p, z);
  while (u.tastatur.Uebrig() > 0) {
    TasteBearbeiten(u.p, z);
    TabelleZeichnen(u.p, z);
  }
}

// Alle Bytes der Artikeltabelle bis einschließlich des Endesatzes.
inline std::string TabellenBytes(const Bestand& b) {
  std::string s;
  for (int platz = 1; platz <= b.ArtikelEnde(); ++platz)
    s.append(reinterpret_cast<const char*>(b.ArtikelIn(platz).bytes.data()), Artikel::kGroesse);
  return s;
}

}  // namespace artikeltest
