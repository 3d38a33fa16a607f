// Das Hauptmenü und der Programmlauf: Start, Esc, Schlussbild.
#include "app/hauptprogramm.h"
#include "app/hauptmenue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/bildschirmbild.h"
#include "support/umgebung.h"

// Both keys are queued before Hauptprogramm runs: the Enter answers the date question and the Esc
// leaves the main menu, which ends the run. The test writes no data itself, so the empty
// Kunden.dat found afterwards was created by the program.
TEST(Hauptprogramm, ErsterStartLegtKundenDatAnUndEndetGrau) {
  Umgebung u;
  u.tastatur.Enter();  // Datum bestätigen
  u.tastatur.Esc();    // Hauptmenü verlassen
  Hauptprogramm(u.p);
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), "");
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  EXPECT_EQ(u.bestand.ArtikelEnde(), 1);
  // Leer und ganz schwarz, hellgrau eingestellt für das, was danach kommt.
  EXPECT_EQ(Bildtext(u.konsole), std::string(26, '\n'));
  // The map starts with a line break, followed by 25 rows of 80 zeros with a line break each. The
  // text picture of the same screen is just 1 + 25 = 26 line breaks, because it drops blanks at
  // the end of a row.
  std::string schwarz = "\n";
  for (int zeile = 1; zeile <= 25; ++zeile) schwarz += std::string(80, '0') + '\n';
  EXPECT_EQ(Hintergrundkarte(u.konsole), schwarz);
  EXPECT_EQ(u.konsole.Vordergrund(), 7);
  EXPECT_EQ(u.konsole.Hintergrund(), 0);
  EXPECT_EQ(u.konsole.CursorSpalte(), 1);
  EXPECT_EQ(u.konsole.CursorZeile(), 1);
}

TEST(Hauptmenue, KnoepfeUndAuswahlNachDerAktion) {
  Umgebung u;
  u.Laden();
  // "Artikelmenü" ohne gewählten Kunden: Sperrtext, eine Taste, zurück.
  u.tastatur.Runter().Enter().Code('x');
  // Das Menü ganz neu, ohne Rest des Sperrtexts; der Punkt ist noch gewählt
  // (cyan). Die Vordergrundfarben zeigt hauptmenue_bild_test.
  u.tastatur.Pruefen([&] {
    // This check sits in the key script, so it sees the screen while Hauptmenue is still running,
    // after the x has dismissed the lock text.
    EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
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





************************ Kunde: kein Kunde ausgewählt! ************************
)");
    // The row of 3s is the selected entry Artikelmenü, the rows of 6s are the others. The 0
    // closing each row lies under the shadow character: Befehle: has 8 cells, hence eight 7s and
    // one 0.
    EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                                   777777770


                       66666666666666666666666666666660

                       33333333333333333333333333333330

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       66666666666666666666666666666660







)");
  });
  u.tastatur.Esc();
  Hauptmenue(u.p);
  // The Esc stands behind the check in the script, so nothing left over also means the lock text
  // took exactly one key.
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}
