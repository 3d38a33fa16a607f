// Der Bildvergleich: nur geänderte Zellen gehen hinaus, Cursor und Farben
// nur, wo nötig, und ein ganzes Bild enthält jede Glyphe.
#include "ui/bilddiff.h"

#include <gtest/gtest.h>

#include "plattform/cp437.h"

// Checks the exact bytes sent to the terminal when one screen image replaces another. Each test
// paints a Konsole, takes images with BildAufnehmen and compares the result of BildAktualisierung
// with a written-out sequence or a computed length. Passing nullptr as the old image asks for the
// whole screen.
TEST(BildAktualisierung, UnveraendertSendetNichts) {
  Konsole k;
  k.TextAusgeben("abc");
  const Bildstand a = BildAufnehmen(k);
  EXPECT_EQ(GeaenderteZellen(a, a), 0);
  EXPECT_EQ(BildAktualisierung(&a, a), "");
}

TEST(BildAktualisierung, FolgenFuerGeaenderteZellen) {
  struct Fall {
    const char* name;
    void (*aendern)(Konsole&);
    int zellen;
    const char* folge;
  } faelle[] = {
      {"eine Zelle, Cursor bleibt dahinter",
       [](Konsole& k) {
         // Colour 15 becomes 97 and background 1 becomes 44, since ANSI numbers the colours
         // differently.
         k.Textfarbe(15);
         k.Hintergrundfarbe(1);
         k.CursorSetzen(10, 5);
         k.TextAusgeben("X");
       },
       1, "\x1b[5;10H\x1b[0;97;44mX"},
      {"Lauf mit Farbwechsel, dann Cursor zurück",
       [](Konsole& k) {
         k.CursorSetzen(3, 2);
         k.Textfarbe(14);
         k.TextAusgeben("ab");
         // Only the background changes here, so 43 alone is expected, without a reset or the text
         // colour.
         k.Hintergrundfarbe(6);
         k.TextAusgeben("c");
         k.CursorSetzen(1, 1);
       },
       3, "\x1b[2;3H\x1b[0;93;40mab\x1b[43mc\x1b[1;1H"},
      {"Lücke braucht einen Sprung, Blinken an",
       [](Konsole& k) {
         k.CursorSetzen(1, 3);
         k.TextAusgeben("a");
         k.CursorSetzen(4, 3);
         // Adding 16 turns blinking on while colour 7 stays, hence just 5. Columns 2 and 3 are
         // unchanged and are jumped over.
         k.Textfarbe(16 + 7);
         k.TextAusgeben("b");
       },
       2, "\x1b[3;1H\x1b[0;37;40ma\x1b[3;4H\x1b[5mb"},
      {"nach Spalte 80 ist der Cursor unbekannt",
       [](Konsole& k) {
         k.CursorSetzen(80, 1);
         k.TextAusgeben("yz");
       },
       2, "\x1b[1;80H\x1b[0;37;40my\x1b[2;1Hz"},
      {"Glyphe in UTF-8", [](Konsole& k) { k.TextAusgeben(CP437("║")); }, 1,
       "\x1b[0;37;40m\xE2\x95\x91"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Konsole k;
    // Taken before the change, with the cursor at (1, 1); that is why the last case starts without
    // a jump.
    const Bildstand alt = BildAufnehmen(k);
    f.aendern(k);
    const Bildstand neu = BildAufnehmen(k);
    EXPECT_EQ(GeaenderteZellen(alt, neu), f.zellen);
    EXPECT_EQ(BildAktualisierung(&alt, neu), f.folge);
  }
}

TEST(BildAktualisierung, GanzesBildEnthaeltJedeZelle) {
  Konsole k;
  k.Hintergrundfarbe(1);
  k.BildschirmLoeschen();
  k.CursorSetzen(1, 3);
  for (int i = 0; i < 80; ++i) k.TextAusgeben(CP437("═"));
  k.CursorSetzen(5, 7);
  const std::string folge = BildAktualisierung(nullptr, BildAufnehmen(k));
  // Ein Sprung an den Anfang, eine Farbfolge, dann Zeile für Zeile mit
  // einem Sprung je Zeile nach der ersten, am Ende der Cursor.
  const std::string erwartet_anfang = "\x1b[1;1H\x1b[0;37;44m";
  EXPECT_EQ(folge.substr(0, erwartet_anfang.size()), erwartet_anfang);
  std::size_t spruenge = 0;
  // A sequence is a jump if H comes before the next m. This works because the screen holds only
  // blanks and lines, no letters.
  for (std::size_t p = folge.find("\x1b["); p != std::string::npos; p = folge.find("\x1b[", p + 1))
    if (folge.find('H', p) < folge.find('m', p)) ++spruenge;
  EXPECT_EQ(spruenge, 1u + 24u + 1u);
  const std::size_t glyphen = 80 * 24 + 80 * 3;  // Leerzeichen und dreibytige Linien
  // Rows 2 to 9 need 6 bytes each, rows 10 to 25 need 7: 48 + 112 = 160.
  const std::size_t zeilenspruenge = 8 * 6 + 16 * 7;  // "\x1b[2;1H" … "\x1b[25;1H"
  // The last 6 bytes are the jump to the cursor, row 7, column 5. In total 16 + 2160 + 160 + 6 =
  // 2342.
  EXPECT_EQ(folge.size(), erwartet_anfang.size() + glyphen + zeilenspruenge + 6);
}
