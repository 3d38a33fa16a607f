// Die Anzeige der Artikeltabelle: Gitter und Spaltenköpfe je Listenart,
// Zeilen in ihren Formaten und Farben, die leere Zeile und die Cursorzelle.
#include "artikel/tabelle.h"

#include <gtest/gtest.h>

#include "artikel_hilfe.h"
#include "plattform/cp437.h"
#include "support/bildschirmbild.h"
#include "ui/rahmen.h"

using namespace artikeltest;

namespace {

// Draws the article table onto a console kept in memory and compares the resulting cells: text,
// foreground and background. Apart from the header test, a test fills the stock, builds a list
// state and lets Oeffnen draw frame, header and table. TabelleZeichnen also records in the state
// which record each table row shows, and several tests read that back. Table row r lies on screen
// row r + 5, so rows 1 to 18 fill screen rows 6 to 23. The foreground map shows nothing for
// blanks, so their colour is checked cell by cell where it matters.
std::string Mal(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Eine Gitterlinie aus den Breiten 3, 22, 10, 6, 10, 6, 10, 4.
std::string Linie(const std::string& links, const std::string& innen, const std::string& rechts) {
  std::string r = links;
  const int breiten[] = {3, 22, 10, 6, 10, 6, 10, 4};
  // The eight widths add up to 71; with the left edge and eight separators the line has exactly 80
  // columns. Mal repeats a string rather than a char because "═" takes several bytes in UTF-8.
  for (int i = 0; i < 8; ++i) r += Mal("═", breiten[i]) + (i < 7 ? innen : rechts);
  return r;
}

// The state is passed by reference because TabelleZeichnen fills z.Zeilen, which callers check
// afterwards. Frame and header are drawn here once; a test that redraws calls TabelleZeichnen
// alone.
void Oeffnen(Umgebung& u, Listenzustand& z) {
  Bildschirmrahmen(u.p, CP437("Liste aller Artikel  ESC to Exit"));
  Tabellenkopf(u.p, z.Listenart);
  TabelleZeichnen(u.p, z);
}

}  // namespace

TEST(Tabellenkopf, KoepfeJeListenartGitterGleich) {
  // Das ganze Bild der normalen Liste zeigt tabelle_bild_test; die
  // Listenarten unterscheiden sich nur in Zeile 4.
  struct Fall {
    const char* name;
    char listenart;
    const char* koepfe;
    const char* farben;
  } faelle[] = {
      {"normal", 'b', R"(
║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║vPreis║zDatum    ║wo  ║
)",
       R"(
7AAA7AAAAAAAAAAA           7AAAAAA    7AAAAAA7AAAAAA    7AAAAAA7AAAAAA    7AA  7
)"},
      {"Einkauf ohne vPreis", 'e', R"(
║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║      ║zDatum    ║wo  ║
)",
       R"(
7AAA7AAAAAAAAAAA           7AAAAAA    7AAAAAA7AAAAAA    7      7AAAAAA    7AA  7
)"},
      {"Verkauf ohne eDatum und ePreis", 'v', R"(
║Nr.║Bezeichnung           ║          ║      ║vDatum    ║vPreis║zDatum    ║wo  ║
)",
       R"(
7AAA7AAAAAAAAAAA           7          7      7AAAAAA    7AAAAAA7AAAAAA    7AA  7
)"},
  };
  // Alles außer Zeile 4, als Text und in Farben.
  const auto Uebriges = [](const Konsole& k) {
    // Joins everything that must not depend on the list kind into one string, so a single
    // comparison covers it. The background map takes in row 4 as well: there only text and
    // foreground may differ.
    return Bildtext(k, 1, 3) + Bildtext(k, 5, 25) + Vordergrundkarte(k, 1, 3) + Vordergrundkarte(k, 5, 25) +
           Hintergrundkarte(k);
  };
  // The reference picture for all cases. It uses the same title "x" as the cases, otherwise the
  // title would show up as a difference.
  Umgebung normal;
  Bildschirmrahmen(normal.p, CP437("x"));
  Tabellenkopf(normal.p, 'b');
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    Bildschirmrahmen(u.p, CP437("x"));
    Tabellenkopf(u.p, f.listenart);
    EXPECT_EQ(Bildtext(u.konsole, 4, 4), f.koepfe);
    EXPECT_EQ(Vordergrundkarte(u.konsole, 4, 4), f.farben);
    EXPECT_EQ(Uebriges(u.konsole), Uebriges(normal.konsole));
    // 24 stars, 31 characters of text and 24 stars again make 79 characters, one less than the
    // screen is wide.
    EXPECT_EQ(u.Zeile(25), std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*'));
    // The header must leave white on blue (15 on 1) as the current colours, whichever list kind
    // was drawn.
    EXPECT_EQ(u.konsole.Vordergrund(), 15);
    EXPECT_EQ(u.konsole.Hintergrund(), 1);
  }
}

TEST(TabelleZeichnen, OhneArtikelIstZeileEinsDieLeereZeile) {
  Umgebung u;
  KundinMit(u, {});
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  // The end record is numbered one past the last article: 0 articles give 1, as 2 give 3 and 30
  // give 31 in the tests below.
  EXPECT_EQ(z.Zeilen[1], 1);  // der Endesatz
  // Die Cursorzelle auf der leeren Zeile 1 (weiß auf braun), darunter Gitter.
  EXPECT_EQ(Bildtext(u.konsole, 6, 7), R"(
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
)");
  // Five blanks and then 22 sixes: the cursor covers columns 6 to 27, the whole Bezeichnung cell
  // and not just its text. The ordinary background appears as blank, so row 7 is an empty line.
  EXPECT_EQ(Hintergrundkarte(u.konsole, 6, 7), R"(
     6666666666666666666666

)");
  // The cell holds only blanks, which the foreground map would not show, so each one is asked for
  // its colour.
  for (int sp = 6; sp <= 27; ++sp) EXPECT_EQ(u.ZelleAn(sp, 6).vg, 15) << sp;
}

TEST(TabelleZeichnen, ZeilenJeListenartInFormatUndFarbe) {
  // Tabellenzeilen 1 und 2 und die leere Zeile dahinter; unverkauft und
  // unbezahlt gelb (E), Preise 0 hellrot (C), Gitter hellgrau (7).
  struct Fall {
    const char* name;
    char listenart;
    const char* zeilen;
    const char* farben;
  } faelle[] = {
      {"normal", 'b', R"(
║  1║Erster                ║ 0. 0.   0║  0.00║unverkauft║  0.00║ unbezahlt║    ║
║  7║Teekanne              ║ 1. 1.2026║ 12.50║unverkauft║  0.00║ 3. 4.2026║R   ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
)",
       R"(
7  F7FFFFFF                7 FF FF   F7  CCCC7EEEEEEEEEE7  CCCC7 EEEEEEEEE7    7
7  F7FFFFFFFF              7 FF FFFFFF7 FFFFF7EEEEEEEEEE7  CCCC7 FF FFFFFF7F   7
7   7                      7          7      7          7      7          7    7
)"},
      {"Einkauf", 'e', R"(
║  1║Erster                ║ 0. 0.   0║  0.00║unverkauft║      ║ unbezahlt║    ║
║  7║Teekanne              ║ 1. 1.2026║ 12.50║unverkauft║      ║ 3. 4.2026║R   ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
)",
       R"(
7  F7FFFFFF                7 FF FF   F7  CCCC7EEEEEEEEEE7      7 EEEEEEEEE7    7
7  F7FFFFFFFF              7 FF FFFFFF7 FFFFF7EEEEEEEEEE7      7 FF FFFFFF7F   7
7   7                      7          7      7          7      7          7    7
)"},
      {"Verkauf", 'v', R"(
║  1║Erster                ║          ║      ║unverkauft║  0.00║ unbezahlt║    ║
║  7║Teekanne              ║          ║      ║unverkauft║  0.00║ 3. 4.2026║R   ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
)",
       R"(
7  F7FFFFFF                7          7      7EEEEEEEEEE7  CCCC7 EEEEEEEEE7    7
7  F7FFFFFFFF              7          7      7EEEEEEEEEE7  CCCC7 FF FFFFFF7F   7
7   7                      7          7      7          7      7          7    7
)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // The values after the name are ePreis, vPreis, eDatum, vDatum, zDatum and wo. An article
    // given only number and name has zero prices and empty dates: an empty eDatum prints as " 0.
    // 0.   0", while an empty vDatum or zDatum turns into a word.
    KundinMit(u, {ArtikelMit(1, "Erster"),
                  ArtikelMit(7, "Teekanne", 12.5, 0, D(1, 1, 2026), {}, D(3, 4, 2026), "R")});
    Listenzustand z = Zustand(f.listenart);
    Oeffnen(u, z);
    EXPECT_EQ(Bildtext(u.konsole, 6, 8), f.zeilen);
    EXPECT_EQ(Vordergrundkarte(u.konsole, 6, 8), f.farben);
    // One newline opens the map and one ends each of the two rows, so three newlines mean that no
    // cell has a special background.
    EXPECT_EQ(Hintergrundkarte(u.konsole, 7, 8), "\n\n\n");  // nur Zeile 6 trägt den Cursor
    // Zeilen holds the position in the stock, not the article's own number: the second row shows
    // number 7 but is record 2.
    EXPECT_EQ(z.Zeilen[2], 2);
    EXPECT_EQ(z.Zeilen[3], 3);  // der Endesatz
    // Columns 2 to 79 leave out the outer border. Row 20 lies far below the last article and
    // serves as the sample of an untouched row.
    EXPECT_EQ(u.Zeile(8, 2, 78), u.Zeile(20, 2, 78));  // leere Zeile wie das Gitter darunter
  }
}

TEST(TabelleZeichnen, PreiseDatenUndWoRandfaelle) {
  Umgebung u;
  // The first article only takes up the cursor row, so the two edge cases on rows 7 and 8 show
  // their own colours.
  KundinMit(u, {ArtikelMit(1, "x"),
                ArtikelMit(999, std::string(22, 'B'), 999.99, 0.5, D(1, 1, 98), D(9, 10, 2026),
                           {}, "Kist"),
                ArtikelMit(3, "", 0, 100, D(31, 12, 2026), {}, {}, "")});
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  // Nummer und Bezeichnung voll, zweistelliges Jahr, " unbezahlt" gelb mit
  // dem Blank vorn, leere Bezeichnung und leeres wo.
  EXPECT_EQ(Bildtext(u.konsole, 7, 8), R"(
║999║BBBBBBBBBBBBBBBBBBBBBB║ 1. 1.  98║999.99║ 9.10.2026║  0.50║ unbezahlt║Kist║
║  3║                      ║31.12.2026║  0.00║unverkauft║100.00║ unbezahlt║    ║
)");
  // Red depends on the price being 0, not on its column: 0.50 and 100.00 stay white, while the
  // 0.00 beside 31.12.2026 is red.
  EXPECT_EQ(Vordergrundkarte(u.konsole, 7, 8), R"(
7FFF7FFFFFFFFFFFFFFFFFFFFFF7 FF FF  FF7FFFFFF7 FFFFFFFFF7  FFFF7 EEEEEEEEE7FFFF7
7  F7                      7FFFFFFFFFF7  CCCC7EEEEEEEEEE7FFFFFF7 EEEEEEEEE7    7
)");
  EXPECT_EQ(Hintergrundkarte(u.konsole, 7, 8), "\n\n\n");
}

TEST(TabelleZeichnen, GenauAchtzehnArtikelFuellenDieTabelle) {
  Umgebung u;
  KundinMit(u, Nummeriert(18));
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  for (int r = 1; r <= 18; ++r) {
    EXPECT_EQ(z.Zeilen[static_cast<std::size_t>(r)], r);
    // The padding brings each text to the 22 columns of the cell: "Artikel " has 8, plus one digit
    // and 13 blanks, or two digits and 12 blanks.
    EXPECT_EQ(u.Zeile(r + 5, 6, 22), "Artikel " + std::to_string(r) + std::string(r < 10 ? 13 : 12, ' '));
  }
  // With all 18 rows taken, an empty row after the last article would fall on screen row 24. The
  // lower border has to be intact there.
  EXPECT_EQ(u.Zeile(24, 1, 80), Linie("╚", "╩", "╝"));
}

TEST(TabelleZeichnen, CursorzelleWeissAufBraunOhneZeilenfarben) {
  // Das offene Feld ist braun (6) und ganz weiß (F), auch wo die Zeile
  // sonst hellrot oder gelb schreibt; das Übrige der Zeile behält seine
  // Farben.
  struct Fall {
    const char* name;
    int spalte;
    const char* hintergrund;
    const char* vordergrund;
    // First screen column and width of the open cell. They follow from the grid: ePreis starts at
    // 40, because the left edge, the widths 3, 22 and 10 and their three separators take up 39
    // columns.
    int anfang, breite;
  } faelle[] = {
      {"Nr", 1, R"(
 666
)",
       R"(
7  F7FFFF                  7 FF FFFFFF7  CCCC7EEEEEEEEEE7  CCCC7 EEEEEEEEE7FF  7
)",
       2, 3},
      {"ePreis 0", 4, R"(
                                       666666
)",
       R"(
7  F7FFFF                  7 FF FFFFFF7  FFFF7EEEEEEEEEE7  CCCC7 EEEEEEEEE7FF  7
)",
       40, 6},
      {"unverkauft", 5, R"(
                                              6666666666
)",
       R"(
7  F7FFFF                  7 FF FFFFFF7  CCCC7FFFFFFFFFF7  CCCC7 EEEEEEEEE7FF  7
)",
       47, 10},
      {"unbezahlt", 7, R"(
                                                                6666666666
)",
       R"(
7  F7FFFF                  7 FF FFFFFF7  CCCC7EEEEEEEEEE7  CCCC7 FFFFFFFFF7FF  7
)",
       65, 10},
      {"wo ohne Auffüllung", 8, R"(
                                                                           6666
)",
       R"(
7  F7FFFF                  7 FF FFFFFF7  CCCC7EEEEEEEEEE7  CCCC7 EEEEEEEEE7FF  7
)",
       76, 4},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, {ArtikelMit(1, "Vase", 0, 0, D(1, 1, 2026), {}, {}, "ab")});
    Listenzustand z = Zustand();
    // Columns count from 1 in grid order. It must be set before drawing, since TabelleZeichnen
    // takes the cursor's place from the state.
    z.Spalte = static_cast<std::uint8_t>(f.spalte);
    Oeffnen(u, z);
    // The text is the same in every case; moving the cursor may change colours only.
    EXPECT_EQ(Bildtext(u.konsole, 6, 6), R"(
║  1║Vase                  ║ 1. 1.2026║  0.00║unverkauft║  0.00║ unbezahlt║ab  ║
)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 6, 6), f.hintergrund);
    EXPECT_EQ(Vordergrundkarte(u.konsole, 6, 6), f.vordergrund);
    // Auch die Blanks des Feldes sind weiß: die Karte zeigt sie nicht.
    for (int sp = f.anfang; sp < f.anfang + f.breite; ++sp) EXPECT_EQ(u.ZelleAn(sp, 6).vg, 15) << sp;
  }
}

TEST(TabelleZeichnen, AlteInhalteVerschwindenBeimNeuzeichnen) {
  // Kürzere Texte und eine Zeile, die ihren Artikel verliert, dürfen nichts
  // vom vorigen Bild stehen lassen.
  Umgebung u;
  // The long values are there to leave traces: "Grosse Standuhr" shrinks from 15 characters to 3
  // and "ABCD" from 4 to 1, so the redraw has to blank out the rest of both cells.
  KundinMit(u, {ArtikelMit(1, "Grosse Standuhr", 5, 0, D(1, 1, 2026), {}, {}, "ABCD"),
                ArtikelMit(2, "Zweiter"), ArtikelMit(3, "Dritter")});
  Listenzustand z = Zustand('b', 'u');
  // The cursor sits on the article that will soon drop out of the list of unsold articles.
  z.Zeile = 3;
  Oeffnen(u, z);
  Artikel& a = u.bestand.ArtikelIn(1);
  a.SetzeBezeichnung(CP437("Uhr"));
  a.Setzewo(CP437("A"));
  u.bestand.ArtikelIn(3).SetzevDatum(D(1, 2, 2026));  // verlässt den Filter
  // Only the table is drawn again, without frame or header, so it has to overwrite its own old
  // contents.
  TabelleZeichnen(u.p, z);
  EXPECT_EQ(u.Zeile(6, 1, 80),
            "║  1║Uhr                   ║ 1. 1.2026║  5.00║unverkauft║  0.00║ unbezahlt║A   ║");
  // Two articles remain, so row 8 is now the empty row and must match row 9, which was empty all
  // along.
  EXPECT_EQ(u.Zeile(8, 2, 78), u.Zeile(9, 2, 78));
  EXPECT_EQ(u.Zeile(8, 6, 22), std::string(22, ' '));
  EXPECT_EQ(u.ZelleAn(6, 8).hg, 6);  // der Cursor steht jetzt auf der leeren Zeile
}

TEST(TabelleZeichnen, AnfangUebergehtNurPassendeArtikel) {
  Umgebung u;
  std::vector<Artikel> artikel = Nummeriert(30);
  // The indices 0, 2, … 28 are the articles 1, 3, … 29, so 15 of the 30 count as sold.
  for (int i = 0; i < 30; i += 2) artikel[static_cast<std::size_t>(i)].SetzevDatum(D(2, 2, 2026));
  KundinMit(u, artikel);
  Listenzustand z = Zustand('b', 'v');  // verkauft: 1, 3, 5, … 29
  z.Anfang = 4;
  Oeffnen(u, z);
  // Anfang counts from 1 and only among matching articles: the fourth of 1, 3, 5, 7 is 7. Three of
  // the 15 are passed over, 12 remain, and the twelfth is 7 + 11 * 2 = 29.
  EXPECT_EQ(z.Zeilen[1], 7);
  EXPECT_EQ(z.Zeilen[12], 29);
  EXPECT_EQ(z.Zeilen[13], 31);  // Endesatz hinter dem 30. Artikel
  EXPECT_EQ(u.Zeile(6, 2, 3), "  7");
  EXPECT_EQ(u.Zeile(17, 2, 3), " 29");
  EXPECT_EQ(u.Zeile(18, 2, 3), "   ");
}

TEST(TabelleZeichnen, CursorschrittAendertNurDieBeidenCursorzellen) {
  Umgebung u;
  KundinMit(u, Nummeriert(40));
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  // This has to be a copy: the next drawing changes u.konsole, and a reference would compare the
  // console with itself.
  const Konsole vorher = u.konsole;
  // The key must be waiting before TasteBearbeiten runs. That call moves the cursor in the state,
  // and the drawing after it makes the move visible.
  u.tastatur.Runter();
  TasteBearbeiten(u.p, z);
  TabelleZeichnen(u.p, z);
  for (int zeile = 1; zeile <= 25; ++zeile)
    for (int sp = 1; sp <= 80; ++sp) {
      const bool cursorzelle = (zeile == 6 || zeile == 7) && sp >= 6 && sp <= 27;
      // The check works in both directions: the 22 cells of the old and of the new cursor position
      // must each have changed, and no other cell may have.
      EXPECT_EQ(vorher.ZelleAn(sp, zeile) == u.konsole.ZelleAn(sp, zeile), !cursorzelle)
          << sp << "," << zeile;
    }
}
