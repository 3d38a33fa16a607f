// Eine kurze Schreibweise für Tastenfolgen ganzer Bedienabläufe: Zeichen
// für die Steuertasten, alles andere ist getippter Text (UTF-8, wird CP437).
// Ohne Testbibliothek, damit auch der Erzeuger der Fuzz-Korpora sie nutzt.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "plattform/cp437.h"

// ⏎ Enter, ⎋ Esc, ⌫ Rücktaste, ↑ ↓ ← → Pfeile, ⇞ ⇟ Bild auf und ab, ⌦ Entf;
// Sondertasten als 0 und Scancode.
inline std::string Tastenfolge(std::string_view schrift) {
  using namespace std::string_view_literals;
  static constexpr std::pair<std::string_view, std::string_view> kTasten[] = {
      {"⏎", "\r"},       {"⎋", "\x1b"},     {"⌫", "\b"},       {"↑", "\0\x48"sv}, {"↓", "\0\x50"sv},
      {"←", "\0\x4b"sv}, {"→", "\0\x4d"sv}, {"⇞", "\0\x49"sv}, {"⇟", "\0\x51"sv}, {"⌦", "\0\x53"sv},
  };
  std::string tasten, text;
  while (!schrift.empty()) {
    bool steuer = false;
    for (const auto& [zeichen, codes] : kTasten) {
      if (schrift.substr(0, zeichen.size()) != zeichen) continue;
      tasten += CP437(text).Bytes();
      text.clear();
      tasten += codes;
      schrift.remove_prefix(zeichen.size());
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
