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
#include "support/umgebung.h"
#include "plattform/cp437.h"

// Drives the customer menu with scripted keys and checks its buttons, the screens they open, the
// button selected on return and the footer. The keys must be queued before the call, since the
// menu runs until Esc or until the script is used up. The last test bypasses the menu and calls
// three screens directly without a chosen customer.
TEST(Kundenmenue, KnoepfeUndEscZurueck) {
  Umgebung u;
  u.Laden();
  u.tastatur.Esc();
  Kundenmenue(u.p);
  EXPECT_EQ(u.Zeile(2), std::string(29, '*') + " K U N D E N M E N Ü " + std::string(29, '*'));
  const char* texte[] = {"Kunde nach Name auswählen", "Kunde nach Nummer auswählen", "neuer Kunde",
                         "Kunde bearbeiten", "Kunde löschen", "Kundendaten ansehen",
                         "Kunde auszahlen", "zurück zum Hauptmenü"};
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(texte[k - 1]);
    // Button k stands in row 2k + 6, so the eight buttons occupy every second row from 8 to 22.
    // The length is counted in CP437 because an umlaut takes two bytes in UTF-8.
    EXPECT_EQ(u.Zeile(2 * k + 6, 26, static_cast<int>(CP437(texte[k - 1]).size())), texte[k - 1]);
  }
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
    u.Laden(1);
    // The menu starts on button 1, so button k needs k - 1 steps; button 1 needs none.
    for (int i = 1; i < f.knopf; ++i) u.tastatur.Runter();
    u.tastatur.Enter();
    // Der Bildschirm wartet auf seine erste Taste: das Skript ist zu Ende.
    EXPECT_THROW(Kundenmenue(u.p), SkriptLeer);
    // The exception leaves the picture as it was last drawn, so the heading can still be read.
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
  u.tastatur.Enter().Code('x').Esc();
  Kundenmenue(u.p);
  // Column 24 lies inside the button, to the left of its text at column 26. Background 3 may
  // appear only at button 6.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(u.ZelleAn(24, 2 * k + 6).hg, k == 6 ? 3 : 6) << k;
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(Kundenmenue, FusszeileZeigtDieNeueWahl) {
  Umgebung u;
  u.Kunden({KundeMit(7, "Anna", "Zeller"), KundeMit(42, "Jürgen", "Weiß")});
  u.Laden();
  // Opens button 2, enters the number and leaves the menu with Esc, after the footer has been
  // redrawn.
  u.tastatur.Runter().Enter().Text("42").Enter().Esc();
  Kundenmenue(u.p);
  const std::string fuss = "Kunde: Jürgen Weiß   42";  // 23 Zeichen
  // 27 stars, a blank, 23 characters, a blank and 27 stars make 79 columns. The text covers
  // columns 29 to 51, so column 40 below lies within it.
  EXPECT_EQ(u.Zeile(25), std::string(27, '*') + " " + fuss + " " + std::string(27, '*'));
  EXPECT_EQ(u.ZelleAn(40, 25).vg, 15);
  EXPECT_EQ(u.ZelleAn(40, 25).hg, 1);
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
    // A customer exists but none is chosen, so it is the missing choice that locks the screen and
    // not an empty table.
    u.Laden(0);
    const std::string vorher = u.ordner.Lesen("Kunden.dat");
    // Vorausgetippte Tasten verwirft der Bildschirm; eine Taste beendet ihn.
    u.tastatur.Voraus("ab").Enter();
    f.bildschirm(u.p);
    EXPECT_NE(u.Zeile(2).find(std::string(" ") + f.ueberschrift + " "), std::string::npos);
    EXPECT_EQ(u.Zeile(5), "Sie sollten erst einen Kunden auswählen!");
    EXPECT_EQ(u.Zeile(7), "DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!");
    EXPECT_EQ(u.ZelleAn(1, 7), (Zelle{'D', 15, 1, false}));
    EXPECT_EQ(u.Zeile(8), "");
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), vorher);
    EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  }
}
