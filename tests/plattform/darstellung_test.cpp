// Die Darstellung der Zellen je nach Terminal (16, 8 und keine Farben, mit
// und ohne Invers), die Farbpaare dazu und der Bildvergleich: welche Zellen
// das Terminal neu zeichnet. Was es dann sendet, prüfen die Tests des
// Terminals am Pseudoterminal.
#include "plattform/darstellung.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace a = attribut;

// The four values are the number of colours, then inverse, bold and underline, as the cases below
// show: compared with kOhneFarben, kOhneInvers loses only the second, and kNurFett keeps only the
// third.
const Faehigkeiten k16{16, true, true, true};
const Faehigkeiten k8{8, true, true, true};
const Faehigkeiten kOhneFarben{0, true, true, true};  // wie vt100
const Faehigkeiten kOhneInvers{0, false, true, true};
const Faehigkeiten kNurFett{0, false, true, false};
const Faehigkeiten kNichts{0, false, false, false};

std::string Name(const Zelle& z) {
  return "vg " + std::to_string(z.vg) + ", hg " + std::to_string(z.hg) + (z.blinken ? ", blinkt" : "");
}

// Schreibt text (ASCII) ab (spalte, zeile) in den Farben vg, hg.
void Schreiben(Bildstand& b, int spalte, int zeile, const std::string& text, int vg, int hg,
               bool blinken = false) {
  // Columns run on from spalte without wrapping into the next row, so the text must end within its
  // row. The casts are needed because a braced initialiser refuses a narrowing conversion from
  // int.
  for (const char c : text)
    b.An(spalte++, zeile) = Zelle{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(vg),
                                  static_cast<std::uint8_t>(hg), blinken};
}

}  // namespace

// Without colours the choice (background 3) takes the strongest sign left: inverse, else
// underline, else bold. A sign it takes is withdrawn from its other use, or the choice could not
// be told apart: in kOhneInvers the box (background 6) loses its underline, in kNurFett bright
// text loses its bold.
TEST(ZelleDarstellen, JeNachTerminal) {
  struct Fall {
    const char* name;
    Zelle zelle;
    Faehigkeiten terminal;
    Darstellung soll;
  };
  // Cells carry PC colour numbers, the expected values terminal ones, where the bits for red and
  // blue change places: 1 becomes 4, 3 becomes 6, 12 becomes 9. The pair is still numbered by the
  // cell's own colours: with 16 colours 1 + vg + 16 * hg, so 12 on 6 gives 1 + 12 + 96 = 109; with
  // 8 colours the brightness bit drops out, so 15 on 3 gives 7 + 24 = 31. Black on black would
  // come to 0 there, so it borrows pair 7 and shows a space.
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
    // Compared as plain numbers, so that a failure prints the code point.
    EXPECT_EQ(static_cast<std::uint32_t>(d.glyphe), static_cast<std::uint32_t>(f.soll.glyphe));
    EXPECT_EQ(d.vg, f.soll.vg);
    EXPECT_EQ(d.hg, f.soll.hg);
    EXPECT_EQ(d.paar, f.soll.paar);
    EXPECT_EQ(d.attribute, f.soll.attribute);
  }
}

TEST(ZelleDarstellen, OhneFarbenIstNurCyanInversUndNurBraunUnterstrichen) {
  // Jede Farbkombination: die Wahl zeigt allein der Hintergrund 3, ein Kasten
  // allein der Hintergrund 6; mit Farben zeigt beides nur die Farbe.
  for (int hg = 0; hg < 8; ++hg)
    for (int vg = 0; vg < 16; ++vg) {
      const Zelle z{'x', static_cast<std::uint8_t>(vg), static_cast<std::uint8_t>(hg)};
      SCOPED_TRACE(Name(z));
      const std::uint8_t ohne = ZelleDarstellen(z, kOhneFarben).attribute;
      EXPECT_EQ((ohne & a::Invers) != 0, hg == 3);
      EXPECT_EQ((ohne & a::Unterstrichen) != 0, hg == 6);
      // Bold depends on the foreground alone here, so dark grey (8) is bold as well, while k8 dims
      // it on black.
      EXPECT_EQ((ohne & a::Fett) != 0, vg >= 8);
      for (const Faehigkeiten& farbig : {k16, k8})
        EXPECT_EQ(ZelleDarstellen(z, farbig).attribute & (a::Invers | a::Unterstrichen), 0);
    }
}

TEST(FarbpaareEinrichten, JedeZelleFindetIhrPaar) {
  struct Fall {
    const char* name;
    Faehigkeiten terminal;
    int paareMoeglich;
    std::size_t anzahl;
  };
  // With 16 colours each of the 16 * 8 = 128 combinations has its own pair, numbered 1 to 128.
  // With 8 colours there are 8 * 8 = 64 numbers, less the 0, which leaves 63.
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
      // Number 0 must stay free: cells on a terminal without colours carry it.
      EXPECT_GT(p.nummer, 0);
      EXPECT_LT(p.nummer, f.paareMoeglich);
      // emplace reports false in second if the number is already in the map, which exposes a pair
      // set up twice.
      EXPECT_TRUE(nach.emplace(p.nummer, std::make_pair(p.vg, p.hg)).second) << "Paar doppelt: " << p.nummer;
    }
    for (int hg = 0; hg < 8; ++hg)
      for (int vg = 0; vg < 16; ++vg) {
        const Zelle z{'x', static_cast<std::uint8_t>(vg), static_cast<std::uint8_t>(hg)};
        SCOPED_TRACE(Name(z));
        const Darstellung d = ZelleDarstellen(z, f.terminal);
        const auto p = nach.find(d.paar);
        // Has to be an ASSERT, since the next line dereferences p.
        ASSERT_NE(p, nach.end()) << "Paar " << d.paar << " nicht eingerichtet";
        // The colours set up for the pair must be the ones the cell reports, or the number would
        // lead to a different picture than vg and hg promise.
        EXPECT_EQ(p->second, std::make_pair(static_cast<short>(d.vg), static_cast<short>(d.hg)));
      }
  }
  // A terminal without colours gets no pairs, however many would be possible.
  EXPECT_TRUE(FarbpaareEinrichten(kOhneFarben, 256).empty());
  // Wenige Paare: nur die, die es gibt.
  for (const Farbpaar& p : FarbpaareEinrichten(k8, 16)) EXPECT_LT(p.nummer, 16);
}

TEST(GeaenderteZellen, NurWasAndersIstAufsteigend) {
  Bildstand b;
  Schreiben(b, 1, 1, "abc", 7, 0);
  b.cursorSpalte = 4;
  EXPECT_TRUE(GeaenderteZellen(&b, b).empty());
  // A null pointer stands for no earlier picture, so every cell counts as changed.
  EXPECT_EQ(GeaenderteZellen(nullptr, b).size(), Bildstand::kZellen);

  // The changes are lambdas without captures, which convert to plain function pointers; each may
  // work only on the picture it is given.
  struct Fall {
    const char* name;
    void (*aendern)(Bildstand&);
    std::vector<std::size_t> stellen;
  } faelle[] = {
      {"nur der Cursor", [](Bildstand& n) { n.cursorZeile = 9; }, {}},
      {"Zeichen", [](Bildstand& n) { n.An(2, 1).zeichen = 'x'; }, {Bildstand::Stelle(2, 1)}},
      {"Vordergrund", [](Bildstand& n) { n.An(80, 1).vg = 15; }, {Bildstand::Stelle(80, 1)}},
      {"Hintergrund", [](Bildstand& n) { n.An(1, 25).hg = 3; }, {Bildstand::Stelle(1, 25)}},
      {"Blinken", [](Bildstand& n) { n.An(3, 1).blinken = true; }, {Bildstand::Stelle(3, 1)}},
      {"mehrere, in der Reihenfolge des Schirms",
       [](Bildstand& n) {
         // Written out of order on purpose: the result must follow the screen, row by row. "Abc"
         // over "abc" changes only its first cell, so b and c, written again with equal values,
         // are not reported.
         Schreiben(n, 5, 2, "z", 7, 0);
         Schreiben(n, 1, 1, "Abc", 7, 0);
         Schreiben(n, 80, 1, "y", 7, 0);
       },
       {Bildstand::Stelle(1, 1), Bildstand::Stelle(80, 1), Bildstand::Stelle(5, 2)}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh copy for each case, so that changes do not add up.
    Bildstand neu = b;
    f.aendern(neu);
    EXPECT_EQ(GeaenderteZellen(&b, neu), f.stellen);
  }
}
