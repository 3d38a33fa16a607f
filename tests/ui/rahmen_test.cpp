// Rahmen, Fußzeile, Menüschleife und Zwei-Knopf-Auswahl.
#include "ui/rahmen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/menuetexte.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"

// Die Konsole schreibt CP437, TextAn nimmt den UTF-8-Text des Quelltexts:
// wer beides verwechselt, bekommt einen Übersetzungsfehler statt "?".
template <class T>
concept KonsolenText = requires(Konsole& k, T t) { k.TextAusgeben(t); };
// The positive checks are needed as well: a mistyped call inside the concept would be false for
// every type, and the negated checks would then pass without proving anything.
static_assert(KonsolenText<Cp437Text>);
static_assert(!KonsolenText<const char*>);
static_assert(!KonsolenText<std::string>);
static_assert(!KonsolenText<std::string_view>);
template <class T>
concept QuelltextAn = requires(Konsole& k, T t) { TextAn(k, 1, 1, t); };
static_assert(QuelltextAn<const char*>);
static_assert(!QuelltextAn<Cp437Text>);

// The line is 79 wide, with one blank on each side of the text. 17 characters leave 60 stars, 30
// and 30; 10 characters leave 67, and the odd one goes to the right, 33 and 34.
TEST(Zentriert, SternchenNachLaenge) {
  struct Fall {
    const char* name;
    const char* text;
    std::size_t links, rechts;
  } faelle[] = {
      {"ungerade 17", "H A U P T M E N Ü", 30, 30},
      {"gerade 10", "Tageskasse", 33, 34},
      {"ungerade 29", "Kunde: kein Kunde ausgewählt!", 24, 24},
      {"leer", "", 38, 39},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const Cp437Text text = CP437(f.text);
    const Cp437Text z = Zentriert(text);
    EXPECT_EQ(z, Cp437Text(f.links, '*') + CP437(" ") + text + CP437(" ") + Cp437Text(f.rechts, '*'));
    EXPECT_EQ(z.size(), 79u);
  }
  // 78 Zeichen und mehr: keine Sternchen links, läuft über Spalte 79 hinaus.
  EXPECT_EQ(Zentriert(Cp437Text(78, 'x')), CP437(' ' + std::string(78, 'x') + " *"));
}

TEST(Bildschirmrahmen, TitelDatumUeberschriftFusszeile) {
  Umgebung u(D(5, 3, 2027));
  Bildschirmrahmen(u.p, CP437("H A U P T M E N Ü"));
  // The title fills columns 22 to 56, and 13 blanks lead to the date in columns 70 to 79. Day and
  // month are padded to two places, hence the blank before the 5 and the 3.
  EXPECT_EQ(u.Zeile(1, 22), "Bestandsverwaltung für Quendelmarkt" + std::string(13, ' ') + " 5. 3.2027");
  EXPECT_EQ(u.ZelleAn(22, 1).vg, 7);
  EXPECT_EQ(u.ZelleAn(70, 1).vg, 7);
  EXPECT_EQ(u.Zeile(2), std::string(30, '*') + " H A U P T M E N Ü " + std::string(30, '*'));
  EXPECT_EQ(u.ZelleAn(1, 2).vg, 15);
  // The line ends at column 79. In row 25 the same width keeps the last cell free, beyond which
  // the console would roll the whole frame up.
  EXPECT_EQ(u.ZelleAn(80, 2).zeichen, ' ');
  EXPECT_EQ(u.Zeile(25), std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*'));
  EXPECT_EQ(u.ZelleAn(1, 25), (Zelle{'*', 15, 1, false}));
  EXPECT_EQ(u.ZelleAn(40, 12).hg, 1);
  // The frame leaves 15 on 1 as the current colours, so later output continues in them.
  EXPECT_EQ(u.konsole.Vordergrund(), 15);
  EXPECT_EQ(u.konsole.Hintergrund(), 1);
}

// Names of 30 characters each and a four-digit number give 7 + 30 + 1 + 30 + 7 = 75 characters.
// Zentriert then has two stars left, one per side, and the line still ends at column 79.
TEST(Bildschirmrahmen, FusszeileMitLangemNamen) {
  Umgebung u;
  u.Kunden({KundeMit(1234, std::string(30, 'V'), std::string(30, 'N'))});
  u.Laden(1);
  Bildschirmrahmen(u.p, CP437("x"));
  const std::string text = "Kunde: " + std::string(30, 'V') + " " + std::string(30, 'N') + "   1234";
  ASSERT_EQ(text.size(), 75u);
  EXPECT_EQ(u.Zeile(25), "* " + text + " *");
  EXPECT_EQ(u.ZelleAn(80, 25).zeichen, ' ');
}

namespace {
// Finds the highlighted button by background 3 in column 24; button k lies in row 2 * k + 6, so
// rows 8 to 22 are searched. Returns 0 if none is highlighted and -1 as soon as there is more than
// one, so a forgotten old highlight is noticed too.
int Cyan(const Umgebung& u) {
  int gefunden = 0;
  for (int k = 1; k <= 8; ++k)
    if (u.ZelleAn(24, 2 * k + 6).hg == 3) gefunden = gefunden ? -1 : k;
  return gefunden;
}
}  // namespace

// The button covers columns 24 to 54: two blanks, the text, and filling up to 31 cells. The shadow
// consists of half blocks (223, ▀), one column to the right and one row below. To the right the
// lower half is the dark one, so colour 0 is the background; below it is the upper half, so the
// colours are swapped.
TEST(MenueKnopf, KnopfUndSchatten) {
  Umgebung u;
  MenueKnopf(u.konsole, 1, CP437("Kundenmenü"), 6);
  EXPECT_EQ(u.Zeile(8, 24, 31), "  Kundenmenü" + std::string(19, ' '));
  for (int sp = 24; sp <= 54; ++sp) EXPECT_EQ(u.ZelleAn(sp, 8).hg, 6) << sp;
  EXPECT_EQ(u.ZelleAn(26, 8).vg, 15);
  EXPECT_EQ(u.ZelleAn(55, 8), (Zelle{223, 1, 0, false}));
  EXPECT_EQ(u.ZelleAn(24, 9).zeichen, ' ');
  for (int sp = 25; sp <= 55; ++sp) EXPECT_EQ(u.ZelleAn(sp, 9), (Zelle{223, 0, 1, false})) << sp;
  // The colours of the shadow stay set; whoever writes next has to choose its own.
  EXPECT_EQ(u.konsole.Vordergrund(), 1);
  EXPECT_EQ(u.konsole.Hintergrund(), 0);
}

TEST(Befehlsfeld, BeschriftungUndSchatten) {
  Umgebung u;
  Befehlsfeld(u.konsole);
  EXPECT_EQ(u.Zeile(5, 36, 9), "Befehle:▀");
  EXPECT_EQ(u.ZelleAn(36, 5), (Zelle{'B', 15, 7, false}));
  EXPECT_EQ(u.ZelleAn(44, 5), (Zelle{223, 1, 0, false}));
  for (int sp = 37; sp <= 44; ++sp) EXPECT_EQ(u.ZelleAn(sp, 6), (Zelle{223, 0, 1, false})) << sp;
}

// Up from the first button wraps to the last, here 6 in row 18. Enter on the last button ends the
// loop without calling the action.
TEST(Menueschleife, HochVomErstenKnopfIstExit) {
  Umgebung u;
  int aktionen = 0;
  u.tastatur.Hoch().Enter();
  Menueschleife(u.p, CP437("H A U P T M E N Ü"), Menuepunkte(u.p, 1, 6), [&](int) { ++aktionen; });
  EXPECT_EQ(aktionen, 0);
  EXPECT_EQ(Cyan(u), 6);
  EXPECT_EQ(u.Zeile(18, 26, 4), "Exit");
}

TEST(Menueschleife, AuswahlBleibtNachDerAktionUndUmlaufNachUnten) {
  Umgebung u;
  // cyan is read inside the action, so the menu must still be on the screen with the chosen button
  // highlighted when the action runs. The 'x' in the script must change nothing, and Esc ends the
  // loop without an action.
  std::vector<int> gewaehlt, cyan;
  // Runter, Enter → 2; danach wieder Knopf 2; Hoch, Hoch → 6, Runter → 1.
  u.tastatur.Runter().Enter().Hoch().Hoch().Runter().Code('x').Enter().Esc();
  Menueschleife(u.p, CP437("H A U P T M E N Ü"), Menuepunkte(u.p, 1, 6), [&](int k) {
    gewaehlt.push_back(k);
    cyan.push_back(Cyan(u));
  });
  EXPECT_EQ(gewaehlt, (std::vector<int>{2, 1}));
  EXPECT_EQ(cyan, (std::vector<int>{2, 1}));
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

// The action receives the position within this menu, so it gets 1 although the items were
// requested with 7 and 8. Without discarding, the two Enter keys typed ahead would choose the
// button twice more; only the Esc scripted after them may arrive and end the loop.
TEST(Menueschleife, VorausgetippteTastenWerdenVerworfen) {
  Umgebung u;
  std::vector<int> gewaehlt;
  u.tastatur.Enter();
  Menueschleife(u.p, CP437("K"), Menuepunkte(u.p, 7, 8), [&](int k) {
    gewaehlt.push_back(k);
    // Während der Aktion getippt: darf das Menü nicht erreichen.
    if (gewaehlt.size() == 1) u.tastatur.VorausCode(taste::Enter).VorausCode(taste::Enter).Esc();
  });
  EXPECT_EQ(gewaehlt, (std::vector<int>{1}));
}

// The selection starts on the left and stops at the right edge: after two steps to the right it is
// still 2, where wrapping around would give 1.
TEST(JaNeinAuswahl, RechtsZweimalDannEnterEscOhneWirkung) {
  Umgebung u;
  u.tastatur.Esc().Rechts().Rechts().Esc().Enter();
  EXPECT_EQ(JaNeinAuswahl(u.p, 13, CP437("  JA  "), CP437(" NEIN "), 20), 2);
  // The first button begins in column 10, and its shadow follows directly behind the text in
  // column 16. The last argument places the second button, here column 20 with its shadow in 26.
  EXPECT_EQ(u.Zeile(13, 10, 17), "  JA  ▀    NEIN ▀");
  EXPECT_EQ(u.ZelleAn(10, 13).hg, 6);
  EXPECT_EQ(u.ZelleAn(20, 13).hg, 3);
  EXPECT_EQ(u.ZelleAn(16, 13), (Zelle{223, 1, 0, false}));
  EXPECT_EQ(u.ZelleAn(26, 13), (Zelle{223, 1, 0, false}));
  for (int sp : {11, 16, 21, 26}) EXPECT_EQ(u.ZelleAn(sp, 14), (Zelle{223, 0, 1, false})) << sp;
  EXPECT_EQ(u.ZelleAn(10, 14).zeichen, ' ');

  u.tastatur.Links().Links().Enter();
  EXPECT_EQ(JaNeinAuswahl(u.p, 13, CP437("  JA  "), CP437(" NEIN "), 20), 1);
  u.tastatur.Enter();
  EXPECT_EQ(JaNeinAuswahl(u.p, 15, CP437("neuer Versuch"), CP437("zum Hauptmenü"), 30), 1);
  // The shadow follows the length of the text: 13 characters from column 10 end in 22, and from
  // column 30 in 42.
  EXPECT_EQ(u.ZelleAn(23, 15), (Zelle{223, 1, 0, false}));
  EXPECT_EQ(u.ZelleAn(43, 15), (Zelle{223, 1, 0, false}));
}
