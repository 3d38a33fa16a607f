// Die Abbildung der Zellen auf das Terminal, die Farbpaare und der
// Bildvergleich.
#include "plattform/darstellung.h"

#include "plattform/cp437.h"

namespace {

// Farbnummern der Konsole (0 schwarz, 1 blau, 2 grün, 3 cyan, 4 rot,
// 5 magenta, 6 braun, 7 hellgrau) → Farbnummern des Terminals.
constexpr short kTerminalFarbe[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kHgGewaehlt = 3;  // cyan
constexpr int kHgKasten = 6;    // braun

// Farbpaare: 16 Farben → 1 + vg + 16·hg; 8 Farben → vg + 8·hg (Paar 0 ist
// fest und bleibt ungenutzt).
short Paar16(int vg, int hg) { return static_cast<short>(1 + vg + 16 * hg); }
short Paar8(int vg, int hg) { return static_cast<short>(vg + 8 * hg); }

short Terminalfarbe16(int vg) {
  return static_cast<short>(vg < 8 ? kTerminalFarbe[vg] : 8 + kTerminalFarbe[vg - 8]);
}

// Ohne Farben: womit die Wahl gezeigt wird.
std::uint8_t ZeichenDerWahl(const Faehigkeiten& f) {
  if (f.invers) return attribut::Invers;
  if (f.unterstrichen) return attribut::Unterstrichen;
  if (f.fett) return attribut::Fett;
  return 0;
}

}  // namespace

Darstellung ZelleDarstellen(const Zelle& zelle, const Faehigkeiten& f) {
  Darstellung d;
  d.glyphe = Cp437NachUnicode(zelle.zeichen);
  if (zelle.blinken) d.attribute |= attribut::Blinken;
  const int vg = zelle.vg & 15, hg = zelle.hg & 7;
  if (f.farben >= 16) {
    d.vg = Terminalfarbe16(vg);
    d.hg = kTerminalFarbe[hg];
    d.paar = Paar16(vg, hg);
  } else if (f.farben > 0) {
    // Acht Farben: die hellen als Grundfarbe und fett.
    if (vg >= 8) d.attribute |= attribut::Fett;
    d.vg = kTerminalFarbe[vg & 7];
    d.hg = kTerminalFarbe[hg];
    d.paar = Paar8(vg & 7, hg);
    if (d.paar == 0) {
      // Schwarz auf Schwarz hat kein Paar: ein leeres Feld sieht gleich
      // aus; Dunkelgrau auf Schwarz wird gedämpftes Hellgrau.
      d.paar = Paar8(7, 0);
      d.vg = kTerminalFarbe[7];
      if (vg == 8) d.attribute = static_cast<std::uint8_t>((d.attribute & ~attribut::Fett) | attribut::Gedaempft);
      else d.glyphe = U' ';
    }
  } else {
    const std::uint8_t wahl = ZeichenDerWahl(f);
    if (vg >= 8 && f.fett && wahl != attribut::Fett) d.attribute |= attribut::Fett;
    if (hg == kHgGewaehlt) d.attribute |= wahl;
    if (hg == kHgKasten && f.unterstrichen && wahl != attribut::Unterstrichen)
      d.attribute |= attribut::Unterstrichen;
  }
  return d;
}

std::vector<Farbpaar> FarbpaareEinrichten(const Faehigkeiten& f, int paareMoeglich) {
  std::vector<Farbpaar> paare;
  if (f.farben <= 0) return paare;
  for (int hg = 0; hg < 8; ++hg) {
    if (f.farben >= 16) {
      for (int vg = 0; vg < 16; ++vg)
        if (Paar16(vg, hg) < paareMoeglich) paare.push_back({Paar16(vg, hg), Terminalfarbe16(vg), kTerminalFarbe[hg]});
    } else {
      for (int vg = 0; vg < 8; ++vg)
        if (Paar8(vg, hg) != 0 && Paar8(vg, hg) < paareMoeglich)
          paare.push_back({Paar8(vg, hg), kTerminalFarbe[vg], kTerminalFarbe[hg]});
    }
  }
  return paare;
}

std::vector<std::size_t> GeaenderteZellen(const Bildstand* alt, const Bildstand& neu) {
  std::vector<std::size_t> stellen;
  for (std::size_t i = 0; i < neu.zellen.size(); ++i)
    if (alt == nullptr || !(alt->zellen[i] == neu.zellen[i])) stellen.push_back(i);
  return stellen;
}
