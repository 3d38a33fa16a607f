// Der Tastendekoder: ein Automat über die Terminalbytes. Nur Enter, Esc und
// Rücktaste sind Steuertasten; alles andere Steuernde wird verworfen, damit
// ein Zeichen nie als Enter, Rücktaste oder Esc wirken kann.
#include "plattform/tastendekoder.h"

#include "plattform/cp437.h"
#include "plattform/tastatur.h"

namespace {
// Längere Parameter hat keine der bekannten Tasten; so bleibt der Puffer klein.
constexpr std::size_t kMaxParameter = 16;
}  // namespace

void Tastendekoder::Sondertaste(std::uint8_t scan) {
  codes_.push_back(taste::Sonder);
  codes_.push_back(scan);
}

std::uint8_t Tastendekoder::Naechste() {
  const std::uint8_t c = codes_.front();
  codes_.pop_front();
  return c;
}

long Tastendekoder::RestMs(long jetztMs) const {
  if (!EscapeOffen()) return -1;
  const long rest = letztesByteMs_ + kEscPauseMs - jetztMs;
  return rest > 0 ? rest : 0;
}

void Tastendekoder::Zeitablauf(long jetztMs) {
  if (!EscapeOffen() || jetztMs - letztesByteMs_ < kEscPauseMs) return;
  // Eine Esc ohne Folge ist die Taste Esc; eine abgebrochene Folge ist
  // keine Taste.
  if (zustand_ == Zustand::Esc) codes_.push_back(taste::Esc);
  zustand_ = Zustand::Grund;
}

void Tastendekoder::Byte(std::uint8_t b, long jetztMs) {
  Zeitablauf(jetztMs);
  switch (zustand_) {
    case Zustand::Grund:
      Grundbyte(b);
      break;

    case Zustand::Esc:
      parameter_.clear();
      folgeUnbekannt_ = false;
      if (b == '[') {
        zustand_ = Zustand::Csi;
      } else if (b == 'O') {
        zustand_ = Zustand::Ss3;
      } else if (b == 0x1B) {
        // Zweimal Esc: die erste stand allein.
        codes_.push_back(taste::Esc);
      } else if (b >= 0xC2 && b <= 0xF4) {
        // Alt mit einem Nicht-ASCII-Zeichen: das ganze Zeichen verwerfen.
        zustand_ = Zustand::Grund;
        Grundbyte(b);
        utf8Verwerfen_ = true;
      } else {
        // Alt mit einer Taste: unbekannt, beide Bytes verworfen.
        zustand_ = Zustand::Grund;
      }
      break;

    case Zustand::Csi:
    case Zustand::Ss3:
      if (zustand_ == Zustand::Csi && b == '[' && parameter_.empty() && !folgeUnbekannt_) {
        // ESC [ [ x: Funktionstasten der Textkonsole.
        zustand_ = Zustand::CsiKlammer;
      } else if (b >= 0x30 && b <= 0x3F) {
        if (parameter_.size() < kMaxParameter) parameter_ += static_cast<char>(b);
        else folgeUnbekannt_ = true;
      } else if (b >= 0x20 && b <= 0x2F) {
        folgeUnbekannt_ = true;
      } else if (b >= 0x40 && b <= 0x7E) {
        const bool csi = zustand_ == Zustand::Csi;
        zustand_ = Zustand::Grund;
        if (csi) CsiEnde(b);
        else Ss3Ende(b);
      } else {
        // Ein fremdes Byte bricht die Folge ab und zählt für sich.
        zustand_ = Zustand::Grund;
        Grundbyte(b);
      }
      break;

    case Zustand::CsiKlammer:
      zustand_ = Zustand::Grund;
      if (b < 0x20 || b >= 0x7F) Grundbyte(b);
      break;

    case Zustand::Utf8:
      if ((b & 0xC0) != 0x80) {
        // Unvollständiges Zeichen: verworfen; das neue Byte zählt für sich.
        zustand_ = Zustand::Grund;
        Grundbyte(b);
        break;
      }
      utf8Wert_ = (utf8Wert_ << 6) | (b & 0x3F);
      if (--utf8Rest_ == 0) {
        zustand_ = Zustand::Grund;
        Utf8Ende();
      }
      break;
  }
  // Die Pause einer Escape-Folge zählt ab ihrem letzten Byte.
  if (EscapeOffen()) letztesByteMs_ = jetztMs;
}

void Tastendekoder::Grundbyte(std::uint8_t b) {
  utf8Verwerfen_ = false;
  if (b == 0x1B) {
    zustand_ = Zustand::Esc;
  } else if (b == '\r' || b == '\n') {
    codes_.push_back(taste::Enter);
  } else if (b == 0x7F || b == 0x08) {
    codes_.push_back(taste::Rueck);
  } else if (b < 0x20) {
    // Strg-C, Strg-Z, Strg-\ und alle übrigen Steuerbytes: keine Tasten.
  } else if (b < 0x7F) {
    codes_.push_back(b);
  } else if (b >= 0xC2 && b <= 0xDF) {
    zustand_ = Zustand::Utf8, utf8Wert_ = b & 0x1F, utf8Rest_ = 1, utf8Minimum_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    zustand_ = Zustand::Utf8, utf8Wert_ = b & 0x0F, utf8Rest_ = 2, utf8Minimum_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    zustand_ = Zustand::Utf8, utf8Wert_ = b & 0x07, utf8Rest_ = 3, utf8Minimum_ = 0x10000;
  }
  // Übrige Bytes (Folgebytes ohne Anfang, 0xC0, 0xC1, 0xF5–0xFF): verworfen.
}

void Tastendekoder::Utf8Ende() {
  const char32_t u = utf8Wert_;
  if (utf8Verwerfen_) {
    utf8Verwerfen_ = false;
    return;
  }
  // Überlange Formen und Ersatzzeichen sind kein gültiges UTF-8.
  if (u < utf8Minimum_ || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return;
  const auto code = UnicodeNachCp437(u);
  // Ein Zeichen, das CP437 auf einem Steuercode führt (♪ = 13, ← = 27 …),
  // ist keine Taste.
  if (!code || *code < 0x20 || *code == 0x7F) return;
  codes_.push_back(*code);
}

void Tastendekoder::CsiEnde(std::uint8_t finale) {
  if (folgeUnbekannt_) return;
  // Private Folgen (?, <, =, >) sind Antworten des Terminals, keine Tasten.
  if (!parameter_.empty() && parameter_[0] >= 0x3C) return;
  // Erster Parameter; weitere (Umschalt-, Strg-Zustand) werden geduldet.
  int erster = 0;
  bool hatErsten = false;
  for (char c : parameter_) {
    if (c == ';') break;
    if (c < '0' || c > '9') return;
    erster = erster * 10 + (c - '0');
    hatErsten = true;
  }
  switch (finale) {
    case 'A': Sondertaste(taste::Hoch); break;
    case 'B': Sondertaste(taste::Runter); break;
    case 'C': Sondertaste(taste::Rechts); break;
    case 'D': Sondertaste(taste::Links); break;
    case '~':
      if (!hatErsten) return;
      if (erster == 5) Sondertaste(taste::BildHoch);
      else if (erster == 6) Sondertaste(taste::BildRunter);
      else if (erster == 3) Sondertaste(taste::Entf);
      break;
    default:
      break;
  }
}

void Tastendekoder::Ss3Ende(std::uint8_t finale) {
  if (folgeUnbekannt_) return;
  for (char c : parameter_)
    if (c != ';' && (c < '0' || c > '9')) return;
  switch (finale) {
    case 'A': Sondertaste(taste::Hoch); break;
    case 'B': Sondertaste(taste::Runter); break;
    case 'C': Sondertaste(taste::Rechts); break;
    case 'D': Sondertaste(taste::Links); break;
    default: break;
  }
}
