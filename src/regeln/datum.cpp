// Ein Datum lesen und als Tageszahl vergleichen.
#include "regeln/datum.h"

#include <cstdint>

namespace {

// Ein Teil des Datums als Zahl nach seinem ganzen getippten Wert; -1 wenn
// leer.
long Teilwert(const Cp437Text& s) {
  if (s.empty()) return -1;
  long wert = 0;
  for (std::uint8_t c : s.Codes()) {
    wert = wert * 10 + (c - '0');
    if (wert > 100000) return 100000;  // jedenfalls ungültig
  }
  return wert;
}

}  // namespace

bool DatumAusText(const Cp437Text& text, Datum& datum) {
  // Das Feld nimmt nur Ziffern und Punkte an; ein Text von anderswo auch.
  for (std::uint8_t c : text.Codes())
    if (c != '.' && (c < '0' || c > '9')) return false;
  const auto p1 = text.find('.');
  if (p1 == Cp437Text::npos) return false;
  const auto p2 = text.find('.', p1 + 1);
  if (p2 == Cp437Text::npos) return false;
  const long tag = Teilwert(text.substr(0, p1));
  const long monat = Teilwert(text.substr(p1 + 1, p2 - p1 - 1));
  const long jahr = Teilwert(text.substr(p2 + 1));
  if (!(tag > 0 && tag < 32 && monat > 0 && monat < 13 && jahr > 0 && jahr < 10000)) return false;
  datum.Tag = static_cast<std::uint8_t>(tag);
  datum.Monat = static_cast<std::uint8_t>(monat);
  datum.Jahr = static_cast<std::int16_t>(jahr);
  return true;
}

long double Tageszahl(Datum d) {
  // Ganzzahlig gerechnet und einmal gewandelt ist es derselbe genaue Wert.
  return static_cast<long double>(d.Tag + 32L * d.Monat + 416L * d.Jahr);
}
