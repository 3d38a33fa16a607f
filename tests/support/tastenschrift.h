// Eine kurze Schreibweise für Tastenfolgen ganzer Bedienabläufe: Zeichen
// für die Steuertasten, alles andere ist getippter Text (UTF-8, wird CP437).
// Ohne Testbibliothek, damit auch der Erzeuger der Fuzz-Korpora sie nutzt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plattform/cp437.h"
#include "plattform/tastatur.h"

// ⏎ Enter, ⎋ Esc, ⌫ Rücktaste, ↑ ↓ ← → Pfeile, ⇞ ⇟ Bild auf und ab, ⌦ Entf;
// Sondertasten als taste::Sonder und Scancode.
inline std::string Tastenfolge(std::string_view schrift) {
  struct Steuer {
    std::string_view zeichen;
    bool sonder;
    std::uint8_t code;
  };
  static constexpr Steuer kTasten[] = {
      {"⏎", false, taste::Enter},   {"⎋", false, taste::Esc},          {"⌫", false, taste::Rueck},
      {"↑", true, taste::Hoch},     {"↓", true, taste::Runter},        {"←", true, taste::Links},
      {"→", true, taste::Rechts},   {"⇞", true, taste::BildHoch},      {"⇟", true, taste::BildRunter},
      {"⌦", true, taste::Entf},
  };
  std::string tasten, text;
  while (!schrift.empty()) {
    bool steuer = false;
    for (const Steuer& t : kTasten) {
      if (schrift.substr(0, t.zeichen.size()) != t.zeichen) continue;
      tasten += CP437(text).Bytes();
      text.clear();
      if (t.sonder) tasten += static_cast<char>(taste::Sonder);
      tasten += static_cast<char>(t.code);
      schrift.remove_prefix(t.zeichen.size());
      steuer = true;
      break;
    }
    if (!steuer) {
      text += schrift.front();
      schrift.remove_prefix(1);
    }
  }
  return tasten + CP437(text).Bytes();
}
