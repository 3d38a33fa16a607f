// Die laufende Summe der Tageskasse: wird sie kürzer (ein gespeicherter
// negativer Preis), bleibt vom alten Text nichts in der Zeile stehen.
#include <gtest/gtest.h>

#include "kasse/tageskasse.h"
#include "kasse/tageskasse_hilfe.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"

using tageskassetest::Kassieren;

TEST(TageskasseSumme, KuerzereSummeLaesstKeinenRest) {
  Umgebung u;
  u.Kunden({KundeMit(5, "Anna", "Berg")});
  u.Artikel(5, {ArtikelMit(1, "Sofa", 400, 1000, D(1, 12, 2026)),
                ArtikelMit(2, "Gutschrift", 0, -995, D(2, 12, 2026))});
  u.Laden();
  SkriptTastatur& t = u.tastatur;
  t.Text("5").Enter().Text("1").Enter().Enter();
  t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 1000.00 DM"); }).Enter();
  t.Text("5").Enter().Text("2").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(10), "Preis: -995.00 DM   Ist dies korrekt?");
    // Der neue Gang hat die Zeile neu gezeichnet: noch die alte Summe.
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 1000.00 DM");
  }).Enter();
  t.Pruefen([&] {
    // Bis zum Zeilenende Leerzeichen in den Farben des Rahmens; das Leeren
    // hat die Zeile darunter nicht berührt.
    EXPECT_EQ(Bildtext(u.konsole, 5, 6), R"(
 Kundennummer:  5   ▀                            Gesamt: 5.00 DM
                 ▀▀▀▀
)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 5, 6), R"(
                66660

)");
    EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 6), R"(
 FFFFFFFFFFFFF  F   1                            FFFFFFF FFFF FF
                 0000
)");
    // Auch die Blanks sind weiß: die Karte zeigt sie nicht.
    for (int sp = 65; sp <= 80; ++sp) EXPECT_EQ(u.ZelleAn(sp, 5).vg, 15) << sp;
  });
  t.Rechts().Enter();
  Kassieren(u);
}
