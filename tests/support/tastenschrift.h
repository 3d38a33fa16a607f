// Eine kurze Schreibweise für Tastenfolgen ganzer Bedienabläufe: Zeichen
// für die Steuertasten, alles andere ist getippter Text (UTF-8, wird CP437).
// Ohne Testbibliothek, damit auch der Erzeuger der Fuzz-Korpora sie nutzt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/cp437.h"
#include "plattform/tastatur.h"

namespace tastenschrift {

// Ein Zeichen der Schrift für eine Steuertaste: ihr Code im Programm und
// die Folge, die ein Terminal (xterm) für sie schickt.
struct Steuer {
  std::string_view zeichen;
  bool sonder;
  std::uint8_t code;
  std::string_view folge;
};

// ⏎ Enter, ⎋ Esc, ⌫ Rücktaste, ↑ ↓ ← → Pfeile, ⇞ ⇟ Bild auf und ab, ⌦ Entf;
// Sondertasten als taste::Sonder und Scancode.
inline constexpr Steuer kTasten[] = {
    {"⏎", false, taste::Enter, "\r"},        {"⎋", false, taste::Esc, "\x1b"},
    {"⌫", false, taste::Rueck, "\x7f"},      {"↑", true, taste::Hoch, "\x1b[A"},
    {"↓", true, taste::Runter, "\x1b[B"},    {"←", true, taste::Links, "\x1b[D"},
    {"→", true, taste::Rechts, "\x1b[C"},    {"⇞", true, taste::BildHoch, "\x1b[5~"},
    {"⇟", true, taste::BildRunter, "\x1b[6~"}, {"⌦", true, taste::Entf, "\x1b[3~"},
};

}  // namespace tastenschrift

// Die Schrift als Tastencodes des Programms (für die Skripttastatur).
inline std::string Tastenfolge(std::string_view schrift) {
  using tastenschrift::kTasten;
  using tastenschrift::Steuer;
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

// Dieselbe Schrift als Tasten eines Terminals: je Taste die Bytes, die es
// schickt (ein getipptes Zeichen in UTF-8).
inline std::vector<std::string> TerminalTasten(std::string_view schrift) {
  std::vector<std::string> tasten;
  while (!schrift.empty()) {
    bool steuer = false;
    for (const tastenschrift::Steuer& t : tastenschrift::kTasten) {
      if (schrift.substr(0, t.zeichen.size()) != t.zeichen) continue;
      tasten.emplace_back(t.folge);
      schrift.remove_prefix(t.zeichen.size());
      steuer = true;
      break;
    }
    if (steuer) continue;
    const auto b = static_cast<unsigned char>(schrift.front());
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    n = std::min(n, schrift.size());
    tasten.emplace_back(schrift.substr(0, n));
    schrift.remove_prefix(n);
  }
  return tasten;
}
