// Ein Terminal ohne Farben (vt100): die Wahl – gewählte Seite der
// Ja/Nein-Auswahl, gewählter Menüknopf, offenes Feld der Tabelle – steht
// invers, und nur sie; Kästen, die übrigen Knöpfe und die Cursorzelle der
// Tabelle sind unterstrichen.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

using Stellen = std::set<std::pair<int, int>>;  // (Spalte, Zeile) ab 1

// Die Zellen von spalte bis bis in zeile.
Stellen Lauf(int spalte, int bis, int zeile) {
  Stellen s;
  // Both ends count, so Lauf(10, 15, 13) holds the six cells of columns 10 to 15. If bis lies left
  // of spalte, the set stays empty.
  for (int sp = spalte; sp <= bis; ++sp) s.insert({sp, zeile});
  return s;
}

// Die Menüknöpfe (Spalten 24–54, Zeile 2k + 6).
Stellen Knoepfe(std::initializer_list<int> knoepfe) {
  Stellen s;
  // Button 1 sits in row 8 and button 6 in row 18. Each button has a row of its own, so merge
  // meets no duplicates as long as no number is listed twice.
  for (int k : knoepfe) s.merge(Lauf(24, 54, 2 * k + 6));
  return s;
}

// Equality compares both sets as a whole: one marked cell too many fails just like one missing,
// and that is what lets the tests claim "only". In the braces of the callers the inverse cells
// come first, the underlined ones second.
struct Merkmale {
  Stellen invers;
  Stellen unterstrichen;
  bool operator==(const Merkmale&) const = default;
};

Merkmale Lesen(Tmux& t) {
  Merkmale m;
  // The option -e keeps the attribute sequences in the captured text; without it no cell could be
  // recognised as inverse or underlined.
  const auto zeilen = FarbenZerlegen(t.Befehl({"capture-pane", "-p", "-e", "-t", "e2e"}).ausgabe);
  for (std::size_t z = 0; z < zeilen.size(); ++z)
    for (std::size_t s = 0; s < zeilen[z].size(); ++s) {
      // The indices count from 0, the positions in Stellen from 1, as in Lauf and Knoepfe.
      const std::pair<int, int> stelle{static_cast<int>(s) + 1, static_cast<int>(z) + 1};
      if (zeilen[z][s].farbe.invers) m.invers.insert(stelle);
      if (zeilen[z][s].farbe.unterstrichen) m.unterstrichen.insert(stelle);
    }
  return m;
}

// Lesbar: je Lauf "Zeile: von–bis".
std::string Text(const Stellen& stellen) {
  // Stellen sorts by column first. With the pair turned round, the cells of one row become
  // neighbours, which the search for runs below relies on.
  std::set<std::pair<int, int>> s;  // (Zeile, Spalte)
  for (const auto& [sp, z] : stellen) s.insert({z, sp});
  std::ostringstream o;
  for (auto i = s.begin(); i != s.end();) {
    auto ende = i;
    // The run grows while the next cell lies in the same row and exactly one column further right.
    // The cells of kJa thus become " 13: 10–15"; a gap or a new row starts another run.
    while (std::next(ende) != s.end() && std::next(ende)->first == i->first &&
           std::next(ende)->second == ende->second + 1)
      ++ende;
    o << " " << i->first << ": " << i->second << "–" << ende->second;
    i = std::next(ende);
  }
  return o.str();
}

// Wartet, bis genau diese Zellen invers und genau diese unterstrichen sind.
void MerkmaleAbwarten(Tmux& t, const Merkmale& soll) {
  // Declared outside the lambda so that the last reading survives the waiting and can be shown
  // beside the expected cells.
  Merkmale ist;
  const bool gleich = t.Bis([&] { return (ist = Lesen(t)) == soll; });
  EXPECT_TRUE(gleich) << "invers:" << Text(ist.invers) << "\n  soll:" << Text(soll.invers)
                      << "\nunterstrichen:" << Text(ist.unterstrichen) << "\n  soll:" << Text(soll.unterstrichen)
                      << "\n"
                      << t.BildText();
}

// Die Ja/Nein-Auswahl der Datumsprüfung (Zeile 13, Knöpfe ab Spalte 10 und 20).
const Stellen kJa = Lauf(10, 15, 13);
// Columns 16 to 19 between the two buttons belong to neither run, so they must carry no mark at
// all.
const Stellen kNein = Lauf(20, 25, 13);

}  // namespace

TEST(OhneFarben, DieWahlStehtInversUndNurSie) {
  TempOrdner ordner;
  Tmux t({.ordner = ordner.Pfad(), .term = "vt100"});
  ASSERT_TRUE(t.Warten(kDatumFrage, 4, 10)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {kJa, kNein}));
  t.Taste("Right");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {kNein, kJa}));
  t.Taste("Left");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {kJa, kNein}));
  t.Taste("Enter");

  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kHauptmenue); })) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4, 5, 6})}));
  t.Taste("Down");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({2}), Knoepfe({1, 3, 4, 5, 6})}));
  // Two steps up from button 2: the first reaches button 1, the second wraps round to button 6.
  t.Taste("Up");
  t.Taste("Up");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({6}), Knoepfe({1, 2, 3, 4, 5})}));
  t.Taste("Enter");
  EndeAbwarten(t, 0);
  TerminalWieVorher(t);
}

TEST(OhneFarben, CursorzelleUndOffenesFeldDerTabelle) {
  TempOrdner ordner;
  // With an article on file, the first row already shows "Vase", so the test later changes an
  // existing text.
  BestandAnlegen(ordner, HansUndErika(), {{7, {ArtikelMit(1, "Vase", 12.5)}}});
  Tmux t({.ordner = ordner.Pfad(), .term = "vt100"});
  ASSERT_TRUE(t.Warten(kDatumFrage, 4, 10)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {kJa, kNein}));
  t.Taste("Enter");

  // Kundenmenü, Kunde nach Nummer: das Feld der Nummer ist ein Kasten.
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4, 5, 6})}));
  t.Taste("Enter");
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kKundenmenue); })) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4, 5, 6, 7, 8})}));
  t.Taste("Down");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({2}), Knoepfe({1, 3, 4, 5, 6, 7, 8})}));
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Kundennummer:", 1, 15)) << t.BildText();
  // The empty first set demands that no cell on the whole screen is inverse; the menu's choice
  // must be gone while the number is asked for.
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {{}, Lauf(17, 23, 15)}));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "7", 17, 15));
  ASSERT_TRUE(t.WartenIrgendwo("Kunde: Erika Muster   7")) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({2}), Knoepfe({1, 3, 4, 5, 6, 7, 8})}));

  // Zurück, Artikelmenü, normale Liste, alle Artikel.
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4, 5, 6})}));
  t.Taste("Down");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({2}), Knoepfe({1, 3, 4, 5, 6})}));
  t.Taste("Enter");
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kArtikelmenue); })) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4})}));
  t.Taste("Enter");
  // This menu has six buttons, as the main menu does, so the marks alone could not tell them
  // apart; the heading can.
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kNormaleListe); })) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4, 5, 6})}));
  t.Taste("Enter");
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kAlleArtikel); })) << t.BildText();

  // Die Cursorzelle (Bezeichnung, Zeile 6) ist unterstrichen, sonst nichts.
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {{}, Lauf(6, 27, 6)}));
  EXPECT_EQ(t.Zeile(6, 6, 4), "Vase");
  t.Taste("Right");
  // Column 28 lies between the two cells and stays unmarked.
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {{}, Lauf(29, 38, 6)}));
  t.Taste("Left");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {{}, Lauf(6, 27, 6)}));
  // Enter öffnet das Feld: jetzt steht es invers.
  t.Taste("Enter");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Lauf(6, 27, 6), {}}));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "Krug", 6, 6));
  // Once the input is done, the cursor is still on the same cell, which goes from inverse back to
  // underlined.
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {{}, Lauf(6, 27, 6)}));
  EXPECT_EQ(t.Zeile(6, 6, 4), "Krug");

  // Esc durch die Menüs hinaus; die Liste ist gespeichert.
  t.Taste("Escape");
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kNormaleListe); })) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4, 5, 6})}));
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({1}), Knoepfe({2, 3, 4})}));
  t.Taste("Escape");
  // Each menu comes back with the button that was chosen on the way in: here button 2, which led
  // to the article menu.
  ASSERT_NO_FATAL_FAILURE(MerkmaleAbwarten(t, {Knoepfe({2}), Knoepfe({1, 3, 4, 5, 6})}));
  t.Taste("Escape");
  EndeAbwarten(t, 0);
  // Read only after the program has ended, so that whatever it writes on leaving is in the file.
  EXPECT_NE(ordner.Lesen("7.dat").find("Krug"), std::string::npos);
}
