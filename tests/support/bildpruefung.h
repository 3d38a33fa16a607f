// Was ein Bild der Konsole (bildschirmbild.h) nicht zeigt und viele
// Bildschirme teilen: ein offenes Feld, der Cursor an seinem Anfang.
#pragma once

#include <gtest/gtest.h>

#include "support/umgebung.h"

// Ein offenes Feld: der Cursor steht an seinem Anfang, Getipptes erscheint
// weiß auf braun.
inline void FeldOffen(const Umgebung& u, int spalte, int zeile) {
  EXPECT_EQ(u.konsole.CursorSpalte(), spalte);
  EXPECT_EQ(u.konsole.CursorZeile(), zeile);
  EXPECT_EQ(u.konsole.Vordergrund(), 15);
  EXPECT_EQ(u.konsole.Hintergrund(), 6);
}
