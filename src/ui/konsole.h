// Die Konsole: 80 × 25 Zellen (CP437-Zeichen, Vordergrund 0–15, Hintergrund
// 0–7, Blinken), der Cursor und die aktuellen Farben, mit den Operationen
// der Bildschirmausgabe. Sie weiß nichts von Terminals; ein Beobachter
// (das Terminal) erfährt, wann geschrieben wurde.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Zelle {
  std::uint8_t zeichen = ' ';
  std::uint8_t vg = 7;
  std::uint8_t hg = 0;
  bool blinken = false;
  bool operator==(const Zelle&) const = default;
};

class KonsolenBeobachter {
 public:
  virtual ~KonsolenBeobachter() = default;
  // Nach jeder Ausgabe; das Terminal zeichnet hier höchstens alle 100 ms.
  virtual void Geschrieben() = 0;
};

class Konsole {
 public:
  static constexpr int kSpalten = 80;
  static constexpr int kZeilen = 25;

  Konsole();

  void BildschirmLoeschen();
  void CursorSetzen(int spalte, int zeile);
  int CursorSpalte() const { return spalte_; }
  int CursorZeile() const { return zeile_; }
  // Vordergrund := f mod 16; über 15 blinkt der Text, bis 15 nicht.
  void Textfarbe(int f);
  // Hintergrund := f mod 8.
  void Hintergrundfarbe(int f);
  int Vordergrund() const { return vg_; }
  int Hintergrund() const { return hg_; }
  bool Blinken() const { return blinken_; }

  void ZeichenAusgeben(std::uint8_t c);
  // s in CP437.
  void TextAusgeben(std::string_view s);
  void ZahlAusgeben(long long n, int breite);
  void BetragAusgeben(long double x, int breite, int stellen);
  void ZeilenEnde();

  // Spalte und Zeile ab 1.
  const Zelle& ZelleAn(int spalte, int zeile) const;
  // Eine Zeile als UTF-8 (für Tests und Fehlermeldungen).
  std::string ZeileText(int zeile) const;
  // Der ganze Bildschirm als 25 UTF-8-Zeilen mit "\n".
  std::string BildschirmText() const;

  void BeobachterSetzen(KonsolenBeobachter* b) { beobachter_ = b; }

 private:
  void Rollen();
  void ZeilenVorschub();
  void Gemeldet();

  std::array<Zelle, kSpalten * kZeilen> zellen_{};
  int spalte_ = 1, zeile_ = 1;
  std::uint8_t vg_ = 7, hg_ = 0;
  bool blinken_ = false;
  KonsolenBeobachter* beobachter_ = nullptr;
};
