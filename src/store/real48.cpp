// Real48: Umwandlung zwischen den sechs gespeicherten Bytes eines Betrags
// und long double, bitgenau und ohne Umweg über das Gebietsschema.
#include "store/real48.h"

#include <cmath>

namespace {

constexpr int kBias = 129;
constexpr int kBruchBits = 39;
constexpr std::uint64_t kFuehrendeEins = std::uint64_t{1} << kBruchBits;

}  // namespace

long double Real48Lesen(const std::uint8_t* bytes) {
  const int e = bytes[0];
  // Exponent 0 ist der Wert 0, was immer die übrigen Bytes enthalten.
  if (e == 0) return 0.0L;
  std::uint64_t bruch = static_cast<std::uint64_t>(bytes[5] & 0x7F);
  for (int i = 4; i >= 1; --i) bruch = (bruch << 8) | bytes[i];
  // 40 Bit Mantisse passen genau in die 64 Bit von long double.
  const long double betrag =
      std::ldexp(static_cast<long double>(kFuehrendeEins | bruch), e - kBias - kBruchBits);
  return (bytes[5] & 0x80) ? -betrag : betrag;
}

bool Real48Schreiben(long double wert, std::uint8_t* bytes) {
  if (std::isnan(wert) || std::isinf(wert)) return false;
  if (wert == 0.0L) {  // auch −0: sechs Null-Bytes
    for (int i = 0; i < 6; ++i) bytes[i] = 0;
    return true;
  }
  const bool negativ = std::signbit(wert);
  int exp2 = 0;
  // betrag = m · 2^exp2 mit m in [0,5; 1)
  const long double m = std::frexp(std::fabs(wert), &exp2);
  int e = exp2 - 1 + kBias;
  // 40 Bit (führende Eins + 39 Bit Bruch) vor dem Komma; der Rest ist exakt.
  const long double skaliert = std::ldexp(m, kBruchBits + 1);
  const long double ganz = std::floor(skaliert);
  std::uint64_t mantisse = static_cast<std::uint64_t>(ganz);
  // Hälften vom Nullpunkt weg: auf dem Betrag heißt das aufrunden.
  if (skaliert - ganz >= 0.5L) ++mantisse;
  if (mantisse == (kFuehrendeEins << 1)) {  // Übertrag in den nächsten Exponenten
    mantisse = kFuehrendeEins;
    ++e;
  }
  if (e > 255) return false;
  if (e < 1) {  // zu klein für den Exponenten
    for (int i = 0; i < 6; ++i) bytes[i] = 0;
    return true;
  }
  std::uint64_t bruch = mantisse - kFuehrendeEins;
  bytes[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<std::uint8_t>(bruch & 0xFF);
    bruch >>= 8;
  }
  if (negativ) bytes[5] = static_cast<std::uint8_t>(bytes[5] | 0x80);
  return true;
}
