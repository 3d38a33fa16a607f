// Die Anzeige der Artikeltabelle: Gitter und Spaltenköpfe je Listenart,
// Zeilen in ihren Formaten und Farben, die leere Zeile und die Cursorzelle.
#include "artikel/tabelle.h"

#include <gtest/gtest.h>

#include "artikel_hilfe.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using namespace artikeltest;

namespace {

// Draws the article table on a test console and compares single rows, cells and colours with
// expected values. Oeffnen builds the picture from the outside in: screen frame, then heads and
// grid, then the rows, which are written into that grid. TabelleZeichnen also fills Zeilen in the
// Listenzustand, which maps each table row to an article index; the index behind the last article
// stands for the empty row at the end. Table row r lies on screen row r + 5. Later changes are
// followed by TabelleZeichnen alone, so it has to replace old contents itself.
std::string Mal(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Eine Gitterlinie aus den Breiten 3, 22, 10, 6, 10, 6, 10, 4.
std::string Linie(const std::string& links, const std::string& innen, const std::string& rechts) {
  std::string r = links;
  // The widths add up to 71; with nine vertical lines that gives the full 80 columns.
  const int breiten[] = {3, 22, 10, 6, 10, 6, 10, 4};
  // The first seven columns end in an inner joint, the eighth in the right-hand corner.
  for (int i = 0; i < 8; ++i) r += Mal("═", breiten[i]) + (i < 7 ? innen : rechts);
  return r;
}

// Takes z by reference, because drawing fills z.Zeilen and the tests read it afterwards.
void Oeffnen(Umgebung& u, Listenzustand& z) {
  Bildschirmrahmen(u.p, CP437("Liste aller Artikel  ESC to Exit"));
  Tabellenkopf(u.p, z.Listenart);
  TabelleZeichnen(u.p, z);
}

}  // namespace

// A column that a list kind leaves out loses its heading but keeps its place in the grid. Each
// column therefore starts at the same screen position in every kind.
TEST(Tabellenkopf, KoepfeJeListenartGitterGleich) {
  struct Fall {
    const char* name;
    char listenart;
    const char* koepfe;  // Zeile 4, Spalten 1–80
  } faelle[] = {
      {"normal", 'b',
       "║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║vPreis║zDatum    ║wo  ║"},
      {"Einkauf ohne vPreis", 'e',
       "║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║      ║zDatum    ║wo  ║"},
      {"Verkauf ohne eDatum und ePreis", 'v',
       "║Nr.║Bezeichnung           ║          ║      ║vDatum    ║vPreis║zDatum    ║wo  ║"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    Bildschirmrahmen(u.p, CP437("x"));
    Tabellenkopf(u.p, f.listenart);
    EXPECT_EQ(u.Zeile(4, 1, 80), f.koepfe);
    EXPECT_EQ(u.Zeile(3, 1, 80), Linie("╔", "╦", "╗"));
    EXPECT_EQ(u.Zeile(5, 1, 80), Linie("╠", "╬", "╣"));
    EXPECT_EQ(u.Zeile(24, 1, 80), Linie("╚", "╩", "╝"));
    // Rows 6 to 23 are the 18 table rows; Tabellenkopf alone must already leave them as an empty
    // grid.
    for (int zeile = 6; zeile <= 23; ++zeile)
      EXPECT_EQ(u.Zeile(zeile, 1, 80), "║   ║" + std::string(22, ' ') + "║          ║      ║          ║      ║          ║    ║")
          << zeile;
    EXPECT_EQ(u.ZelleAn(2, 4), (Zelle{'N', 10, 1, false}));
    EXPECT_EQ(u.ZelleAn(76, 4), (Zelle{'w', 10, 1, false}));
    EXPECT_EQ(u.ZelleAn(1, 4).vg, 7);
    // Column 46 is the joint between ePreis (40 to 45) and vDatum (47 to 56).
    EXPECT_EQ(u.ZelleAn(46, 5), (Zelle{206, 7, 1, false}));  // ╬
    EXPECT_EQ(u.ZelleAn(80, 24), (Zelle{188, 7, 1, false}));  // ╝
    // 24 stars, 31 characters of text and 24 stars make 79 columns; the "ä" counts as one although
    // it has two bytes in UTF-8.
    EXPECT_EQ(u.Zeile(25), std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*'));
    // The colours left set afterwards are part of the result: white on blue for whatever is
    // written next.
    EXPECT_EQ(u.konsole.Vordergrund(), 15);
    EXPECT_EQ(u.konsole.Hintergrund(), 1);
  }
}

TEST(TabelleZeichnen, OhneArtikelIstZeileEinsDieLeereZeile) {
  Umgebung u;
  KundinMit(u, {});
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  EXPECT_EQ(z.Zeilen[1], 1);  // der Endesatz
  EXPECT_EQ(u.Zeile(6, 1, 80), "║   ║" + std::string(22, ' ') + "║          ║      ║          ║      ║          ║    ║");
  // The name column shows the cursor even without an article. The grid lines at 5 and 28 and the
  // number column must stay blue, so the cursor covers exactly the 22 places between.
  for (int sp = 6; sp <= 27; ++sp) EXPECT_EQ(u.ZelleAn(sp, 6), (Zelle{' ', 15, 6, false})) << sp;
  EXPECT_EQ(u.ZelleAn(5, 6).hg, 1);
  EXPECT_EQ(u.ZelleAn(28, 6).hg, 1);
  EXPECT_EQ(u.ZelleAn(2, 6).hg, 1);
  EXPECT_EQ(u.Zeile(7, 1, 80), u.Zeile(6, 1, 80));
}

TEST(TabelleZeichnen, ZeilenJeListenartInFormatUndFarbe) {
  struct Fall {
    const char* name;
    char listenart;
    const char* zeile;  // Tabellenzeile 2, Bildschirmzeile 7
  } faelle[] = {
      {"normal", 'b',
       "║  7║Teekanne              ║ 1. 1.2026║ 12.50║unverkauft║  0.00║ 3. 4.2026║R   ║"},
      {"Einkauf", 'e',
       "║  7║Teekanne              ║ 1. 1.2026║ 12.50║unverkauft║      ║ 3. 4.2026║R   ║"},
      {"Verkauf", 'v',
       "║  7║Teekanne              ║          ║      ║unverkauft║  0.00║ 3. 4.2026║R   ║"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // The checked article comes second because the cursor stands on the first row and would cover
    // the name's normal colours there.
    KundinMit(u, {ArtikelMit(1, "Erster"),
                  ArtikelMit(7, "Teekanne", 12.5, 0, D(1, 1, 2026), {}, D(3, 4, 2026), "R")});
    Listenzustand z = Zustand(f.listenart);
    Oeffnen(u, z);
    EXPECT_EQ(u.Zeile(7, 1, 80), f.zeile);
    EXPECT_EQ(u.ZelleAn(6, 7), (Zelle{'T', 15, 1, false}));
    EXPECT_EQ(u.ZelleAn(47, 7), (Zelle{'u', 14, 1, false}));  // unverkauft gelb
    EXPECT_EQ(u.ZelleAn(66, 7), (Zelle{'3', 15, 1, false}));
    EXPECT_EQ(u.ZelleAn(28, 7), (Zelle{186, 7, 1, false}));   // Gitter hellgrau
    // In the 'v' list this cell is blank. Elsewhere " 12.50" starts at column 40, which puts the 2
    // at column 42.
    if (f.listenart != 'v') {
      EXPECT_EQ(u.ZelleAn(42, 7), (Zelle{'2', 15, 1, false}));
    }
    // The 'e' list has no vPreis. "  0.00" starts at column 58, so its first digit is at column
    // 60.
    if (f.listenart != 'e') {
      EXPECT_EQ(u.ZelleAn(60, 7), (Zelle{'0', 12, 1, false}));  // 0 hellrot
    }
    EXPECT_EQ(z.Zeilen[2], 2);
    EXPECT_EQ(z.Zeilen[3], 3);  // der Endesatz
    // Compares columns 2 to 79 of the empty row with a row further down that has no article.
    EXPECT_EQ(u.Zeile(8, 2, 78), u.Zeile(20, 2, 78));  // leere Zeile wie das Gitter darunter
  }
}

TEST(TabelleZeichnen, PreiseDatenUndWoRandfaelle) {
  Umgebung u;
  // Covers the edges of the formats: a year of 98 padded to four places, prices that fill all six,
  // an empty name and an empty storage place.
  KundinMit(u, {ArtikelMit(1, "x"),
                ArtikelMit(999, std::string(22, 'B'), 999.99, 0.5, D(1, 1, 98), D(9, 10, 2026),
                           {}, "Kist"),
                ArtikelMit(3, "", 0, 100, D(31, 12, 2026), {}, {}, "")});
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  EXPECT_EQ(u.Zeile(7, 1, 80),
            "║999║BBBBBBBBBBBBBBBBBBBBBB║ 1. 1.  98║999.99║ 9.10.2026║  0.50║ unbezahlt║Kist║");
  EXPECT_EQ(u.ZelleAn(66, 7), (Zelle{'u', 14, 1, false}));  // " unbezahlt" gelb, Blank vorn
  EXPECT_EQ(u.Zeile(8, 1, 80),
            "║  3║                      ║31.12.2026║  0.00║unverkauft║100.00║ unbezahlt║    ║");
  // Price 0 is light red while 100.00 in the same row is white, so the colour follows the single
  // value and not the row.
  EXPECT_EQ(u.ZelleAn(42, 8).vg, 12);
  EXPECT_EQ(u.ZelleAn(58, 8).vg, 15);
}

// With 18 articles the last one lies on screen row 23. The empty end row finds no room and must
// not overwrite the bottom edge on row 24.
TEST(TabelleZeichnen, GenauAchtzehnArtikelFuellenDieTabelle) {
  Umgebung u;
  KundinMit(u, Nummeriert(18));
  Listenzustand z = Zustand();
  Oeffnen(u, z);
  for (int r = 1; r <= 18; ++r) {
    EXPECT_EQ(z.Zeilen[static_cast<std::size_t>(r)], r);
    // The name is padded to 22 places: "Artikel 7" has 9 characters and needs 13 blanks, "Artikel
    // 10" has 10 and needs 12.
    EXPECT_EQ(u.Zeile(r + 5, 6, 22), "Artikel " + std::to_string(r) + std::string(r < 10 ? 13 : 12, ' '));
  }
  EXPECT_EQ(u.Zeile(24, 1, 80), Linie("╚", "╩", "╝"));
}

// The cases pick cells that are otherwise coloured red or yellow, or that are shorter than their
// column. The cursor colours must win, and they must cover the padding too.
TEST(TabelleZeichnen, CursorzelleWeissAufBraunOhneZeilenfarben) {
  struct Fall {
    const char* name;
    int spalte;
    const char* text;
    int anfang, breite;
  } faelle[] = {
      {"Nr", 1, "  1", 2, 3},
      {"ePreis 0", 4, "  0.00", 40, 6},
      {"unverkauft", 5, "unverkauft", 47, 10},
      {"unbezahlt", 7, " unbezahlt", 65, 10},
      {"wo ohne Auffüllung", 8, "ab  ", 76, 4},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, {ArtikelMit(1, "Vase", 0, 0, D(1, 1, 2026), {}, {}, "ab")});
    Listenzustand z = Zustand();
    z.Spalte = static_cast<std::uint8_t>(f.spalte);
    Oeffnen(u, z);
    EXPECT_EQ(u.Zeile(6, f.anfang, f.breite), f.text);
    // Packs both colours into one number: white 15 on brown 6 gives 156. A price left light red
    // would give 126, a yellow word 146.
    for (int sp = f.anfang; sp < f.anfang + f.breite; ++sp)
      EXPECT_EQ(u.ZelleAn(sp, 6).vg * 10 + u.ZelleAn(sp, 6).hg, 156) << sp;
    // The cell right after the column is a grid line and shows that the brown stops at the
    // column's width.
    EXPECT_EQ(u.ZelleAn(f.anfang + f.breite, 6).hg, 1);
    EXPECT_EQ(u.ZelleAn(6, 6).hg, f.spalte == 2 ? 6 : 1);
  }
}

TEST(TabelleZeichnen, AlteInhalteVerschwindenBeimNeuzeichnen) {
  // Kürzere Texte und eine Zeile, die ihren Artikel verliert, dürfen nichts
  // vom vorigen Bild stehen lassen.
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "Grosse Standuhr", 5, 0, D(1, 1, 2026), {}, {}, "ABCD"),
                ArtikelMit(2, "Zweiter"), ArtikelMit(3, "Dritter")});
  Listenzustand z = Zustand('b', 'u');
  // Puts the cursor on the row that is about to lose its article.
  z.Zeile = 3;
  Oeffnen(u, z);
  // Changes the stock directly, past the list, so only the next drawing can bring the new values
  // to the screen.
  Artikel& a = u.bestand.ArtikelIn(1);
  a.SetzeBezeichnung(CP437("Uhr"));
  a.Setzewo(CP437("A"));
  u.bestand.ArtikelIn(3).SetzevDatum(D(1, 2, 2026));  // verlässt den Filter
  // Draws without frame and heads; the 15 characters of "Grosse Standuhr" must give way to "Uhr"
  // and blanks.
  TabelleZeichnen(u.p, z);
  EXPECT_EQ(u.Zeile(6, 1, 80),
            "║  1║Uhr                   ║ 1. 1.2026║  5.00║unverkauft║  0.00║ unbezahlt║A   ║");
  EXPECT_EQ(u.Zeile(8, 2, 78), u.Zeile(9, 2, 78));
  EXPECT_EQ(u.Zeile(8, 6, 22), std::string(22, ' '));
  EXPECT_EQ(u.ZelleAn(6, 8).hg, 6);  // der Cursor steht jetzt auf der leeren Zeile
}

TEST(TabelleZeichnen, AnfangUebergehtNurPassendeArtikel) {
  Umgebung u;
  std::vector<Artikel> artikel = Nummeriert(30);
  // Even indices are the odd numbers, so 15 of the 30 articles are sold.
  for (int i = 0; i < 30; i += 2) artikel[static_cast<std::size_t>(i)].SetzevDatum(D(2, 2, 2026));
  KundinMit(u, artikel);
  Listenzustand z = Zustand('b', 'v');  // verkauft: 1, 3, 5, … 29
  // Anfang counts matching articles from 1: the fourth in 1, 3, 5, 7 is number 7. From there to 29
  // twelve articles remain, which fill the table rows 1 to 12.
  z.Anfang = 4;
  Oeffnen(u, z);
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
  // A copy of the whole console, kept as the state before the step.
  const Konsole vorher = u.konsole;
  u.tastatur.Runter();
  // The key only changes z; the screen follows with the TabelleZeichnen after it.
  TasteBearbeiten(u.p, z);
  TabelleZeichnen(u.p, z);
  for (int zeile = 1; zeile <= 25; ++zeile)
    for (int sp = 1; sp <= 80; ++sp) {
      const bool cursorzelle = (zeile == 6 || zeile == 7) && sp >= 6 && sp <= 27;
      // Comparing with !cursorzelle demands both directions: the old and the new cursor cell must
      // change in all 22 places, and every other cell must stay the same.
      EXPECT_EQ(vorher.ZelleAn(sp, zeile) == u.konsole.ZelleAn(sp, zeile), !cursorzelle)
          << sp << "," << zeile;
    }
}
