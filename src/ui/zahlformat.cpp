// Zahlen als Text für Bildschirm, Drucker und Abrechnungsdatei; Beträge
// kaufmännisch gerundet auf dem genauen Binärwert, stets mit Punkt.
#include "ui/zahlformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Renders integers, dates and amounts as ASCII text and passes the bytes on as Cp437Text. ZahlText
// and BetragText build their digits first and pad last with Rechtsbuendig, which returns a text
// already as long as the field unchanged. The two date functions are put together from ZahlText.
// BetragText first turns the amount into a rounded whole number of digits and only then sets the
// point; up to 18 decimal places it mostly calculates in 128-bit integers, beyond that the
// standard library does the rounding.
std::string Rechtsbuendig(const std::string& s, int breite) {
  if (breite <= 0 || static_cast<int>(s.size()) >= breite) return s;
  return std::string(static_cast<std::size_t>(breite) - s.size(), ' ') + s;
}

// Ganze Zahl aus 128 Bit als Dezimaltext.
std::string Dezimal(unsigned __int128 n) {
  std::string s;
  // The digits come out lowest first, hence the reversed return; testing after the step gives "0"
  // for n = 0 instead of an empty text.
  do {
    s.push_back(static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  return std::string(s.rbegin(), s.rend());
}

}  // namespace

Cp437Text ZahlText(long long n, int breite) {
  char puffer[32];
  auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, n);
  (void)fehler;
  return Cp437Text::AusBytes(Rechtsbuendig(std::string(puffer, ende), breite));
}

Cp437Text DatumText(Datum d) {
  return ZahlText(d.Tag, 2) + CP437(".") + ZahlText(d.Monat, 2) + CP437(".") + ZahlText(d.Jahr, 4);
}

Cp437Text DatumKurz(Datum d) {
  return ZahlText(d.Tag, 0) + CP437(".") + ZahlText(d.Monat, 0) + CP437(".") + ZahlText(d.Jahr, 0);
}

Cp437Text BetragText(long double x, int breite, int stellen) {
  if (stellen < 0) stellen = 0;
  if (std::isnan(x)) return Cp437Text::AusBytes(Rechtsbuendig("NaN", breite));
  if (std::isinf(x)) return Cp437Text::AusBytes(Rechtsbuendig(x < 0 ? "-Inf" : "Inf", breite));
  const bool negativ = x < 0;
  long double betrag = std::fabs(x);

  std::string ziffern;  // der gerundete Wert × 10^stellen als Dezimalziffern
  // Up to 18 places the scale stays below 2^60, so its product with the 64-bit m still fits into
  // 128 bits.
  if (stellen <= 18) {
    // x = m · 2^e mit ganzzahligem m < 2^64: genau rechnen, Hälften aufrunden.
    int e = 0;
    long double bruch = std::frexp(betrag, &e);  // betrag = bruch · 2^e, 0.5 ≤ bruch < 1
    auto m = static_cast<std::uint64_t>(std::ldexp(bruch, 64));
    e -= 64;
    unsigned __int128 zehner = 1;
    for (int i = 0; i < stellen; ++i) zehner *= 10;
    if (betrag == 0) {
      ziffern = "0";
    } else if (e >= 0) {
      // Ganzzahliger Wert: ohne Rundung; für sehr große Werte die genaue
      // Ausgabe der Standardbibliothek.
      char puffer[5000];
      auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, betrag, std::chars_format::fixed, 0);
      (void)fehler;
      ziffern = std::string(puffer, ende) + std::string(static_cast<std::size_t>(stellen), '0');
    } else {
      const int s = -e;
      const unsigned __int128 produkt = static_cast<unsigned __int128>(m) * zehner;  // < 2^124
      unsigned __int128 q = 0;
      // From 128 on the shift would be undefined; the product is then below a sixteenth of one
      // unit, so q = 0 is the rounded result.
      if (s < 128) {
        q = produkt >> s;
        const unsigned __int128 rest = produkt - (q << s);
        const unsigned __int128 haelfte = static_cast<unsigned __int128>(1) << (s - 1);
        // 0.125 with two places: m = 2^63, s = 66, product 100 · 2^63, so q = 12 and the rest is
        // exactly half; that makes 13.
        if (rest >= haelfte) ++q;
      }
      ziffern = Dezimal(q);
    }
  } else {
    char puffer[5000];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, betrag, std::chars_format::fixed, stellen);
    (void)fehler;
    std::string t(puffer, ende);
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    ziffern = t;
  }

  // At least one digit must stand before the point: "13" with two places becomes "013" and then
  // "0.13".
  if (static_cast<int>(ziffern.size()) <= stellen)
    ziffern = std::string(static_cast<std::size_t>(stellen) + 1 - ziffern.size(), '0').append(ziffern);
  const std::size_t ganz = ziffern.size() - static_cast<std::size_t>(stellen);
  std::string text = negativ ? "-" : "";
  text.append(ziffern, 0, ganz);
  if (stellen > 0) {
    text.push_back('.');
    text.append(ziffern, ganz, std::string::npos);
  }
  return Cp437Text::AusBytes(Rechtsbuendig(text, breite));
}
