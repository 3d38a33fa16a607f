// Codepage 437: die Zeichen der Konsole, der Datensätze und des Druckers,
// der Typ Cp437Text für Text in CP437 und die Umwandlungen von und nach
// Unicode/UTF-8, die einzigen zwischen beiden Welten.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// Text in CP437, ein Byte je Zeichen: was Sätze, Konsole, Drucker und die
// Arbeitsdatei der Abrechnung halten. UTF-8 (Quelltext, Terminal) bleibt
// std::string; zwischen beiden gibt es keine stille Umwandlung, nur CP437()
// hinein und Cp437NachUtf8() hinaus. So wird ein Umlaut nie unbemerkt "?"
// oder eine Rahmenlinie zu falschen Zeichen.
class Cp437Text {
 public:
  static constexpr std::size_t npos = std::string::npos;

  Cp437Text() = default;
  // anzahl-mal der Code code (etwa Leerzeichen zum Auffüllen).
  Cp437Text(std::size_t anzahl, std::uint8_t code) : bytes_(anzahl, static_cast<char>(code)) {}
  // Bytes, die schon CP437 sind (ein Satzfeld, eine Datei, Ziffern): sie
  // werden nicht umgewandelt, nur als CP437 ausgewiesen.
  static Cp437Text AusBytes(std::string bytes);

  // Die Bytes, wie sie in eine Datei oder einen Dateinamen gehen; von
  // einem vergänglichen Text als eigene Kopie.
  const std::string& Bytes() const& { return bytes_; }
  std::string Bytes() && { return std::move(bytes_); }
  // Die Codes einzeln. Nicht von einem vergänglichen Text: in
  // for (c : CP437(s).Codes()) wäre er vor der Schleife schon zerstört.
  std::span<const std::uint8_t> Codes() const&;
  std::span<std::uint8_t> Codes() &;
  std::span<const std::uint8_t> Codes() const&& = delete;

  // Die Länge in CP437-Zeichen.
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  std::uint8_t operator[](std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
  std::uint8_t back() const { return static_cast<std::uint8_t>(bytes_.back()); }
  std::size_t find(std::uint8_t code, std::size_t ab = 0) const {
    return bytes_.find(static_cast<char>(code), ab);
  }
  Cp437Text substr(std::size_t ab, std::size_t anzahl = npos) const {
    return AusBytes(bytes_.substr(ab, anzahl));
  }

  void clear() { bytes_.clear(); }
  void reserve(std::size_t n) { bytes_.reserve(n); }
  void push_back(std::uint8_t code) { bytes_.push_back(static_cast<char>(code)); }
  void pop_back() { bytes_.pop_back(); }
  void resize(std::size_t n, std::uint8_t code) { bytes_.resize(n, static_cast<char>(code)); }
  // Ein einzelnes char kann ein Byte aus UTF-8 sein: angehängt wird nur
  // ein CP437-Code (std::uint8_t) oder ein Cp437Text.
  void push_back(char) = delete;
  Cp437Text& operator+=(char) = delete;
  Cp437Text& operator+=(std::uint8_t code) {
    push_back(code);
    return *this;
  }
  Cp437Text& operator+=(const Cp437Text& t) {
    bytes_ += t.bytes_;
    return *this;
  }
  friend Cp437Text operator+(Cp437Text a, const Cp437Text& b) {
    a += b;
    return a;
  }

  bool operator==(const Cp437Text&) const = default;
  std::strong_ordering operator<=>(const Cp437Text&) const = default;

 private:
  std::string bytes_;
};

// Für Meldungen und Testausgaben: der Text als UTF-8 in Anführungszeichen.
std::ostream& operator<<(std::ostream& aus, const Cp437Text& t);

// Glyphe eines CP437-Codes; 0 wird als Leerzeichen gezeigt, 1–31 und 127
// als ihre Symbole (☺ … ▼, ⌂), so dass kein Steuerzeichen das Terminal
// erreicht.
char32_t Cp437NachUnicode(std::uint8_t code);
// Code eines Unicode-Zeichens, wenn CP437 es hat (Symbole der Codes 1–31
// und 127 eingeschlossen).
std::optional<std::uint8_t> UnicodeNachCp437(char32_t u);

// UTF-8 der Quelltexte → CP437; jeder Bildschirmtext läuft hier durch, damit
// seine Länge in CP437-Zeichen zählt. Zeichen ohne CP437-Code werden "?".
Cp437Text CP437(std::string_view utf8);
// CP437 → UTF-8 (jeder Code als seine Glyphe).
std::string Cp437NachUtf8(const Cp437Text& cp437);

// Ein Unicode-Zeichen als UTF-8.
std::string Utf8(char32_t u);
// Die Zahl der Zeichen eines UTF-8-Textes: jedes Byte außer den
// Folgebytes 10xxxxxx.
std::size_t Utf8Laenge(std::string_view utf8);
