// Die Artikelliste als ganzes Bild: Gitter, Spaltenköpfe, Artikel verkauft
// und unverkauft, bezahlt und offen, Preise 0 und 999.99, leere Zeile und
// die Cursorzelle weiß auf braun.
#include "artikel/artikelliste.h"

#include <gtest/gtest.h>

#include "artikel_hilfe.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"

// Runs the article list with scripted keys and compares the complete screen in three layers:
// characters, background colours and foreground colours. The keys are queued first, then the
// check, then Esc, and only the call to Artikelliste works through them. That order matters,
// because the check has to run while the list is still open with its cursor in place. The final
// look at the keyboard confirms that the list took the whole script.
TEST(ArtikellisteBild, NormaleListeMitCursorAufUnverkauft) {
  // The fixed date appears in the title row, so the expected picture does not depend on the day of
  // the run.
  Umgebung u(D(5, 3, 2026));
  // Three articles cover the states a row can show: sold and paid, unsold, and sold but unpaid.
  // The last one also has a purchase price of 0, a sale price that fills all six places and an
  // empty storage place.
  artikeltest::KundinMit(u, {ArtikelMit(1, "Teekanne", 12.5, 20, D(1, 2, 2026), D(5, 3, 2026), D(9, 3, 2026), "R1"),
                             ArtikelMit(2, "Standuhr mit Pendel", 150, 0, D(15, 1, 2026), {}, {}, "Kist"),
                             ArtikelMit(12, "Vase", 0, 999.99, D(3, 3, 2026), D(4, 3, 2026), {}, "")});
  // A reference, since the keys must reach the keyboard that belongs to u; a copy would leave the
  // list without input.
  SkriptTastatur& t = u.tastatur;
  // Eine Zeile hinunter, drei Spalten nach rechts: vDatum der Standuhr.
  t.Sonder(taste::Runter).Rechts().Rechts().Rechts();
  // The lambda is queued behind the cursor keys and captures by reference, so it sees the console
  // as it stands at that point of the script. The cursor starts in the name column, the second,
  // and three steps right lead to the fifth, vDatum. One step down puts it on the second article,
  // in screen row 7.
  t.Pruefen([&] {
    // The raw string opens with a line break, so row 1 of the screen is the second line of the
    // literal. Rows 3 to 5 hold the top edge and heads, rows 6 to 23 the 18 table rows, row 24 the
    // bottom edge. The two colour maps below use the same layout with one hex digit per cell. In
    // the background map the ten digits 6 stand at columns 47 to 56 of row 7, exactly the width of
    // vDatum; in the foreground map blank cells stay blank.
    EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt              5. 3.2026
********************** Liste aller Artikel  ESC to Exit ***********************
╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╦════╗
║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║vPreis║zDatum    ║wo  ║
╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╬════╣
║  1║Teekanne              ║ 1. 2.2026║ 12.50║ 5. 3.2026║ 20.00║ 9. 3.2026║R1  ║
║  2║Standuhr mit Pendel   ║15. 1.2026║150.00║unverkauft║  0.00║ unbezahlt║Kist║
║ 12║Vase                  ║ 3. 3.2026║  0.00║ 4. 3.2026║999.99║ unbezahlt║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════╩══════════╩════╝
*************************** Kunde: Erika Muster   7 ***************************
)");
    // Nur die Cursorzelle ist nicht blau.
    EXPECT_EQ(Hintergrundkarte(u.konsole), R"(






                                              6666666666


















)");
    // Köpfe hellgrün (A), Gitter hellgrau (7), Werte weiß (F), Preise 0
    // hellrot (C), "unverkauft" und " unbezahlt" gelb (E); in der
    // Cursorzelle ist "unverkauft" weiß.
    EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777              77 777777
FFFFFFFFFFFFFFFFFFFFFF FFFFF FFFFF FFFFFFF  FFF FF FFFF FFFFFFFFFFFFFFFFFFFFFFF
77777777777777777777777777777777777777777777777777777777777777777777777777777777
7AAA7AAAAAAAAAAA           7AAAAAA    7AAAAAA7AAAAAA    7AAAAAA7AAAAAA    7AA  7
77777777777777777777777777777777777777777777777777777777777777777777777777777777
7  F7FFFFFFFF              7 FF FFFFFF7 FFFFF7 FF FFFFFF7 FFFFF7 FF FFFFFF7FF  7
7  F7FFFFFFFF FFF FFFFFF   7FFF FFFFFF7FFFFFF7FFFFFFFFFF7  CCCC7 EEEEEEEEE7FFFF7
7 FF7FFFF                  7 FF FFFFFF7  CCCC7 FF FFFFFF7FFFFFF7 EEEEEEEEE7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
7   7                      7          7      7          7      7          7    7
77777777777777777777777777777777777777777777777777777777777777777777777777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFFF FFFFFF   F FFFFFFFFFFFFFFFFFFFFFFFFFFF
)");
  });
  // Esc comes after the check, because it ends the list and with it the picture to be compared.
  // Without it the list would go on asking for keys when the script has run out.
  t.Esc();
  // Plays the whole script inside this one call: 'b' selects the list with all columns, 'a' all
  // articles.
  Artikelliste(u.p, 'b', 'a', 0, 0);
  // Keys left over would mean that the list ended early, and then the queued comparisons might not
  // have run.
  EXPECT_EQ(t.Uebrig(), 0u);
}
