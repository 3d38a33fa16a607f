// Die Tageskasse als ganzes Bild: nach einem Verkauf mit neuem Preis und im
// nächsten Gang, der nur die Summe behält.
#include "kasse/tageskasse.h"

#include <gtest/gtest.h>

#include "support/bildschirmbild.h"
#include "kasse/tageskasse_hilfe.h"
#include "support/umgebung.h"

using tageskassetest::Kassieren;

TEST(TageskasseBild, NachVerkaufMitNeuemPreisUndImNaechstenGang) {
  Umgebung u;
  u.Kunden({KundeMit(5, "Anna", "Berg"), KundeMit(7, "Clara", "Dorn")});
  u.Artikel(5, {ArtikelMit(1, "Lampe", 6, 12.5, D(1, 12, 2026))});
  u.Artikel(7, {ArtikelMit(1, "Stuhl", 10, 20, D(3, 12, 2026)), ArtikelMit(3, "Tisch", 2, 3, D(4, 12, 2026))});
  u.Laden(0);
  SkriptTastatur& t = u.tastatur;
  // Kundin 7, Artikel 3, Preis nicht korrekt, neuer Preis 4,5.
  t.Text("7").Enter().Text("3").Enter().Rechts().Enter().Text("4,5").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
********************************* Tageskasse **********************************


 Kundennummer:  7   ▀                            Gesamt: 4.50 DM
                 ▀▀▀▀
 Artikelnummer: 3   ▀
                 ▀▀▀▀

Preis: 3.00 DM   Ist dies korrekt?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀

 neuer Preis:   4.5   ▀
                 ▀▀▀▀▀▀

Wollen Sie einen weiteren Artikel als verkauft deklarieren?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀



************************ Kunde: kein Kunde ausgewählt! ************************
)");
    // Die Felder braun (6), der gewählte Knopf cyan (3): NEIN bei der
    // Preisfrage, JA bei der Frage nach dem nächsten Artikel.
    EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                66660

                66660




         6666660   3333330


                6666660




         3333330   6666660





)");
    EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF


 FFFFFFFFFFFFF  F   1                            FFFFFFF FFFF FF
                 0000
 FFFFFFFFFFFFFF F   1
                 0000

FFFFFF FFFF FF   FFF FFFF FFFFFFFF

           FF  1    FFFF 1
          000000    000000

 FFFFF FFFFFF   FFF   1
                 000000

FFFFFF FFF FFFFF FFFFFFFF FFFFFFF FFF FFFFFFFF FFFFFFFFFFFF

           FF  1    FFFF 1
          000000    000000



FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
  });
  // JA: ein neuer Gang auf frischem Bild, die Summe bleibt.
  t.Enter();
  t.Pruefen([&] { EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
********************************* Tageskasse **********************************


 Kundennummer:      ▀                            Gesamt: 4.50 DM
                 ▀▀▀▀
 Artikelnummer:     ▀
                 ▀▀▀▀
















************************ Kunde: kein Kunde ausgewählt! ************************
)"); });
  t.Esc();
  Kassieren(u);
}
