// Die Tasten der Artikeltabelle, die den Cursor bewegen: Blättern und
// Rollen mit Bild und Pfeilen, Spaltensprünge je Listenart.
#include "artikel/editor.h"

#include <gtest/gtest.h>

#include "artikel_hilfe.h"
#include "support/umgebung.h"

using namespace artikeltest;

// Moving keys are run against lists of different lengths, and the resulting first line, cursor row
// and column are compared. Paging and rolling go through Bedienen, which redraws after every key;
// the column test calls TasteBearbeiten directly so that it can note the column after each one.
// Screen checks rely on table row n being drawn on screen row n + 5.
TEST(TasteBearbeiten, BlaetternUndRollen) {
  // The cursor's place in the list is Anfang + Zeile - 1, and a page moves it by 17. The empty
  // line counts as one more entry, so with 40 articles the last page starts at 41 - 17 = 24. From
  // 18/5, place 22, a page down leads to place 39, which is row 16 of that page.
  struct Fall {
    const char* name;
    int artikel;
    char tabellentyp;
    int anfang, zeile;
    const char* tasten;
    int sollAnfang, sollZeile;
  } faelle[] = {
      {"40: Bild runter von Zeile 5", 40, 'a', 1, 5, "⇟", 18, 5},
      {"40: zweimal Bild runter", 40, 'a', 1, 5, "⇟⇟", 24, 16},
      {"40: Bild runter auf der letzten Seite bleibt", 40, 'a', 24, 18, "⇟", 24, 18},
      {"10: Bild runter auf die leere Zeile", 10, 'a', 1, 3, "⇟", 1, 11},
      {"10: Bild runter, Bild hoch", 10, 'a', 1, 3, "⇟⇞", 1, 1},
      {"17: Bild runter auf Zeile 18", 17, 'a', 1, 1, "⇟", 1, 18},
      {"18: Bild runter", 18, 'a', 1, 1, "⇟", 2, 17},
      {"leer: Bild runter", 0, 'a', 1, 1, "⇟", 1, 1},
      {"Bild hoch um 17", 40, 'a', 24, 16, "⇞", 7, 16},
      {"Bild hoch nicht über den ersten", 40, 'a', 10, 15, "⇞", 1, 7},
      {"Bild hoch ganz oben", 40, 'a', 5, 3, "⇞", 1, 1},
      {"Filter zählt: 20 von 40 verkauft", 40, 'v', 1, 1, "⇟", 4, 15},
      {"Hoch in Zeile 1 bei Anfang 1", 40, 'a', 1, 1, "↑", 1, 1},
      {"Hoch in Zeile 1 rollt", 40, 'a', 5, 1, "↑", 4, 1},
      {"Runter in Zeile 18 rollt", 40, 'a', 1, 18, "↓", 2, 18},
      {"Runter auf der leeren Zeile", 3, 'a', 1, 4, "↓", 1, 4},
      {"Runter bis auf die leere Zeile und nicht weiter", 2, 'a', 1, 1, "↓↓↓↓", 1, 3},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    std::vector<Artikel> artikel = Nummeriert(f.artikel);
    // Marks the articles 2, 4, 6 and so on as sold. With 40 articles, filter v therefore shows 20
    // plus the empty line, and its last page starts at 21 - 17 = 4: Anfang counts shown articles,
    // not places in the table.
    for (std::size_t i = 1; i < artikel.size(); i += 2) artikel[i].SetzevDatum(D(5, 5, 2026));
    KundinMit(u, artikel);
    Listenzustand z = Zustand('b', f.tabellentyp);
    z.Anfang = static_cast<std::int16_t>(f.anfang);
    z.Zeile = static_cast<std::uint8_t>(f.zeile);
    u.tastatur.Schrift(f.tasten);
    Bedienen(u, z);
    EXPECT_EQ(z.Anfang, f.sollAnfang);
    EXPECT_EQ(z.Zeile, f.sollZeile);
  }
}

TEST(TasteBearbeiten, ZweimalBildRunterZeigtArtikel39) {
  Umgebung u;
  KundinMit(u, Nummeriert(40));
  Listenzustand z = Zustand();
  z.Zeile = 5;
  u.tastatur.Schrift("⇟⇟");
  Bedienen(u, z);
  // Zeilen translates a table row into the article's place in the stock: row 16 of the page
  // starting at 24 is place 39.
  EXPECT_EQ(u.bestand.ArtikelIn(z.Zeilen[16]).Nr(), 39);
  EXPECT_EQ(u.Zeile(21, 6, 22), "Artikel 39            ");
  EXPECT_EQ(u.ZelleAn(6, 21).hg, 6);
  EXPECT_EQ(u.Zeile(23, 2, 3), "   ");  // letzte Seite: die leere Zeile auf Zeile 18
}

TEST(TasteBearbeiten, SpaltenJeListenart) {
  struct Fall {
    const char* name;
    char listenart;
    std::vector<int> rechts;  // Spalten nach jedem Rechts ab Spalte 1
    std::vector<int> links;   // nach jedem Links ab Spalte 8
  } faelle[] = {
      {"normal", 'b', {2, 3, 4, 5, 6, 7, 8, 8}, {7, 6, 5, 4, 3, 2, 1, 1}},
      {"Einkauf ohne vPreis", 'e', {2, 3, 4, 5, 7, 8, 8}, {7, 5, 4, 3, 2, 1, 1}},
      {"Verkauf ohne eDatum und ePreis", 'v', {2, 5, 6, 7, 8, 8}, {7, 6, 5, 2, 1, 1}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, Nummeriert(2));
    Listenzustand z = Zustand(f.listenart);
    z.Spalte = 1;
    TabelleZeichnen(u.p, z);
    std::vector<int> rechts, links;
    // Every expected list ends with the same column twice: the last press runs against the edge
    // and must neither wrap round nor leave the table.
    for (std::size_t i = 0; i < f.rechts.size(); ++i) {
      u.tastatur.Rechts();
      TasteBearbeiten(u.p, z);
      rechts.push_back(z.Spalte);
    }
    // No reset is needed here, as the steps to the right have ended in column 8, where the way
    // back begins.
    for (std::size_t i = 0; i < f.links.size(); ++i) {
      u.tastatur.Links();
      TasteBearbeiten(u.p, z);
      links.push_back(z.Spalte);
    }
    EXPECT_EQ(rechts, f.rechts);
    EXPECT_EQ(links, f.links);
    EXPECT_EQ(z.Taste, taste::Links);  // der Scancode ist das letzte gelesene Byte
  }
}
