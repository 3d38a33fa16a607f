// Prüfungen am Bild der Konsole im Speicher, die viele Bildschirme teilen:
// ein Eingabekasten und ein Knopf der JA/NEIN-Auswahl, je mit Schatten,
// und ein offenes Feld.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/umgebung.h"

// Ein Eingabekasten: breite Zellen Hintergrund 6, rechts "▀" 1 auf 0,
// darunter eine Spalte weiter rechts breite × "▀" 0 auf 1; unter seiner
// ersten Zelle bleibt es leer.
inline void KastenPruefen(const Umgebung& u, int spalte, int zeile, int breite) {
  SCOPED_TRACE("Kasten ab Spalte " + std::to_string(spalte) + ", Zeile " + std::to_string(zeile));
  for (int sp = spalte; sp < spalte + breite; ++sp) EXPECT_EQ(u.ZelleAn(sp, zeile).hg, 6) << sp;
  EXPECT_EQ(u.ZelleAn(spalte + breite, zeile), (Zelle{223, 1, 0, false}));
  EXPECT_EQ(u.ZelleAn(spalte, zeile + 1).zeichen, ' ');
  for (int sp = spalte + 1; sp <= spalte + breite; ++sp)
    EXPECT_EQ(u.ZelleAn(sp, zeile + 1), (Zelle{223, 0, 1, false})) << sp;
}

// Ein Knopf der JA/NEIN-Auswahl (sechs Zeichen) mit seinem Schatten.
inline void KnopfPruefen(const Umgebung& u, int spalte, int zeile, const std::string& text, int hg) {
  SCOPED_TRACE("Knopf " + text);
  EXPECT_EQ(u.Zeile(zeile, spalte, 6), text);
  for (int sp = spalte; sp < spalte + 6; ++sp) {
    EXPECT_EQ(u.ZelleAn(sp, zeile).hg, hg) << sp;
    EXPECT_EQ(u.ZelleAn(sp, zeile).vg, 15) << sp;
  }
  EXPECT_EQ(u.ZelleAn(spalte + 6, zeile), (Zelle{223, 1, 0, false}));
  for (int sp = spalte + 1; sp <= spalte + 6; ++sp)
    EXPECT_EQ(u.ZelleAn(sp, zeile + 1), (Zelle{223, 0, 1, false})) << sp;
}

// Ein offenes Feld: der Cursor steht an seinem Anfang, Getipptes erscheint
// weiß auf braun.
inline void FeldOffen(const Umgebung& u, int spalte, int zeile) {
  EXPECT_EQ(u.konsole.CursorSpalte(), spalte);
  EXPECT_EQ(u.konsole.CursorZeile(), zeile);
  EXPECT_EQ(u.konsole.Vordergrund(), 15);
  EXPECT_EQ(u.konsole.Hintergrund(), 6);
}
