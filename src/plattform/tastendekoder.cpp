// Der Tastendekoder: ein Automat über die Terminalbytes. Nur Enter, Esc und
// Rücktaste sind Steuertasten; alles andere Steuernde ist keine Taste, damit
// ein Zeichen nie als Enter, Rücktaste oder Esc wirken kann. Als "keine
// Taste" bleibt es in der Schlange, damit eine Aufforderung, die jede Taste
// nimmt, es doch sieht; Felder und Menüs lesen darüber hinweg.
#include "plattform/tastendekoder.h"

#include "plattform/cp437.h"

namespace {
// Längere Parameter hat keine der bekannten Tasten; so bleibt der Puffer klein.
constexpr std::size_t kMaxParameter = 16;
// Kein Scancode: die Folge ist keine Taste.
constexpr std::uint8_t kKeine = 0;
// Bytes des Terminals: Esc beginnt eine Folge; die Rücktaste kommt je nach
// Terminal als DEL oder BS.
constexpr std::uint8_t kEscByte = 0x1B;
constexpr std::uint8_t kDelByte = 0x7F;
constexpr std::uint8_t kBsByte = 0x08;

// Folgen, die mit einem Buchstaben enden (ESC [ x und ESC O x, auch mit
// Umschalt- oder Strg-Zusatz): Pfeile, Pos1 und Ende, F1 bis F4.
std::uint8_t BuchstabenTaste(std::uint8_t finale) {
  switch (finale) {
    case 'A': return taste::Hoch;
    case 'B': return taste::Runter;
    case 'C': return taste::Rechts;
    case 'D': return taste::Links;
    case 'H': return taste::Pos1;
    case 'F': return taste::Ende;
    case 'P': return taste::F1;
    case 'Q': return taste::F2;
    case 'R': return taste::F3;
    case 'S': return taste::F4;
    default: return kKeine;
  }
}

// Folgen ESC [ n ~: die sechs Tasten über den Pfeilen (1 bis 6; 7 und 8
// senden manche Terminals für Pos1 und Ende) und die Funktionstasten.
std::uint8_t TildeTaste(int n) {
  switch (n) {
    case 1: case 7: return taste::Pos1;
    case 2: return taste::Einfg;
    case 3: return taste::Entf;
    case 4: case 8: return taste::Ende;
    case 5: return taste::BildHoch;
    case 6: return taste::BildRunter;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<std::uint8_t>(taste::F1 + (n - 11));
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<std::uint8_t>(taste::F6 + (n - 17));
    case 23: return taste::F11;
    case 24: return taste::F12;
    default: return kKeine;
  }
}
}  // namespace

void Tastendekoder::FolgeLernen(std::string_view folge, std::uint8_t scan) {
  if (folge.size() < 2 || folge.size() > kMaxFolge || folge[0] != static_cast<char>(kEscByte)) return;
  for (const auto& [bekannt, _] : gelernt_)
    if (bekannt == folge) return;
  gelernt_.emplace_back(folge, scan);
}

void Tastendekoder::Taste(std::uint8_t code) {
  codes_.push_back(code);
  ++tasten_;
}

void Tastendekoder::Sondertaste(std::uint8_t scan) {
  Taste(taste::Sonder);
  Taste(scan);
}

void Tastendekoder::KeineTaste() { codes_.push_back(kKeineTaste); }

std::uint8_t Tastendekoder::Naechste() {
  while (codes_.front() == kKeineTaste) codes_.pop_front();
  const auto c = static_cast<std::uint8_t>(codes_.front());
  codes_.pop_front();
  --tasten_;
  return c;
}

std::uint8_t Tastendekoder::NaechstesGedrueckte() {
  if (codes_.front() == kKeineTaste) {
    codes_.pop_front();
    return taste::Sonder;
  }
  const std::uint8_t c = Naechste();
  // Der Scancode gehört zur Sondertaste: er ist mit ihr gelesen.
  if (c == taste::Sonder) Naechste();
  return c;
}

void Tastendekoder::Verwerfen() {
  codes_.clear();
  tasten_ = 0;
}

long Tastendekoder::RestMs(long jetztMs) const {
  if (!EscapeOffen()) return -1;
  const long rest = letztesByteMs_ + kEscPauseMs - jetztMs;
  return rest > 0 ? rest : 0;
}

void Tastendekoder::Zeitablauf(long jetztMs) {
  if (!EscapeOffen() || jetztMs - letztesByteMs_ < kEscPauseMs) return;
  // Eine Esc ohne Folge ist die Taste Esc; eine abgebrochene Folge (auch
  // Alt-[ und Alt-O, die so aussehen) ist keine Taste.
  if (zustand_ == Zustand::Esc) Taste(taste::Esc);
  else KeineTaste();
  zustand_ = Zustand::Grund;
}

bool Tastendekoder::GelernteFolge(std::uint8_t b) {
  if (gelernt_.empty() || folge_.size() >= kMaxFolge) return false;
  folge_ += static_cast<char>(b);
  for (const auto& [folge, scan] : gelernt_) {
    if (folge != folge_) continue;
    zustand_ = Zustand::Grund;
    Sondertaste(scan);
    return true;
  }
  return false;
}

void Tastendekoder::Byte(std::uint8_t b, long jetztMs) {
  Zeitablauf(jetztMs);
  // Die Folgen aus der Beschreibung des Terminals gehen den bekannten vor.
  if (EscapeOffen() && GelernteFolge(b)) return;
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
      } else if (b == kEscByte) {
        // Zweimal Esc: die erste stand allein.
        Taste(taste::Esc);
        folge_.assign(1, static_cast<char>(kEscByte));
      } else if (b >= 0xC2 && b <= 0xF4) {
        // Alt mit einem Nicht-ASCII-Zeichen: das ganze Zeichen ist keine
        // Taste.
        zustand_ = Zustand::Grund;
        Grundbyte(b);
        utf8Verwerfen_ = true;
      } else {
        // Alt mit einer Taste: beide Bytes zusammen keine Taste.
        zustand_ = Zustand::Grund;
        KeineTaste();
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
        KeineTaste();
        Grundbyte(b);
      }
      break;

    case Zustand::CsiKlammer:
      zustand_ = Zustand::Grund;
      if (b >= 'A' && b <= 'E') {
        Sondertaste(static_cast<std::uint8_t>(taste::F1 + (b - 'A')));
      } else {
        KeineTaste();
        if (b < 0x20 || b >= 0x7F) Grundbyte(b);
      }
      break;

    case Zustand::Utf8:
      if ((b & 0xC0) != 0x80) {
        // Unvollständiges Zeichen: keine Taste; das neue Byte zählt für sich.
        zustand_ = Zustand::Grund;
        utf8Verwerfen_ = false;
        KeineTaste();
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
  if (b == kEscByte) {
    zustand_ = Zustand::Esc;
    folge_.assign(1, static_cast<char>(kEscByte));
  } else if (b == '\r' || b == '\n') {
    Taste(taste::Enter);
  } else if (b == kDelByte || b == kBsByte) {
    Taste(taste::Rueck);
  } else if (b < 0x20) {
    // Tab, Strg-C, Strg-Z, Strg-\ und alle übrigen Steuerbytes: keine
    // Tasten.
    KeineTaste();
  } else if (b < 0x7F) {
    Taste(b);
  } else if (b >= 0xC2 && b <= 0xDF) {
    zustand_ = Zustand::Utf8, utf8Wert_ = b & 0x1F, utf8Rest_ = 1, utf8Minimum_ = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    zustand_ = Zustand::Utf8, utf8Wert_ = b & 0x0F, utf8Rest_ = 2, utf8Minimum_ = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    zustand_ = Zustand::Utf8, utf8Wert_ = b & 0x07, utf8Rest_ = 3, utf8Minimum_ = 0x10000;
  } else {
    // Übrige Bytes (Folgebytes ohne Anfang, 0xC0, 0xC1, 0xF5–0xFF): keine
    // Taste.
    KeineTaste();
  }
}

void Tastendekoder::Utf8Ende() {
  const char32_t u = utf8Wert_;
  if (utf8Verwerfen_) {
    utf8Verwerfen_ = false;
    KeineTaste();
    return;
  }
  // Überlange Formen und Ersatzzeichen sind kein gültiges UTF-8.
  if (u < utf8Minimum_ || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return KeineTaste();
  const auto code = UnicodeNachCp437(u);
  // Ein Zeichen außerhalb CP437 oder eines, das CP437 auf einem Steuercode
  // führt (♪ = 13, ← = 27 …), ist keine Taste.
  if (!code || *code < 0x20 || *code == 0x7F) return KeineTaste();
  Taste(*code);
}

void Tastendekoder::CsiEnde(std::uint8_t finale) {
  if (folgeUnbekannt_) return KeineTaste();
  // Private Folgen (?, <, =, >) sind Antworten des Terminals: nichts
  // Gedrücktes.
  if (!parameter_.empty() && parameter_[0] >= 0x3C) return;
  // Erster Parameter; weitere (Umschalt-, Strg-Zustand) werden geduldet.
  int erster = 0;
  bool hatErsten = false;
  for (char c : parameter_) {
    if (c == ';') break;
    if (c < '0' || c > '9') return KeineTaste();
    // Große Zahlen sind keine Taste; gerechnet wird nur, solange es passt.
    if (erster < 1000) erster = erster * 10 + (c - '0');
    hatErsten = true;
  }
  std::uint8_t scan = kKeine;
  if (finale == '~') {
    if (hatErsten) scan = TildeTaste(erster);
  } else {
    scan = BuchstabenTaste(finale);
    // Pfeile dulden jede erste Zahl; Pos1, Ende und F1–F4 kommen nur ohne
    // oder mit 1 vor dem Zusatz (ESC [ 1 ; 5 P), sonst wäre etwa eine
    // Cursormeldung des Terminals (ESC [ Zeile ; Spalte R) eine Taste.
    const bool pfeil = finale >= 'A' && finale <= 'D';
    if (!pfeil && hatErsten && erster != 1) {
      // Die Cursormeldung ist nichts Gedrücktes.
      if (finale == 'R') return;
      scan = kKeine;
    }
  }
  if (scan != kKeine) Sondertaste(scan);
  else KeineTaste();
}

void Tastendekoder::Ss3Ende(std::uint8_t finale) {
  if (folgeUnbekannt_) return KeineTaste();
  for (char c : parameter_)
    if (c != ';' && (c < '0' || c > '9')) return KeineTaste();
  if (const std::uint8_t scan = BuchstabenTaste(finale); scan != kKeine) Sondertaste(scan);
  else KeineTaste();
}
