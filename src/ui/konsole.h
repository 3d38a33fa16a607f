// Die Konsole: die Operationen der Bildschirmausgabe auf einem Bildstand
// (80 × 25 Zellen und Cursor) mit den aktuellen Farben. Sie weiß nichts von
// Terminals; ein Beobachter (das Terminal) erfährt, wann geschrieben wurde.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plattform/bildstand.h"
#include "plattform/cp437.h"

class Konsole : public Bildquelle {
 public:
  static constexpr int kSpalten = Bildstand::kSpalten;
  static constexpr int kZeilen = Bildstand::kZeilen;

  Konsole();

  void BildschirmLoeschen();
  void CursorSetzen(int spalte, int zeile);
  int CursorSpalte() const { return bild_.cursorSpalte; }
  int CursorZeile() const { return bild_.cursorZeile; }
  // Vordergrund := f mod 16; über 15 blinkt der Text, bis 15 nicht.
  void Textfarbe(int f);
  // Hintergrund := f mod 8.
  void Hintergrundfarbe(int f);
  int Vordergrund() const { return vg_; }
  int Hintergrund() const { return hg_; }
  bool Blinken() const { return blinken_; }

  void ZeichenAusgeben(std::uint8_t c);
  void TextAusgeben(const Cp437Text& s);
  void ZahlAusgeben(long long n, int breite);
  void BetragAusgeben(long double x, int breite, int stellen);
  void ZeilenEnde();

  // Spalte und Zeile ab 1.
  const Zelle& ZelleAn(int spalte, int zeile) const;
  // Eine Zeile als UTF-8 (für Tests und Fehlermeldungen).
  std::string ZeileText(int zeile) const;
  // Der ganze Bildschirm als 25 UTF-8-Zeilen mit "\n".
  std::string BildschirmText() const;

  const Bildstand& Bild() const override { return bild_; }
  void BeobachterSetzen(Bildbeobachter* b) override { beobachter_ = b; }

 private:
  void Rollen();
  void ZeilenVorschub();
  void Gemeldet();

  Bildstand bild_;
  std::uint8_t vg_ = 7, hg_ = 0;
  bool blinken_ = false;
  Bildbeobachter* beobachter_ = nullptr;
};
