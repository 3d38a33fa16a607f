// Codepage 437: die Tabelle der 256 Glyphen und die Umwandlungen zwischen
// CP437, Unicode und UTF-8.
#include "plattform/cp437.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>

namespace {

// Glyphe je Code. 0 zeigt ein Leerzeichen; 1–31 und 127 ihre Symbole, damit
// nie ein Steuerzeichen aus den Daten das Terminal erreicht.
constexpr std::array<char32_t, 256> kGlyphe = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0',  U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@',  U'A', U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P',  U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',  U'a', U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p',  U'q', U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 128–175: Buchstaben mit Akzenten, Währungen, Satzzeichen
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 176–223: Schattierungen, Rahmenlinien, Blöcke
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 224–255: Griechisch und Mathematik; 255 ist das geschützte Leerzeichen
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Umkehrtabelle, nach Unicode sortiert, für die Suche in beiden Richtungen.
struct Eintrag {
  char32_t u;
  std::uint8_t code;
};

// Code 0 and code 32 share the space glyph. Once code 0 gets the key 0, every key is unique and a
// search for the space can only return 32.
std::array<Eintrag, 256> UmkehrtabelleBauen() {
  std::array<Eintrag, 256> t{};
  for (std::size_t c = 0; c < 256; ++c) t[c] = Eintrag{kGlyphe[c], static_cast<std::uint8_t>(c)};
  // Code 0 erscheint als Leerzeichen, ist aber nicht dessen Code: er wird
  // durch die Steuerzeichen-Regel unten erreicht.
  t[0].u = 0;
  // Sorting has to follow the change to t[0], because the binary search in UnicodeNachCp437 relies
  // on ascending keys.
  std::sort(t.begin(), t.end(), [](const Eintrag& a, const Eintrag& b) { return a.u < b.u; });
  return t;
}

// Built on the first call and only read afterwards; C++ guarantees that the initialisation of a
// local static runs once, even with several threads.
const std::array<Eintrag, 256>& Umkehrtabelle() {
  static const std::array<Eintrag, 256> t = UmkehrtabelleBauen();
  return t;
}

// Liest ein UTF-8-Zeichen ab pos; false bei einer ungültigen Folge (pos
// rückt dann um ein Byte vor).
bool Utf8Lesen(std::string_view s, std::size_t& pos, char32_t& u) {
  // The caller must ensure pos < s.size(). Without the cast, a signed char would make bytes from
  // 0x80 up negative and they would pass as ASCII.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t laenge;
  char32_t wert;
  char32_t minimum;
  if (b0 < 0x80) {
    u = b0;
    ++pos;
    return true;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // minimum is the smallest value that needs this length. For ü (C3 BC), wert starts as 3 and
    // the loop below makes it (3 << 6) | 0x3C = 0xFC.
    laenge = 2, wert = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    laenge = 3, wert = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    laenge = 4, wert = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return false;
  }
  // Checked before the loop, so that a sequence cut off at the end of the text never reads past
  // it.
  if (pos + laenge > s.size()) {
    ++pos;
    return false;
  }
  for (std::size_t i = 1; i < laenge; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
      // fails once and then yields A.
      ++pos;
      return false;
    }
    wert = (wert << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 gives 0, below 0x800), values beyond Unicode (F4 90 80 80
  // gives 0x110000) and surrogates.
  if (wert < minimum || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += laenge;
  u = wert;
  return true;
}

}  // namespace

char32_t Cp437NachUnicode(std::uint8_t code) { return kGlyphe[code]; }

// Two characters can share a code: U+000A returns 10 by the first rule, U+25D9 returns 10 through
// the table. Converted back, both become U+25D9.
std::optional<std::uint8_t> UnicodeNachCp437(char32_t u) {
  // Die Steuerzeichen des Quelltexts (etwa "\r\n") behalten ihren Code.
  if (u < 0x20 || u == 0x7F) return static_cast<std::uint8_t>(u);
  const auto& t = Umkehrtabelle();
  auto it = std::lower_bound(t.begin(), t.end(), u,
                             [](const Eintrag& e, char32_t w) { return e.u < w; });
  // lower_bound stops at the first key not below u, which may be a larger neighbour or the end, so
  // equality must be tested.
  if (it != t.end() && it->u == u) return it->code;
  return std::nullopt;
}

Cp437Text Cp437Text::AusBytes(std::string bytes) {
  Cp437Text t;
  t.bytes_ = std::move(bytes);
  return t;
}

// char und std::uint8_t dürfen einander aliasieren: die Codes sind die Bytes.
std::span<const std::uint8_t> Cp437Text::Codes() const& {
  return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
}

// The view points into bytes_; appending or resizing the text can invalidate it.
std::span<std::uint8_t> Cp437Text::Codes() & {
  return {reinterpret_cast<std::uint8_t*>(bytes_.data()), bytes_.size()};
}

std::ostream& operator<<(std::ostream& aus, const Cp437Text& t) {
  return aus << '"' << Cp437NachUtf8(t) << '"';
}

// Each pass consumes at least one byte and appends exactly one, so the reserved size suffices.
// "Tür" has four bytes and becomes the three codes 54 81 72.
Cp437Text CP437(std::string_view utf8) {
  std::string aus;
  aus.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t u = 0;
    // pos has already moved on, so the loop still ends; a cut-off E2 82 becomes two question
    // marks.
    if (!Utf8Lesen(utf8, pos, u)) {
      aus += '?';
      continue;
    }
    const auto code = UnicodeNachCp437(u);
    aus += code ? static_cast<char>(*code) : '?';
  }
  return Cp437Text::AusBytes(std::move(aus));
}

std::string Cp437NachUtf8(const Cp437Text& cp437) {
  std::string aus;
  // Only an estimate: ASCII takes one byte, accented letters two, frame lines three; the string
  // grows if needed.
  aus.reserve(cp437.size() * 2);
  for (std::uint8_t c : cp437.Codes()) aus += Utf8(kGlyphe[c]);
  return aus;
}

// Does not validate: a stray continuation byte counts as nothing here, while CP437() turns it into
// a question mark.
std::size_t Utf8Laenge(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8(char32_t u) {
  std::string s;
  // Surrogates and values above 0x10FFFF have no UTF-8 form, and the branches below rely on their
  // absence.
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return "?";
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // For U+2500 the three bytes are E2 94 80: the top 4 bits, then twice 6 bits.
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    // Not reached from Cp437NachUtf8, since all glyphs in the table lie below 0x10000.
    s += static_cast<char>(0xF0 | (u >> 18));
    s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}
