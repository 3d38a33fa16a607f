// Die Konsole im Speicher: Zellen, Cursor, Farben und die Ausgabe-
// operationen mit Umbruch nach Spalte 80 und Rollen nach Zeile 25.
#include "ui/konsole.h"

#include "plattform/cp437.h"
#include "ui/zahlformat.h"

Konsole::Konsole() { BildschirmLoeschen(); }

void Konsole::BildschirmLoeschen() {
  for (auto& z : zellen_) z = Zelle{' ', vg_, hg_, blinken_};
  spalte_ = 1;
  zeile_ = 1;
  Gemeldet();
}

void Konsole::CursorSetzen(int spalte, int zeile) {
  // Außerhalb des Schirms bleibt der Cursor am Rand.
  spalte_ = spalte < 1 ? 1 : (spalte > kSpalten ? kSpalten : spalte);
  zeile_ = zeile < 1 ? 1 : (zeile > kZeilen ? kZeilen : zeile);
}

void Konsole::Textfarbe(int f) {
  blinken_ = f > 15;
  vg_ = static_cast<std::uint8_t>(((f % 16) + 16) % 16);
}

void Konsole::Hintergrundfarbe(int f) { hg_ = static_cast<std::uint8_t>(((f % 8) + 8) % 8); }

void Konsole::Rollen() {
  for (int i = 0; i < kSpalten * (kZeilen - 1); ++i) zellen_[i] = zellen_[i + kSpalten];
  for (int i = kSpalten * (kZeilen - 1); i < kSpalten * kZeilen; ++i)
    zellen_[i] = Zelle{' ', vg_, hg_, blinken_};
}

void Konsole::ZeichenAusgeben(std::uint8_t c) {
  zellen_[(zeile_ - 1) * kSpalten + (spalte_ - 1)] = Zelle{c, vg_, hg_, blinken_};
  // Nach Spalte 80 geht es in Spalte 1 der nächsten Zeile; hinter der
  // letzten Zelle von Zeile 25 rollt der Schirm um eine Zeile.
  if (++spalte_ > kSpalten) ZeilenVorschub();
}

void Konsole::TextAusgeben(std::string_view s) {
  for (unsigned char c : s) ZeichenAusgeben(c);
  Gemeldet();
}

void Konsole::ZahlAusgeben(long long n, int breite) { TextAusgeben(ZahlText(n, breite)); }

void Konsole::BetragAusgeben(long double x, int breite, int stellen) {
  TextAusgeben(BetragText(x, breite, stellen));
}

void Konsole::ZeilenVorschub() {
  spalte_ = 1;
  if (zeile_ == kZeilen) Rollen();
  else ++zeile_;
}

void Konsole::ZeilenEnde() {
  ZeilenVorschub();
  Gemeldet();
}

const Zelle& Konsole::ZelleAn(int spalte, int zeile) const {
  return zellen_.at((zeile - 1) * kSpalten + (spalte - 1));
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
