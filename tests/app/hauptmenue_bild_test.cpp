// Das Hauptmenü als ganzes Bild: Rahmen mit Datum und Fußzeile der
// gewählten Kundin, "Befehle:", sechs Knöpfe mit Schatten, genau einer cyan.
#include "app/hauptmenue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bildschirmbild.h"
#include "support/umgebung.h"

TEST(HauptmenueBild, RahmenBefehleUndKnoepfe) {
  // Am 5. 3. stehen vor Tag und Monat Blanks statt Nullen.
  Umgebung u(D(5, 3, 2026));
  u.Kunden({KundeMit(7, "Erika", "Muster")});
  u.Laden(1);
  SkriptTastatur& t = u.tastatur;
  std::string bild;
  t.Pruefen([&] {
    bild = Bildtext(u.konsole);
    EXPECT_EQ(bild, R"(
                     Bestandsverwaltung für Quendelmarkt              5. 3.2026
****************************** H A U P T M E N Ü ******************************


                                   Befehle:▀
                                    ▀▀▀▀▀▀▀▀

                         Kundenmenü                   ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Artikelmenü                  ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Tageskasse                   ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Artikel löschen              ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Abrechnung                   ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Exit                         ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀





*************************** Kunde: Erika Muster   7 ***************************
)");
    // Knopf 1 cyan, die übrigen braun, "Befehle:" hellgrau; die 0 ist der
    // Grund des "▀" rechts neben jedem Knopf und neben "Befehle:".
    EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                                   777777770


                       33333333333333333333333333333330

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660







)");
    // Titel und Datum hellgrau, sonst weiß; das "▀" rechts daneben blau (1),
    // die Schattenzeilen darunter schwarz (0).
    EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777              77 777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF F F F F F F F F F FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF


                                   FFFFFFFF1
                                    00000000

                         FFFFFFFFFF                   1
                        0000000000000000000000000000000
                         FFFFFFFFFFF                  1
                        0000000000000000000000000000000
                         FFFFFFFFFF                   1
                        0000000000000000000000000000000
                         FFFFFFF FFFFFFF              1
                        0000000000000000000000000000000
                         FFFFFFFFFF                   1
                        0000000000000000000000000000000
                         FFFF                         1
                        0000000000000000000000000000000





FFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFFF FFFFFF   F FFFFFFFFFFFFFFFFFFFFFFFFFFF
)");
  });
  // Hoch auf Punkt 1 wählt "Exit"; nur die Farben der zwei Knöpfe ändern sich.
  t.Sonder(taste::Hoch);
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole), bild);
    EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                                   777777770


                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       33333333333333333333333333333330







)");
  });
  t.Esc();
  Hauptmenue(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
}
