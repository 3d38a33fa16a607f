// Der Bildstand: was der 80 × 25 Zeichen große Schirm zeigt – je Zelle ein
// CP437-Zeichen, Vordergrund 0–15, Hintergrund 0–7 und Blinken – samt
// Cursor, und die Meldung, dass geschrieben wurde. Die Konsole schreibt ihn,
// das Terminal zeigt ihn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct Zelle {
  std::uint8_t zeichen = ' ';
  std::uint8_t vg = 7;
  std::uint8_t hg = 0;
  bool blinken = false;
  bool operator==(const Zelle&) const = default;
};

struct Bildstand {
  static constexpr int kSpalten = 80;
  static constexpr int kZeilen = 25;
  static constexpr std::size_t kZellen = static_cast<std::size_t>(kSpalten * kZeilen);

  // Zeile für Zeile; Spalte und Zeile ab 1.
  std::array<Zelle, kZellen> zellen{};
  int cursorSpalte = 1;
  int cursorZeile = 1;

  static constexpr std::size_t Stelle(int spalte, int zeile) {
    return static_cast<std::size_t>((zeile - 1) * kSpalten + (spalte - 1));
  }
  // Außerhalb des Schirms: std::out_of_range.
  const Zelle& An(int spalte, int zeile) const { return zellen.at(Stelle(spalte, zeile)); }
  Zelle& An(int spalte, int zeile) { return zellen.at(Stelle(spalte, zeile)); }

  bool operator==(const Bildstand&) const = default;
};

class Bildbeobachter {
 public:
  virtual ~Bildbeobachter() = default;
  // Nach jeder Ausgabe; das Terminal zeichnet hier höchstens alle 100 ms.
  virtual void Geschrieben() = 0;
};

// Was ein Terminal zeigt: ein Bildstand, der sich ändert, und wer davon
// erfährt (höchstens ein Beobachter; nullptr meldet ihn ab).
class Bildquelle {
 public:
  virtual ~Bildquelle() = default;
  virtual const Bildstand& Bild() const = 0;
  virtual void BeobachterSetzen(Bildbeobachter* b) = 0;
};
