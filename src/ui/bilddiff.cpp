// Bildvergleich und kleinste Aktualisierung eines Terminals über
// Steuerfolgen: Cursorsprung, Farbwechsel, Glyphen in UTF-8.
#include "ui/bilddiff.h"

#include "plattform/cp437.h"
#include "ui/zahlformat.h"

namespace {

// Farbnummern der Konsole (1 blau, 4 rot, 6 braun …) → Terminalfarben.
constexpr int kTerminalFarbe[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Codes 0–7 land in 30–37 and 8–15 in the bright range 90–97, with the low three bits picking the
// hue: 12 gives 90 + kTerminalFarbe[4] = 91.
int VordergrundCode(int vg) {
  return (vg < 8 ? 30 : 90) + kTerminalFarbe[vg & 7];
}
int HintergrundCode(int hg) { return 40 + kTerminalFarbe[hg & 7]; }

void Sprung(std::string& aus, int spalte, int zeile) {
  aus += "\x1b[";
  aus += ZahlText(zeile, 0);
  aus += ';';
  aus += ZahlText(spalte, 0);
  aus += 'H';
}

}  // namespace

Bildstand BildAufnehmen(const Konsole& k) { return k.Bild(); }

// Only cells count; if nothing but the cursor moved, the result is 0.
int GeaenderteZellen(const Bildstand& alt, const Bildstand& neu) {
  int n = 0;
  for (std::size_t i = 0; i < neu.zellen.size(); ++i)
    if (!(alt.zellen[i] == neu.zellen[i])) ++n;
  return n;
}

std::string BildAktualisierung(const Bildstand* alt, const Bildstand& neu) {
  std::string aus;
  // Wo das Terminal den Cursor hat (0: unbekannt) und welche Farben gelten.
  int spalte = alt ? alt->cursorSpalte : 0;
  int zeile = alt ? alt->cursorZeile : 0;
  bool farbenBekannt = false;
  Zelle farben;
  for (int z = 1; z <= Konsole::kZeilen; ++z) {
    for (int s = 1; s <= Konsole::kSpalten; ++s) {
      const std::size_t i = static_cast<std::size_t>((z - 1) * Konsole::kSpalten + (s - 1));
      const Zelle& c = neu.zellen[i];
      // A skipped cell leaves spalte and zeile where they were, so the next changed cell no longer
      // matches and gets its own jump.
      if (alt && alt->zellen[i] == c) continue;
      if (spalte != s || zeile != z) Sprung(aus, s, z);
      std::string teile;
      auto Teil = [&teile](int code) {
        if (!teile.empty()) teile += ';';
        teile += ZahlText(code, 0);
      };
      // Code 0 resets whatever attributes were active, so a first cell with 7 on 1 sends
      // "0;37;44". After that reset blinking is already off, which is why 25 is sent only for a
      // later change from blinking to steady.
      if (!farbenBekannt) Teil(0);
      if (!farbenBekannt || farben.vg != c.vg) Teil(VordergrundCode(c.vg));
      if (!farbenBekannt || farben.hg != c.hg) Teil(HintergrundCode(c.hg));
      if (farbenBekannt ? farben.blinken != c.blinken : c.blinken) Teil(c.blinken ? 5 : 25);
      if (!teile.empty()) aus += "\x1b[" + teile + "m";
      farben = c;
      farbenBekannt = true;
      aus += Utf8(Cp437NachUnicode(c.zeichen));
      // Hinter Spalte 80 ist die Lage des Cursors Sache des Terminals.
      spalte = s < Konsole::kSpalten ? s + 1 : 0;
      // 0/0 matches no cell, so whatever follows column 80 is addressed by an explicit jump, even
      // column 1 of the next row.
      zeile = s < Konsole::kSpalten ? z : 0;
    }
  }
  if (spalte != neu.cursorSpalte || zeile != neu.cursorZeile)
    Sprung(aus, neu.cursorSpalte, neu.cursorZeile);
  return aus;
}
