// Erzeugt einen Testbestand in einem Ordner:
//   bestand_generator <ordner> <N Kunden> <M Artikel je Kunde> <D Tage> <samen>
// Verkäufe und Auszahlungen liegen in den D Tagen ab dem 1.1.2026.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <set>
#include <string_view>

#include "bench/erzeuger.h"

namespace {

// Reads a folder and four numbers from the command line, generates the stock there and prints how
// much of it was sold and paid out. A number counts only if from_chars consumes the whole text, so
// "12x" or an empty argument ends with the usage line and code 2, while an exception from
// generating or writing ends with code 1.
template <class Zahl>
bool Lesen(std::string_view text, Zahl& wert) {
  const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
  return fehler == std::errc() && ende == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  Erzeugerwahl w;
  if (argc != 6 || !Lesen(argv[2], w.kunden) || !Lesen(argv[3], w.artikel) || !Lesen(argv[4], w.tage) ||
      !Lesen(argv[5], w.samen)) {
    std::fprintf(stderr, "Aufruf: %s <ordner> <N Kunden> <M Artikel> <D Tage> <samen>\n", argv[0]);
    return 2;
  }
  try {
    const auto bestand = BestandErzeugenIn(argv[1], w);
    long verkauft = 0, ausgezahlt = 0;
    std::set<long> tage;
    for (const auto& ek : bestand)
      for (const Artikel& a : ek.artikel) {
        const Datum v = a.vDatum();
        if (!v.Gesetzt()) continue;
        ++verkauft;
        if (a.zDatum().Gesetzt()) ++ausgezahlt;
        // A distinct key per date: month * 32 + day is at most 12 * 32 + 31 = 415, so it never
        // reaches the next year's step of 416.
        tage.insert(v.Jahr * 416L + v.Monat * 32L + v.Tag);
      }
    std::printf("%d Kunden, %d Artikel je Kunde: %ld verkauft an %zu Tagen, %ld ausgezahlt\n", w.kunden,
                w.artikel, verkauft, tage.size(), ausgezahlt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
