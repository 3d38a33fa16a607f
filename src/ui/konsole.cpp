// Die Konsole im Speicher: Zellen, Cursor, Farben und die Ausgabe-
// operationen mit Umbruch nach Spalte 80 und Rollen nach Zeile 25.
#include "ui/konsole.h"

#include "plattform/cp437.h"
#include "ui/zahlformat.h"

Konsole::Konsole() { BildschirmLoeschen(); }

void Konsole::BildschirmLoeschen() {
  for (auto& z : bild_.zellen) z = Zelle{' ', vg_, hg_, blinken_};
  bild_.cursorSpalte = 1;
  bild_.cursorZeile = 1;
  Gemeldet();
}

void Konsole::CursorSetzen(int spalte, int zeile) {
  // Außerhalb des Schirms bleibt der Cursor am Rand.
  bild_.cursorSpalte = spalte < 1 ? 1 : (spalte > kSpalten ? kSpalten : spalte);
  bild_.cursorZeile = zeile < 1 ? 1 : (zeile > kZeilen ? kZeilen : zeile);
}

void Konsole::Textfarbe(int f) {
  blinken_ = f > 15;
  vg_ = static_cast<std::uint8_t>(((f % 16) + 16) % 16);
}

void Konsole::Hintergrundfarbe(int f) { hg_ = static_cast<std::uint8_t>(((f % 8) + 8) % 8); }

void Konsole::Rollen() {
  auto& z = bild_.zellen;
  for (std::size_t i = 0; i < Bildstand::Stelle(1, kZeilen); ++i) z[i] = z[i + kSpalten];
  for (std::size_t i = Bildstand::Stelle(1, kZeilen); i < z.size(); ++i)
    z[i] = Zelle{' ', vg_, hg_, blinken_};
}

void Konsole::ZeichenAusgeben(std::uint8_t c) {
  bild_.An(bild_.cursorSpalte, bild_.cursorZeile) = Zelle{c, vg_, hg_, blinken_};
  // Nach Spalte 80 geht es in Spalte 1 der nächsten Zeile; hinter der
  // letzten Zelle von Zeile 25 rollt der Schirm um eine Zeile.
  if (++bild_.cursorSpalte > kSpalten) ZeilenVorschub();
}

void Konsole::TextAusgeben(const Cp437Text& s) {
  for (std::uint8_t c : s.Codes()) ZeichenAusgeben(c);
  Gemeldet();
}

void Konsole::ZahlAusgeben(long long n, int breite) { TextAusgeben(ZahlText(n, breite)); }

void Konsole::BetragAusgeben(long double x, int breite, int stellen) {
  TextAusgeben(BetragText(x, breite, stellen));
}

void Konsole::ZeilenVorschub() {
  bild_.cursorSpalte = 1;
  if (bild_.cursorZeile == kZeilen) Rollen();
  else ++bild_.cursorZeile;
}

void Konsole::ZeilenEnde() {
  ZeilenVorschub();
  Gemeldet();
}

const Zelle& Konsole::ZelleAn(int spalte, int zeile) const {
  return bild_.An(spalte, zeile);
}

std::string Konsole::ZeileText(int zeile) const {
  std::string s;
  for (int sp = 1; sp <= kSpalten; ++sp) s += Utf8(Cp437NachUnicode(ZelleAn(sp, zeile).zeichen));
  return s;
}

std::string Konsole::BildschirmText() const {
  std::string s;
  for (int z = 1; z <= kZeilen; ++z) s += ZeileText(z) + "\n";
  return s;
}

void Konsole::Gemeldet() {
  if (beobachter_) beobachter_->Geschrieben();
}
