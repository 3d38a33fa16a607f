// Kundendaten ansehen: alle Felder in ihren Zeilen, die Nummer ohne
// führende Zeichen; nichts wird geändert.
#include "kunden/kundendaten_ansehen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/umgebung.h"
#include "plattform/cp437.h"

// Shows one customer's data and checks labels, values and colours row by row, once with all fields
// filled and once with just a number. Typed-ahead input and one real key are queued before the
// call, because the screen waits for a key before it returns. Afterwards the file, the choice and
// the read log must be as before.
TEST(KundendatenAnsehen, BeschriftungUndWertJeZeile) {
  struct Fall {
    const char* name;
    Kunde kunde;
    const char* werte[6];
  } faelle[] = {
      {"voll",
       [] {
         Kunde k = KundeMit(42, "Jürgen", "Weiß");
         k.SetzeStrasse(CP437("Hauptstraße 1"));
         k.SetzePlzOrt(CP437("12345 Öhringen"));
         k.SetzeTelefon(CP437("0815"));
         return k;
       }(),
       {"Jürgen", "Weiß", "Hauptstraße 1", "12345 Öhringen", "0815", "42"}},
      {"leer, einstellige Nummer", KundeMit(7), {"", "", "", "", "", "7"}},
  };
  const struct {
    int zeile;
    const char* beschriftung;
  } zeilen[] = {{5, " Vorname:"}, {7, " Name:"}, {9, " Straße:"}, {11, " PLZ und Ort:"}, {13, " Telefon:"},
                {15, " Kundennummer:"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // The customer under test is at place 2, so a screen that simply showed the first record would
    // fail.
    u.Kunden({KundeMit(1, "A", "B"), f.kunde});
    u.Laden(2);
    const std::string vorher = u.ordner.Lesen("Kunden.dat");
    // The typed-ahead x must be discarded; only the blank after it ends the screen.
    u.tastatur.Voraus("x").Code(' ');
    KundendatenAnsehen(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_NE(u.Zeile(2).find(" Kundendaten ansehen "), std::string::npos);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(zeilen[i].beschriftung);
      const std::string b = zeilen[i].beschriftung;
      // The padding is counted in CP437, where " Straße:" has 8 characters and needs 8 blanks. In
      // UTF-8 the ß takes two bytes, which would give one blank too few.
      EXPECT_EQ(u.Zeile(zeilen[i].zeile, 1, 16), b + std::string(16 - CP437(b).size(), ' '));
      EXPECT_EQ(u.Zeile(zeilen[i].zeile, 17), f.werte[i]);
      // An empty value draws no character whose colours could be checked.
      if (*f.werte[i]) {
        EXPECT_EQ(u.ZelleAn(17, zeilen[i].zeile).hg, 1);
        EXPECT_EQ(u.ZelleAn(17, zeilen[i].zeile).vg, 15);
      }
    }
    EXPECT_EQ(u.Zeile(18), "DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!");
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), vorher);
    EXPECT_EQ(u.bestand.AktuellerKunde, 2);
    EXPECT_TRUE(u.protokoll.empty());
  }
}
