// Feldzugriffe auf die rohen Bytes der Sätze Kunde und Artikel: Zahlen
// Byte für Byte, niederwertiges zuerst; nie ein ganzer Satz als Struktur.
#include "store/datensatz.h"

#include <algorithm>
#include <cstddef>

#include "store/fehler.h"
#include "store/real48.h"

namespace {

// The two bytes are joined as an unsigned 16-bit number first and only then read as signed, so the
// host's byte order plays no part: FF FF gives 65535 and becomes -1.
std::int16_t Int16Lesen(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void Int16Schreiben(std::uint8_t* p, std::int16_t n) {
  // Going through the unsigned type makes the right shift bring in zeros: -2 becomes 0xFFFE and is
  // stored as FE FF.
  const auto u = static_cast<std::uint16_t>(n);
  p[0] = static_cast<std::uint8_t>(u & 0xFF);
  p[1] = static_cast<std::uint8_t>(u >> 8);
}

// Ein Längenbyte über der Kapazität gilt als die Kapazität.
Cp437Text TextLesen(const std::uint8_t* feld, int kapazitaet) {
  // The limit keeps a read inside its own field: a length byte of 200 in a string[30] yields 30
  // characters, and the stored byte is not touched.
  const int laenge = std::min<int>(feld[0], kapazitaet);
  return Cp437Text::AusBytes(
      std::string(reinterpret_cast<const char*>(feld + 1), static_cast<std::size_t>(laenge)));
}

// Nur Länge und Zeichen; was hinter der neuen Länge steht, bleibt.
void TextSchreiben(std::uint8_t* feld, int kapazitaet, const Cp437Text& s) {
  // Longer text is cut without notice. The cut comes before the length is narrowed to one byte, so
  // 35 characters for a string[30] store the length 30.
  const std::size_t laenge = std::min<std::size_t>(s.size(), static_cast<std::size_t>(kapazitaet));
  feld[0] = static_cast<std::uint8_t>(laenge);
  for (std::size_t i = 0; i < laenge; ++i) feld[1 + i] = static_cast<std::uint8_t>(s[i]);
}

}  // namespace

// --- Kunde ---

std::int16_t Kunde::Kundennummer() const { return Int16Lesen(&bytes[kKundennummer]); }

void Kunde::SetzeKundennummer(std::int16_t n) { Int16Schreiben(&bytes[kKundennummer], n); }

// The position must belong to this record, because offset and capacity are used as given.
Cp437Text Kunde::Text(TextFeldLage f) const {
  return TextLesen(&bytes[static_cast<std::size_t>(f.versatz)], f.kapazitaet);
}

void Kunde::SetzeText(TextFeldLage f, const Cp437Text& s) {
  TextSchreiben(&bytes[static_cast<std::size_t>(f.versatz)], f.kapazitaet, s);
}

// --- Artikel ---

std::int16_t Artikel::Nr() const { return Int16Lesen(&bytes[kNr]); }

void Artikel::SetzeNr(std::int16_t n) { Int16Schreiben(&bytes[kNr], n); }

long double Artikel::ePreis() const { return Real48Lesen(&bytes[kePreis]); }

long double Artikel::vPreis() const { return Real48Lesen(&bytes[kvPreis]); }

void Artikel::SetzeePreis(long double x) {
  // Real48Schreiben leaves the six bytes alone when it returns false, so the old amount is still
  // in the record when FehlerAbbruch ends the program.
  if (!Real48Schreiben(x, &bytes[kePreis])) FehlerAbbruch(kReal48Ueberlauf, CP437("Real48"));
}

void Artikel::SetzevPreis(long double x) {
  if (!Real48Schreiben(x, &bytes[kvPreis])) FehlerAbbruch(kReal48Ueberlauf, CP437("Real48"));
}

Cp437Text Artikel::Text(TextFeldLage f) const {
  return TextLesen(&bytes[static_cast<std::size_t>(f.versatz)], f.kapazitaet);
}

void Artikel::SetzeText(TextFeldLage f, const Cp437Text& s) {
  TextSchreiben(&bytes[static_cast<std::size_t>(f.versatz)], f.kapazitaet, s);
}

// Reads four bytes from versatz on and does not check that they form a real date. For kvDatum that
// is the day at 41, the month at 42 and the year at 43 and 44.
Datum Artikel::DatumAn(int versatz) const {
  Datum d;
  const auto v = static_cast<std::size_t>(versatz);
  d.Tag = bytes[v];
  d.Monat = bytes[v + 1];
  d.Jahr = Int16Lesen(&bytes[v + 2]);
  return d;
}

void Artikel::SetzeDatum(int versatz, Datum d) {
  const auto v = static_cast<std::size_t>(versatz);
  bytes[v] = d.Tag;
  bytes[v + 1] = d.Monat;
  Int16Schreiben(&bytes[v + 2], d.Jahr);
}
