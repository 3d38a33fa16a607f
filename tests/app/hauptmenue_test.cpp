// Das Hauptmenü und der Programmlauf: Start, Esc, Schlussbild.
#include "app/hauptprogramm.h"
#include "app/hauptmenue.h"

#include <gtest/gtest.h>

#include "support/umgebung.h"

TEST(Hauptprogramm, ErsterStartLegtKundenDatAnUndEndetGrau) {
  Umgebung u;
  u.tastatur.Enter();  // Datum bestätigen
  u.tastatur.Esc();    // Hauptmenü verlassen
  Hauptprogramm(u.p);
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), "");
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  EXPECT_EQ(u.bestand.ArtikelEnde(), 1);
  EXPECT_EQ(u.ZelleAn(1, 1), (Zelle{' ', 7, 0, false}));
  EXPECT_EQ(u.ZelleAn(80, 25), (Zelle{' ', 7, 0, false}));
  EXPECT_EQ(u.konsole.CursorSpalte(), 1);
  EXPECT_EQ(u.konsole.CursorZeile(), 1);
}

TEST(Hauptmenue, KnoepfeUndAuswahlNachDerAktion) {
  Umgebung u;
  u.Laden();
  // "Artikelmenü" ohne gewählten Kunden: Sperrtext, eine Taste, zurück.
  u.tastatur.Runter().Enter().Code('x').Esc();
  Hauptmenue(u.p);
  const char* texte[] = {"Kundenmenü", "Artikelmenü", "Tageskasse", "Artikel löschen", "Abrechnung", "Exit"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(texte[k - 1]);
    EXPECT_EQ(u.Zeile(2 * k + 6, 26, 28).substr(0, std::string(texte[k - 1]).size()), texte[k - 1]);
    // Nach der Rückkehr ist derselbe Punkt noch gewählt.
    EXPECT_EQ(u.ZelleAn(24, 2 * k + 6).hg, k == 2 ? 3 : 6);
  }
  EXPECT_EQ(u.Zeile(25), std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*'));
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}
