// Kundendaten ansehen: alle Felder in ihren Zeilen, die Nummer ohne
// führende Zeichen; nichts wird geändert.
#include "kunden/kundendaten_ansehen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bildschirmbild.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"

// Loads a two-customer table with the second one selected, runs the view screen on scripted keys
// and compares the drawn picture with the expected one. Afterwards the data file, the selection
// and the log must be as they were before, so the screen may read but not write.
TEST(KundendatenAnsehen, BeschriftungUndWertJeZeile) {
  struct Fall {
    const char* name;
    Kunde kunde;
    const char* bild;  // Zeilen 2–18
  } faelle[] = {
      {"voll",
       [] {
         Kunde k = KundeMit(42, "Jürgen", "Weiß");
         k.SetzeStrasse(CP437("Hauptstraße 1"));
         k.SetzePlzOrt(CP437("12345 Öhringen"));
         k.SetzeTelefon(CP437("0815"));
         return k;
       }(),
       R"(
***************************** Kundendaten ansehen *****************************


 Vorname:       Jürgen

 Name:          Weiß

 Straße:        Hauptstraße 1

 PLZ und Ort:   12345 Öhringen

 Telefon:       0815

 Kundennummer:  42


DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!
)"},
      {"leer, einstellige Nummer", KundeMit(7), R"(
***************************** Kundendaten ansehen *****************************


 Vorname:

 Name:

 Straße:

 PLZ und Ort:

 Telefon:

 Kundennummer:  7


DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!
)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // The tested customer sits at position 2 but carries number 42 or 7, so showing the position
    // instead of the number would fail.
    u.Kunden({KundeMit(1, "A", "B"), f.kunde});
    u.Laden(2);
    const std::string vorher = u.ordner.Lesen("Kunden.dat");
    // The typed-ahead x must be discarded; the space then ends the screen. If x ended it, the
    // space would remain and the count below would not be 0.
    u.tastatur.Voraus("x").Code(' ');
    KundendatenAnsehen(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    // Die Werte ohne Kästen, alles weiß auf blau.
    EXPECT_EQ(Bildtext(u.konsole, 2, 18), f.bild);
    EXPECT_EQ(Hintergrundkarte(u.konsole), std::string(26, '\n'));
    EXPECT_EQ(Vordergrundkarte(u.konsole, 2, 24).find_first_not_of("F \n"), std::string::npos);
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), vorher);
    EXPECT_EQ(u.bestand.AktuellerKunde, 2);
    EXPECT_TRUE(u.protokoll.empty());
  }
}
