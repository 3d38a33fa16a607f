// Die Abbildung der Zellen auf das Terminal, der Bildvergleich und die
// Steuerfolge mit Cursorsprüngen, Farb- und Attributwechseln und Glyphen in
// UTF-8.
#include "plattform/darstellung.h"

#include <charconv>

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

void Zahl(std::string& aus, int n) {
  char puffer[12];
  aus.append(puffer, std::to_chars(puffer, puffer + sizeof puffer, n).ptr);
}

void Sprung(std::string& aus, int spalte, int zeile) {
  aus += "\x1b[";
  Zahl(aus, zeile);
  aus += ';';
  Zahl(aus, spalte);
  aus += 'H';
}

// Die SGR-Teile von alt (nullptr: unbekannt, also zuerst alles zurück) nach
// neu, durch ';' getrennt.
std::string Wechsel(const Darstellung* alt, const Darstellung& neu) {
  std::string teile;
  auto Teil = [&teile](int code) {
    if (!teile.empty()) teile += ';';
    Zahl(teile, code);
  };
  if (alt == nullptr) Teil(0);
  if ((alt == nullptr || alt->vg != neu.vg) && neu.vg >= 0) Teil(neu.vg < 8 ? 30 + neu.vg : 82 + neu.vg);
  if ((alt == nullptr || alt->hg != neu.hg) && neu.hg >= 0) Teil(neu.hg < 8 ? 40 + neu.hg : 92 + neu.hg);
  const std::uint8_t vorher = alt ? alt->attribute : 0;
  const std::uint8_t aus = static_cast<std::uint8_t>(vorher & ~neu.attribute);
  std::uint8_t an = static_cast<std::uint8_t>(neu.attribute & ~vorher);
  // Fett und gedämpft gehen nur zusammen aus (22); was bleiben soll, kommt
  // danach wieder.
  constexpr std::uint8_t kHelligkeit = attribut::Fett | attribut::Gedaempft;
  if (aus & kHelligkeit) {
    Teil(22);
    an = static_cast<std::uint8_t>(an | (neu.attribute & kHelligkeit));
  }
  if (aus & attribut::Unterstrichen) Teil(24);
  if (aus & attribut::Blinken) Teil(25);
  if (aus & attribut::Invers) Teil(27);
  if (an & attribut::Fett) Teil(1);
  if (an & attribut::Gedaempft) Teil(2);
  if (an & attribut::Unterstrichen) Teil(4);
  if (an & attribut::Blinken) Teil(5);
  if (an & attribut::Invers) Teil(7);
  return teile;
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

std::string Steuerfolge(const Bildstand* alt, const Bildstand& neu, const Faehigkeiten& f) {
  std::string aus;
  // Wo das Terminal den Cursor hat (0: unbekannt) und was zuletzt galt.
  int spalte = alt ? alt->cursorSpalte : 0;
  int zeile = alt ? alt->cursorZeile : 0;
  bool bekannt = false;
  Darstellung zuletzt;
  for (const std::size_t i : GeaenderteZellen(alt, neu)) {
    const int z = static_cast<int>(i) / Bildstand::kSpalten + 1;
    const int s = static_cast<int>(i) % Bildstand::kSpalten + 1;
    const Darstellung d = ZelleDarstellen(neu.zellen[i], f);
    if (spalte != s || zeile != z) Sprung(aus, s, z);
    const std::string teile = Wechsel(bekannt ? &zuletzt : nullptr, d);
    if (!teile.empty()) aus += "\x1b[" + teile + "m";
    zuletzt = d;
    bekannt = true;
    aus += Utf8(d.glyphe);
    // Hinter Spalte 80 ist die Lage des Cursors Sache des Terminals.
    spalte = s < Bildstand::kSpalten ? s + 1 : 0;
    zeile = s < Bildstand::kSpalten ? z : 0;
  }
  if (spalte != neu.cursorSpalte || zeile != neu.cursorZeile) Sprung(aus, neu.cursorSpalte, neu.cursorZeile);
  return aus;
}
