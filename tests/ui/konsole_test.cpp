// Die Konsole im Speicher: Farben, Umbruch, Rollen, Cursor.
#include "ui/konsole.h"

#include <gtest/gtest.h>

#include <string>

// The foreground is taken modulo 16, and 16 and above switch blinking on: 31 gives colour 15
// blinking, 16 gives colour 0 blinking. A value below 16 switches it off again. The background is
// taken modulo 8, so 9 becomes 1.
TEST(Konsole, FarbenModuloUndBlinken) {
  Konsole k;
  k.Textfarbe(31);
  EXPECT_EQ(k.Vordergrund(), 15);
  EXPECT_TRUE(k.Blinken());
  k.Textfarbe(15);
  EXPECT_FALSE(k.Blinken());
  k.Textfarbe(16);
  EXPECT_EQ(k.Vordergrund(), 0);
  EXPECT_TRUE(k.Blinken());
  k.Hintergrundfarbe(9);
  EXPECT_EQ(k.Hintergrund(), 1);
  k.CursorSetzen(3, 4);
  k.ZeichenAusgeben('x');
  EXPECT_EQ(k.ZelleAn(3, 4), (Zelle{'x', 0, 1, true}));
}

TEST(Konsole, LoeschenInAktuellenFarben) {
  Konsole k;
  k.Textfarbe(15);
  k.Hintergrundfarbe(1);
  // Moves the cursor away from the corner first, otherwise its return to column 1, row 1 would not
  // show.
  k.CursorSetzen(40, 12);
  k.BildschirmLoeschen();
  EXPECT_EQ(k.CursorSpalte(), 1);
  EXPECT_EQ(k.CursorZeile(), 1);
  EXPECT_EQ(k.ZelleAn(80, 25), (Zelle{' ', 15, 1, false}));
}

TEST(Konsole, UmbruchNachSpalte80) {
  Konsole k;
  k.CursorSetzen(79, 3);
  k.TextAusgeben(CP437("abc"));
  EXPECT_EQ(k.ZelleAn(79, 3).zeichen, 'a');
  EXPECT_EQ(k.ZelleAn(80, 3).zeichen, 'b');
  EXPECT_EQ(k.ZelleAn(1, 4).zeichen, 'c');
  EXPECT_EQ(k.CursorSpalte(), 2);
  EXPECT_EQ(k.CursorZeile(), 4);
}

// Rolling moves each row up by one and drops the first: "oben" disappears, "zweite" becomes row 1,
// and the cursor stays in row 25 for the Z.
TEST(Konsole, SchreibenUeberDieLetzteZelleRollt) {
  Konsole k;
  k.CursorSetzen(1, 1);
  k.TextAusgeben(CP437("oben"));
  k.CursorSetzen(1, 2);
  k.TextAusgeben(CP437("zweite"));
  k.CursorSetzen(79, 25);
  k.TextAusgeben(CP437("XYZ"));
  // "XY" stand in Zeile 25 und ist um eine Zeile nach oben gewandert.
  EXPECT_EQ(k.ZeileText(1).substr(0, 6), "zweite");
  EXPECT_EQ(k.ZelleAn(79, 24).zeichen, 'X');
  EXPECT_EQ(k.ZelleAn(80, 24).zeichen, 'Y');
  EXPECT_EQ(k.ZelleAn(1, 25).zeichen, 'Z');
  EXPECT_EQ(k.CursorZeile(), 25);
}

TEST(Konsole, ZeilenEndeInZeile25Rollt) {
  Konsole k;
  k.CursorSetzen(1, 25);
  k.TextAusgeben(CP437("letzte"));
  k.ZeilenEnde();
  EXPECT_EQ(k.ZeileText(24).substr(0, 6), "letzte");
  // ZeileText returns the full 80 columns including trailing blanks, so the other checks cut out
  // the part they need with substr.
  EXPECT_EQ(k.ZeileText(25), std::string(80, ' '));
  EXPECT_EQ(k.CursorSpalte(), 1);
  EXPECT_EQ(k.CursorZeile(), 25);
}

TEST(Konsole, SteuercodesSindGlyphen) {
  Konsole k;
  k.TextAusgeben(Cp437Text::AusBytes(std::string("\x0d\x0a\x01\xdf", 4)));
  // substr counts UTF-8 bytes: four glyphs of three bytes each make 12. Carriage return and line
  // feed also take a cell here, which leaves the cursor in column 5. A line break needs
  // ZeilenEnde.
  EXPECT_EQ(k.ZeileText(1).substr(0, 12), "♪◙☺▀");
  EXPECT_EQ(k.CursorSpalte(), 5);
}
