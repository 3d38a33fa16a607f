// Das Kundenmenü: welche Knöpfe wohin führen, und die Sperre der
// Bildschirme, die einen gewählten Kunden brauchen.
#include "kunden/kundenmenue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/menuetexte.h"
#include "kunden/kunde_bearbeiten.h"
#include "kunden/kunde_loeschen.h"
#include "kunden/kundendaten_ansehen.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"

// Drives the customer menu, and the screens behind it, with scripted keys, then compares screen
// text and colour maps with expected pictures. The script has to be queued before the call,
// because the menu runs until a key leaves it or the script runs dry. Buttons 1 to 6 are opened
// through the menu. The last test calls three screens directly without a selected customer, which
// shows that the lock lies in the screens themselves and not in the menu.
TEST(Kundenmenue, KnoepfeUndEscZurueck) {
  Umgebung u;
  u.Laden();
  u.tastatur.Esc();
  Kundenmenue(u.p);
  // Acht Knöpfe mit Schatten, der erste cyan, die übrigen braun.
  EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
***************************** K U N D E N M E N Ü *****************************


                                   Befehle:▀
                                    ▀▀▀▀▀▀▀▀

                         Kunde nach Name auswählen    ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Kunde nach Nummer auswählen  ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         neuer Kunde                  ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Kunde bearbeiten             ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Kunde löschen                ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Kundendaten ansehen          ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Kunde auszahlen              ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         zurück zum Hauptmenü         ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

************************ Kunde: kein Kunde ausgewählt! ************************
)");
  // One digit per cell for the background colour, with blue left blank: 7 behind the label, 3 for
  // the chosen button, 6 for the others, 0 for the shadow at the right edge. The shadow below a
  // button is missing here because its cells keep the blue background.
  EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                                   777777770


                       33333333333333333333333333333330

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660



)");
  // The shadows are half a cell high, drawn with the upper half block. Below a button the
  // character is black (0) on blue; at the right edge it is blue (1) on black, so the dark part is
  // the lower half. Cells holding a space stay blank in this map.
  EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFF F F F F F F F F F F FFFFFFFFFFFFFFFFFFFFFFFFFFFFF


                                   FFFFFFFF1
                                    00000000

                         FFFFF FFFF FFFF FFFFFFFFF    1
                        0000000000000000000000000000000
                         FFFFF FFFF FFFFFF FFFFFFFFF  1
                        0000000000000000000000000000000
                         FFFFF FFFFF                  1
                        0000000000000000000000000000000
                         FFFFF FFFFFFFFFF             1
                        0000000000000000000000000000000
                         FFFFF FFFFFFF                1
                        0000000000000000000000000000000
                         FFFFFFFFFFF FFFFFFF          1
                        0000000000000000000000000000000
                         FFFFF FFFFFFFFF              1
                        0000000000000000000000000000000
                         FFFFFF FFF FFFFFFFFF         1
                        0000000000000000000000000000000

FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(Kundenmenue, JederKnopfOeffnetSeinenBildschirm) {
  struct Fall {
    const char* ueberschrift;
    int knopf;
  } faelle[] = {
      {"Kunde nach Name auswählen", 1}, {"Kunde nach Nummer auswählen", 2},
      {"Neuer Kunde", 3},               {"Kunde bearbeiten", 4},
      {"Kunde löschen", 5},             {"Kundendaten ansehen", 6},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ueberschrift);
    Umgebung u;
    u.Kunden({KundeMit(1, "Anna", "Zeller")});
    // With a customer selected, buttons 4 to 6 lead past the lock, which would show the same
    // heading.
    u.Laden(1);
    // The menu starts on button 1, so button n takes n - 1 steps down: button 4 needs three.
    for (int i = 1; i < f.knopf; ++i) u.tastatur.Runter();
    u.tastatur.Enter();
    // Der Bildschirm wartet auf seine erste Taste: das Skript ist zu Ende.
    EXPECT_THROW(Kundenmenue(u.p), SkriptLeer);
    EXPECT_NE(u.Zeile(2).find(std::string(" ") + f.ueberschrift + " "), std::string::npos) << u.Zeile(2);
  }
}

TEST(Kundenmenue, NachDemBildschirmIstDerselbeKnopfGewaehlt) {
  Umgebung u;
  u.Kunden({KundeMit(1, "Anna", "Zeller")});
  u.Laden(1);
  // Knopf 6 (ansehen), eine Taste zurück; Esc wählt Knopf 8, ohne neu zu
  // zeichnen: das Bild zeigt das Menü, wie es nach dem Bildschirm kam.
  for (int i = 0; i < 5; ++i) u.tastatur.Runter();
  // Enter opens the view screen, x closes it, and Esc then leaves the menu that has been drawn
  // again.
  u.tastatur.Enter().Code('x').Esc();
  Kundenmenue(u.p);
  EXPECT_EQ(Hintergrundkarte(u.konsole, 7, 24), R"(

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       33333333333333333333333333333330

                       66666666666666666666666666666660

                       66666666666666666666666666666660


)");
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(Kundenmenue, FusszeileZeigtDieNeueWahl) {
  Umgebung u;
  u.Kunden({KundeMit(7, "Anna", "Zeller"), KundeMit(42, "Jürgen", "Weiß")});
  u.Laden();
  // One step down reaches the selection by number. The customer with number 42 is at position 2,
  // so the input has to be matched against the numbers and not used as a table index.
  u.tastatur.Runter().Enter().Text("42").Enter().Esc();
  Kundenmenue(u.p);
  // Mittig zwischen Sternen, weiß auf blau.
  EXPECT_EQ(Bildtext(u.konsole, 25, 25), R"(
*************************** Kunde: Jürgen Weiß   42 ***************************
)");
  EXPECT_EQ(Hintergrundkarte(u.konsole, 25, 25), R"(

)");
  // The text with its outer spaces takes 25 of 79 columns, which leaves 54, or 27 stars on each
  // side. The umlaut and the ß count as one cell each, so centring must not go by UTF-8 bytes.
  EXPECT_EQ(Vordergrundkarte(u.konsole, 25, 25), R"(
FFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFFFF FFFF   FF FFFFFFFFFFFFFFFFFFFFFFFFFFF
)");
}

TEST(OhneKunde, GesperrteBildschirmeWartenAufEineTaste) {
  struct Fall {
    const char* ueberschrift;
    std::function<void(Programm&)> bildschirm;
  } faelle[] = {
      {"Kunde bearbeiten", KundeBearbeiten},
      {"Kunde löschen", KundeLoeschen},
      {"Kundendaten ansehen", KundendatenAnsehen},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ueberschrift);
    Umgebung u;
    u.Kunden({KundeMit(1, "Anna", "Zeller")});
    // The table has a customer but none is selected: the lock depends on the selection, not on an
    // empty table.
    u.Laden(0);
    const std::string vorher = u.ordner.Lesen("Kunden.dat");
    // Vorausgetippte Tasten verwirft der Bildschirm; eine Taste beendet ihn.
    u.tastatur.Voraus("ab").Enter();
    f.bildschirm(u.p);
    EXPECT_NE(u.Zeile(2).find(std::string(" ") + f.ueberschrift + " "), std::string::npos);
    // Nur die Sperre, weiß auf blau.
    EXPECT_EQ(Bildtext(u.konsole, 3, 24), R"(


Sie sollten erst einen Kunden auswählen!

DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!

















)");
    // A leading line break plus one for each of the 25 lines gives 26. Any input box or button
    // would add digits, so this also proves that no form was drawn behind the message.
    EXPECT_EQ(Hintergrundkarte(u.konsole), std::string(26, '\n'));
    EXPECT_EQ(Vordergrundkarte(u.konsole, 3, 24), R"(


FFF FFFFFFF FFFF FFFFF FFFFFF FFFFFFFFFF

FFFFFFF FFF FFFF FFFFF FF FFF FFFFFFFFFF FFFFFFFFFFFFFFF

















)");
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    // This matters most for editing and deleting, which must stop before they touch the table.
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), vorher);
    EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  }
}
