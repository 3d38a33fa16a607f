// Die Darstellung der Zellen je nach Terminal (16, 8 und keine Farben, mit
// und ohne Invers), die Farbpaare dazu, der Bildvergleich und die
// Steuerfolge: nur geänderte Zellen gehen hinaus, Cursor, Farben und
// Attribute nur, wo nötig.
#include "plattform/darstellung.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

namespace a = attribut;

// The fields are the number of colours, then whether the terminal has inverse, bold and underline;
// kOhneInvers and kNurFett show which flag is which.
const Faehigkeiten k16{16, true, true, true};
const Faehigkeiten k8{8, true, true, true};
const Faehigkeiten kOhneFarben{0, true, true, true};  // wie vt100
const Faehigkeiten kOhneInvers{0, false, true, true};
// With bold as the only attribute it has to mark the selection, so bright text must give it up.
const Faehigkeiten kNurFett{0, false, true, false};
const Faehigkeiten kNichts{0, false, false, false};

std::string Name(const Zelle& z) {
  return "vg " + std::to_string(z.vg) + ", hg " + std::to_string(z.hg) + (z.blinken ? ", blinkt" : "");
}

// Schreibt text (ASCII) ab (spalte, zeile) in den Farben vg, hg.
void Schreiben(Bildstand& b, int spalte, int zeile, const std::string& text, int vg, int hg,
               bool blinken = false) {
  // Each character is stored as a cell code, which is why only ASCII works here. The column runs
  // on without wrapping, so a text must end by column 80.
  for (const char c : text)
    b.An(spalte++, zeile) = Zelle{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(vg),
                                  static_cast<std::uint8_t>(hg), blinken};
}

}  // namespace

TEST(ZelleDarstellen, JeNachTerminal) {
  struct Fall {
    const char* name;
    Zelle zelle;
    Faehigkeiten terminal;
    Darstellung soll;
  };
  // Terminal colours swap the red and blue bits of the cell colours: 1 becomes 4, 3 becomes 6, 6
  // becomes 3, 12 becomes 9. With 16 colours the pair is 1 + vg + 16 * hg, taken from the cell, so
  // 15 on 1 gives 32. In the cases with 8 colours it is 7 + 8 * hg, except for black on black:
  // that would be pair 0, which curses reserves, so a blank in pair 7 takes its place. Without
  // colours the pair is 0 and both colours are -1.
  const Fall faelle[] = {
      {"16 Farben: weiß auf blau", {'A', 15, 1}, k16, {U'A', 15, 4, 1 + 15 + 16, 0}},
      {"16 Farben: braun ist gelb, blinkend", {'x', 6, 0, true}, k16, {U'x', 3, 0, 1 + 6, a::Blinken}},
      {"16 Farben: die Wahl (cyan) nur als Farbe", {' ', 15, 3}, k16, {U' ', 15, 6, 1 + 15 + 48, 0}},
      {"16 Farben: hellrot auf braun", {'0', 12, 6}, k16, {U'0', 9, 3, 1 + 12 + 96, 0}},
      {"8 Farben: weiß wird hellgrau und fett", {'A', 15, 1}, k8, {U'A', 7, 4, 7 + 8, a::Fett}},
      {"8 Farben: die Wahl nur als Farbe", {'J', 15, 3}, k8, {U'J', 7, 6, 7 + 24, a::Fett}},
      {"8 Farben: schwarz auf schwarz bleibt leer", {'x', 0, 0}, k8, {U' ', 7, 0, 7, 0}},
      {"8 Farben: dunkelgrau auf schwarz gedämpft", {'x', 8, 0, true}, k8,
       {U'x', 7, 0, 7, a::Gedaempft | a::Blinken}},
      {"ohne Farben: gewöhnlicher Text", {'T', 7, 1}, kOhneFarben, {U'T', -1, -1, 0, 0}},
      {"ohne Farben: heller Text fett", {'T', 15, 1}, kOhneFarben, {U'T', -1, -1, 0, a::Fett}},
      {"ohne Farben: gewählter Knopf invers", {'K', 15, 3}, kOhneFarben, {U'K', -1, -1, 0, a::Fett | a::Invers}},
      {"ohne Farben: anderer Knopf, Kasten unterstrichen", {' ', 15, 6}, kOhneFarben,
       {U' ', -1, -1, 0, a::Fett | a::Unterstrichen}},
      {"ohne Farben: Befehlsfeld (hellgrau) bleibt", {'B', 15, 7}, kOhneFarben, {U'B', -1, -1, 0, a::Fett}},
      {"ohne Farben: Schatten bleibt", {223, 0, 1}, kOhneFarben, {U'▀', -1, -1, 0, 0}},
      {"ohne Invers: Wahl unterstrichen", {'K', 15, 3}, kOhneInvers, {U'K', -1, -1, 0, a::Fett | a::Unterstrichen}},
      {"ohne Invers: Kasten dann ohne Zeichen", {'K', 15, 6}, kOhneInvers, {U'K', -1, -1, 0, a::Fett}},
      {"nur fett: fett ist allein die Wahl", {'K', 15, 3}, kNurFett, {U'K', -1, -1, 0, a::Fett}},
      {"nur fett: heller Text dann nicht fett", {'T', 15, 1}, kNurFett, {U'T', -1, -1, 0, 0}},
      {"ohne Attribute: nur das Blinken bleibt", {'K', 15, 3, true}, kNichts, {U'K', -1, -1, 0, a::Blinken}},
      {"Glyphe: CP437 nach Unicode", {0x81, 7, 0}, k16, {U'ü', 7, 0, 1 + 7, 0}},
      {"Glyphe: 0 als Leerzeichen", {0, 7, 0}, kOhneFarben, {U' ', -1, -1, 0, 0}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const Darstellung d = ZelleDarstellen(f.zelle, f.terminal);
    EXPECT_EQ(static_cast<std::uint32_t>(d.glyphe), static_cast<std::uint32_t>(f.soll.glyphe));
    EXPECT_EQ(d.vg, f.soll.vg);
    EXPECT_EQ(d.hg, f.soll.hg);
    EXPECT_EQ(d.paar, f.soll.paar);
    EXPECT_EQ(d.attribute, f.soll.attribute);
  }
}

// Runs through all 8 * 16 = 128 combinations, where the table above only samples some.
TEST(ZelleDarstellen, OhneFarbenIstNurCyanInversUndNurBraunUnterstrichen) {
  // Jede Farbkombination: die Wahl zeigt allein der Hintergrund 3, ein Kasten
  // allein der Hintergrund 6; mit Farben zeigt beides nur die Farbe.
  for (int hg = 0; hg < 8; ++hg)
    for (int vg = 0; vg < 16; ++vg) {
      const Zelle z{'x', static_cast<std::uint8_t>(vg), static_cast<std::uint8_t>(hg)};
      SCOPED_TRACE(Name(z));
      const std::uint8_t ohne = ZelleDarstellen(z, kOhneFarben).attribute;
      // Comparing the bit with the condition checks both directions: it is set for hg 3 and
      // missing for the other seven values.
      EXPECT_EQ((ohne & a::Invers) != 0, hg == 3);
      EXPECT_EQ((ohne & a::Unterstrichen) != 0, hg == 6);
      // Bright begins at 8, so dark grey turns bold here, while the terminal with 8 colours shows
      // it dimmed.
      EXPECT_EQ((ohne & a::Fett) != 0, vg >= 8);
      // A terminal with colours already shows selection and box by the background; an extra
      // inverse would swap those colours again.
      for (const Faehigkeiten& farbig : {k16, k8})
        EXPECT_EQ(ZelleDarstellen(z, farbig).attribute & (a::Invers | a::Unterstrichen), 0);
    }
}

// The pair number is used in two places: FarbpaareEinrichten defines it and ZelleDarstellen asks
// for it. If only one of them changed its numbering, cells would appear in wrong colours; this
// test ties the two together.
TEST(FarbpaareEinrichten, JedeZelleFindetIhrPaar) {
  struct Fall {
    const char* name;
    Faehigkeiten terminal;
    int paareMoeglich;
    // 16 * 8 = 128 pairs with 16 colours. With 8 colours it is 8 * 8 less pair 0, which leaves 63.
    std::size_t anzahl;
  };
  const Fall faelle[] = {
      {"16 Farben", k16, 256, 128},
      {"8 Farben", k8, 64, 63},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto paare = FarbpaareEinrichten(f.terminal, f.paareMoeglich);
    EXPECT_EQ(paare.size(), f.anzahl);
    std::map<short, std::pair<short, short>> nach;
    for (const Farbpaar& p : paare) {
      // Pair 0 belongs to the terminal's default colours in curses and cannot be defined freely.
      EXPECT_GT(p.nummer, 0);
      EXPECT_LT(p.nummer, f.paareMoeglich);
      // A second entry with the same number would redefine the first one, so emplace must succeed
      // each time.
      EXPECT_TRUE(nach.emplace(p.nummer, std::make_pair(p.vg, p.hg)).second) << "Paar doppelt: " << p.nummer;
    }
    for (int hg = 0; hg < 8; ++hg)
      for (int vg = 0; vg < 16; ++vg) {
        const Zelle z{'x', static_cast<std::uint8_t>(vg), static_cast<std::uint8_t>(hg)};
        SCOPED_TRACE(Name(z));
        const Darstellung d = ZelleDarstellen(z, f.terminal);
        const auto p = nach.find(d.paar);
        // Must end the test on failure, since p is dereferenced in the next check.
        ASSERT_NE(p, nach.end()) << "Paar " << d.paar << " nicht eingerichtet";
        EXPECT_EQ(p->second, std::make_pair(static_cast<short>(d.vg), static_cast<short>(d.hg)));
      }
  }
  // Without colours there is nothing to set up, even if the terminal claims 256 pairs.
  EXPECT_TRUE(FarbpaareEinrichten(kOhneFarben, 256).empty());
  // Wenige Paare: nur die, die es gibt.
  for (const Farbpaar& p : FarbpaareEinrichten(k8, 16)) EXPECT_LT(p.nummer, 16);
}

TEST(Steuerfolge, UnveraendertSendetNichts) {
  Bildstand b;
  Schreiben(b, 1, 1, "abc", 7, 0);
  // Puts the cursor off its default place: an unmoved cursor must not cause a jump either.
  b.cursorSpalte = 4;
  EXPECT_TRUE(GeaenderteZellen(&b, b).empty());
  EXPECT_EQ(Steuerfolge(&b, b, k16), "");
  // Without a previous image nothing is known about the screen, so every cell counts as changed.
  EXPECT_EQ(GeaenderteZellen(nullptr, b).size(), Bildstand::kZellen);
}

TEST(Steuerfolge, FolgenFuerGeaenderteZellen) {
  struct Fall {
    const char* name;
    // Applied to a fresh default image, which is then compared with another default image.
    // Whatever the function leaves alone counts as unchanged, including the cursor at 1,1.
    void (*aendern)(Bildstand&);
    Faehigkeiten terminal;
    std::size_t zellen;
    const char* folge;
  } faelle[] = {
      {"eine Zelle, Cursor bleibt dahinter",
       [](Bildstand& b) {
         // Jumps name the row first, then the column. After the X the terminal cursor already
         // stands at column 11, so no closing jump follows.
         Schreiben(b, 10, 5, "X", 15, 1);
         b.cursorSpalte = 11, b.cursorZeile = 5;
       },
       k16, 1, "\x1b[5;10H\x1b[0;97;44mX"},
      {"Lauf mit Farbwechsel, dann Cursor zurück",
       [](Bildstand& b) {
         // Only the background differs between "ab" and "c", so just 43 is sent. The image keeps
         // its cursor at 1,1, which needs the jump at the end.
         Schreiben(b, 3, 2, "ab", 14, 0);
         Schreiben(b, 5, 2, "c", 14, 6);
       },
       k16, 3, "\x1b[2;3H\x1b[0;93;40mab\x1b[43mc\x1b[1;1H"},
      {"Lücke braucht einen Sprung, Blinken an",
       [](Bildstand& b) {
         // Columns 2 and 3 are unchanged and are skipped by a jump instead of being sent again.
         // The colours still hold after it, so only 5 for blinking is added.
         Schreiben(b, 1, 3, "a", 7, 0);
         Schreiben(b, 4, 3, "b", 7, 0, true);
         b.cursorSpalte = 5, b.cursorZeile = 3;
       },
       k16, 2, "\x1b[3;1H\x1b[0;37;40ma\x1b[3;4H\x1b[5mb"},
      {"nach Spalte 80 ist der Cursor unbekannt",
       [](Bildstand& b) {
         // After a character in the last column, terminals differ on whether the cursor has
         // wrapped yet, so the next cell needs an absolute jump.
         Schreiben(b, 80, 1, "y", 7, 0);
         Schreiben(b, 1, 2, "z", 7, 0);
         b.cursorSpalte = 2, b.cursorZeile = 2;
       },
       k16, 2, "\x1b[1;80H\x1b[0;37;40my\x1b[2;1Hz"},
      {"Glyphe in UTF-8",
       [](Bildstand& b) {
         // No jump in front: the cursor is taken to be where the old image left it, at 1,1, which
         // is the very cell that changed.
         b.An(1, 1).zeichen = 186;  // ║
         b.cursorSpalte = 2;
       },
       k16, 1, "\x1b[0;37;40m\xE2\x95\x91"},
      {"8 Farben: weiß fett, hellgrau nicht mehr",
       [](Bildstand& b) {
         // With 8 colours both characters use 37; only bold tells them apart, and 22 switches it
         // off again for the "g".
         Schreiben(b, 1, 1, "W", 15, 1);
         Schreiben(b, 2, 1, "g", 7, 1);
         b.cursorSpalte = 3;
       },
       k8, 2, "\x1b[0;37;44;1mW\x1b[22mg"},
      {"8 Farben: von gedämpft nach fett über 22",
       [](Bildstand& b) {
         // 22 ends both bold and dimmed, so it has to come before the 1; the other way round it
         // would cancel the new bold.
         Schreiben(b, 1, 1, "d", 8, 0);
         Schreiben(b, 2, 1, "w", 15, 0);
         b.cursorSpalte = 3;
       },
       k8, 2, "\x1b[0;37;40;2md\x1b[22;1mw"},
      {"ohne Farben: Wahl invers, Kasten unterstrichen, dann Text",
       [](Bildstand& b) {
         // Bold holds across all three cells and is sent once. Inverse and underline are switched
         // off singly with 27 and 24, because a full reset would lose the bold too.
         Schreiben(b, 1, 1, "J", 15, 3);
         Schreiben(b, 2, 1, "N", 15, 6);
         Schreiben(b, 3, 1, "t", 15, 1);
         b.cursorSpalte = 4;
       },
       kOhneFarben, 3, "\x1b[0;1;7mJ\x1b[27;4mN\x1b[24mt"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const Bildstand alt;
    Bildstand neu;
    f.aendern(neu);
    EXPECT_EQ(GeaenderteZellen(&alt, neu).size(), f.zellen);
    EXPECT_EQ(Steuerfolge(&alt, neu, f.terminal), f.folge);
  }
}

TEST(Steuerfolge, GanzesBildEnthaeltJedeZelle) {
  Bildstand b;
  for (auto& z : b.zellen) z = Zelle{' ', 7, 1};
  // Three-byte glyphs in one row make the byte count below differ from the cell count.
  for (int s = 1; s <= Bildstand::kSpalten; ++s) b.An(s, 3).zeichen = 205;  // ═
  b.cursorSpalte = 5, b.cursorZeile = 7;
  const std::string folge = Steuerfolge(nullptr, b, k16);
  // Ein Sprung an den Anfang, eine Farbfolge, dann Zeile für Zeile mit
  // einem Sprung je Zeile nach der ersten, am Ende der Cursor.
  const std::string erwartet_anfang = "\x1b[1;1H\x1b[0;37;44m";
  EXPECT_EQ(folge.substr(0, erwartet_anfang.size()), erwartet_anfang);
  std::size_t spruenge = 0;
  for (std::size_t p = folge.find("\x1b["); p != std::string::npos; p = folge.find("\x1b[", p + 1))
    if (folge.find('H', p) < folge.find('m', p)) ++spruenge;
  // One jump to the start, one for each of rows 2 to 25, and one to the final cursor position.
  EXPECT_EQ(spruenge, 1u + 24u + 1u);
  const std::size_t glyphen = 80 * 24 + 80 * 3;  // Leerzeichen und dreibytige Linien
  // Rows 2 to 9 need 6 bytes each and rows 10 to 25 need 7, together 48 + 112 = 160.
  const std::size_t zeilenspruenge = 8 * 6 + 16 * 7;  // "\x1b[2;1H" … "\x1b[25;1H"
  // 16 bytes of start, 2160 of glyphs, 160 of row jumps and 6 for the last "\x1b[7;5H" make 2342.
  // Any superfluous colour change or jump would break the sum.
  EXPECT_EQ(folge.size(), erwartet_anfang.size() + glyphen + zeilenspruenge + 6);
}
