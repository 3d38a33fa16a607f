// Die Tastatur: Tastencodes wie auf der Konsole (CP437-Code; eine
// Sondertaste liefert 0 und beim nächsten Lesen ihren Scancode) und die
// Pause Warten, die ebenfalls über die Plattform läuft.
#pragma once

#include <cstdint>

namespace taste {
inline constexpr std::uint8_t Sonder = 0;
inline constexpr std::uint8_t Rueck = 8;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Esc = 27;
// Scancodes nach einer 0, wie die Tastatur des Ladenrechners sie gibt.
inline constexpr std::uint8_t Hoch = 72;
inline constexpr std::uint8_t Runter = 80;
inline constexpr std::uint8_t Links = 75;
inline constexpr std::uint8_t Rechts = 77;
inline constexpr std::uint8_t Pos1 = 71;
inline constexpr std::uint8_t Ende = 79;
inline constexpr std::uint8_t BildHoch = 73;
inline constexpr std::uint8_t BildRunter = 81;
inline constexpr std::uint8_t Einfg = 82;
inline constexpr std::uint8_t Entf = 83;
// F1 bis F10 liegen auf 59 bis 68, F11 und F12 dahinter auf 133 und 134.
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t F3 = 61;
inline constexpr std::uint8_t F4 = 62;
inline constexpr std::uint8_t F5 = 63;
inline constexpr std::uint8_t F6 = 64;
inline constexpr std::uint8_t F7 = 65;
inline constexpr std::uint8_t F8 = 66;
inline constexpr std::uint8_t F9 = 67;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
}  // namespace taste

class Tastatur {
 public:
  virtual ~Tastatur() = default;
  // Wartet auf eine Taste; ohne Echo. Fehler gibt es nicht: ein Signal oder
  // das Ende der Eingabe (Terminal aufgelegt) beendet das Programm hier über
  // den Notausgang (SignalAusfuehren), statt zurückzukehren.
  virtual std::uint8_t TasteLesen() = 0;
  // true, wenn ein Tastencode schon wartet; bei einem anstehenden Signal
  // false, damit das folgende TasteLesen danach handelt.
  // Was keine Taste ist (siehe TasteAbwarten), zählt hier nicht.
  virtual bool TasteWartet() = 0;
  // Die Pause Warten: zeigt zuerst den Bildschirm, wartet dann ms
  // Millisekunden (negativ: 0). Ein Signal kürzt sie ab, ohne verbraucht zu
  // werden; getippte Tasten bleiben liegen. Fehler gibt es nicht.
  virtual void Warten(int ms) = 0;

  // Die Taste einer Aufforderung "Drücken Sie eine Taste": jede Taste, die
  // ein Mensch drücken kann, auch die, die sonst keine Tasten sind (Tab,
  // Strg- und Alt-Griffe, Ziffernblock-5, unbekannte Folgen, Zeichen
  // außerhalb CP437). Esc gibt taste::Esc, jede andere Zeichentaste ihren
  // Code; eine Sondertaste ist samt Scancode gelesen und gibt, wie alles,
  // was sonst keine Taste ist, taste::Sonder. Wie TasteLesen ohne Fehler.
  // Hier: eine Tastatur, die nur Tasten kennt.
  virtual std::uint8_t TasteAbwarten() {
    const std::uint8_t c = TasteLesen();
    if (c == taste::Sonder) TasteLesen();
    return c;
  }

  // Verwirft vorausgetippte Tasten (und was keine Taste ist).
  void TastenpufferLeeren() {
    while (TasteWartet()) TasteLesen();
  }
};
