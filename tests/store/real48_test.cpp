// Real48: die sechs Bytes der Beträge in beide Richtungen, Rundung des
// Bruchteils auf 39 Bit, zu kleine und zu große Werte.
#include "store/real48.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Bytes6 = std::array<std::uint8_t, 6>;

// The 0xAA filling makes a byte that Real48Schreiben leaves out visible in the comparison, even
// where zero is expected.
Bytes6 Geschrieben(long double x) {
  Bytes6 b{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_TRUE(Real48Schreiben(x, b.data())) << static_cast<double>(x);
  return b;
}

// Two digits per byte, high half first, so that a failed comparison shows readable bytes.
std::string Hex(const Bytes6& b) {
  static const char* ziffern = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t c : b) {
    if (!s.empty()) s += ' ';
    s += ziffern[c >> 4];
    s += ziffern[c & 15];
  }
  return s;
}

// 1 + f/2^39 mit einem Zusatz unterhalb des letzten Bits.
long double MitBruch(std::uint64_t f, long double zusatz = 0) {
  // The sum has to be exact. With an addition reaching down to 2^-60 it needs 61 significant bits,
  // so long double must be wider than a 53-bit double here.
  return 1.0L + std::ldexp(static_cast<long double>(f), -39) + zusatz;
}

struct Beispiel {
  const char* name;
  long double wert;
  Bytes6 bytes;
};

// These values fit the format exactly, so reading can be compared with equality. For example 10 is
// 1.25 · 2^3: exponent byte 0x81 + 3 = 0x84, fraction 0.25 as 0x20 in the last byte. A negative
// sign adds 0x80 there, turning 0x48 into 0xC8.
TEST(Real48, BeispieleInBeideRichtungen) {
  const Beispiel faelle[] = {
      {"1.0", 1.0L, {0x81, 0, 0, 0, 0, 0}},
      {"0.5", 0.5L, {0x80, 0, 0, 0, 0, 0}},
      {"-1.0", -1.0L, {0x81, 0, 0, 0, 0, 0x80}},
      {"10.0", 10.0L, {0x84, 0, 0, 0, 0, 0x20}},
      {"12.5", 12.5L, {0x84, 0, 0, 0, 0, 0x48}},
      {"-12.5", -12.5L, {0x84, 0, 0, 0, 0, 0xC8}},
      {"100.0", 100.0L, {0x87, 0, 0, 0, 0, 0x48}},
      {"3.0", 3.0L, {0x82, 0, 0, 0, 0, 0x40}},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    EXPECT_EQ(Hex(Geschrieben(fall.wert)), Hex(fall.bytes));
    EXPECT_EQ(Real48Lesen(fall.bytes.data()), fall.wert);
  }
}

TEST(Real48, EinZehntel) {
  // 0.1 is 1.6 · 2^-4, hence 0x81 - 4 = 0x7D. The fraction repeats without end, and rounding lifts
  // its lowest byte from CC to CD.
  EXPECT_EQ(Hex(Geschrieben(0.1L)), "7D CD CC CC CC 4C");
  EXPECT_EQ(Hex(Geschrieben(-0.1L)), "7D CD CC CC CC CC");
  const Bytes6 b{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  // Genau 0xCCCCCCCCCD · 2^-43, die nächste Real48-Zahl an 0,1.
  EXPECT_EQ(Real48Lesen(b.data()), std::ldexp(static_cast<long double>(0xCCCCCCCCCDULL), -43));
  EXPECT_NEAR(static_cast<double>(Real48Lesen(b.data())), 0.1, 1e-12);
}

TEST(Real48, ExponentNullIstNull) {
  const Bytes6 faelle[] = {{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 1, 2, 3, 4, 0x80}, {0, 0, 0, 0, 0, 0}};
  for (const auto& b : faelle) {
    SCOPED_TRACE(Hex(b));
    const long double x = Real48Lesen(b.data());
    EXPECT_EQ(x, 0.0L);
    // Needed besides the comparison, because -0.0 equals 0.0: the second pattern has its sign bit
    // set and must still read as plain zero.
    EXPECT_FALSE(std::signbit(x));
  }
}

TEST(Real48, NullUndMinusNullSindSechsNullBytes) {
  EXPECT_EQ(Hex(Geschrieben(0.0L)), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(Geschrieben(-0.0L)), "00 00 00 00 00 00");
}

TEST(Real48, RundungDesVierzigstenBits) {
  // Gerader Bruch, damit "Hälfte zur geraden Zahl" sich von "vom Nullpunkt
  // weg" unterscheidet.
  const std::uint64_t f = 0x123456789AULL & ((1ULL << 39) - 1);
  // Half of the last place, which is worth 2^-39. At exactly this point the even f must go up to f
  // + 1; rounding to even would stay at f.
  const long double halb = std::ldexp(1.0L, -40);
  // Small enough to move a value just off the half without reaching another rounding step.
  const long double wenig = std::ldexp(1.0L, -60);
  struct Fall {
    const char* name;
    long double wert;
    long double erwartet;
  };
  const Fall faelle[] = {
      {"genau", MitBruch(f), MitBruch(f)},
      {"Hälfte", MitBruch(f, halb), MitBruch(f + 1)},
      {"knapp unter der Hälfte", MitBruch(f, halb - wenig), MitBruch(f)},
      {"knapp über der Hälfte", MitBruch(f, halb + wenig), MitBruch(f + 1)},
      {"negative Hälfte", -MitBruch(f, halb), -MitBruch(f + 1)},
      {"negativ knapp unter der Hälfte", -MitBruch(f, halb - wenig), -MitBruch(f)},
      {"ungerade Hälfte", MitBruch(f + 1, halb), MitBruch(f + 2)},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const Bytes6 b = Geschrieben(fall.wert);
    // Equality is right here, since the expected values have at most 39 fraction bits and are
    // therefore exact in the format.
    EXPECT_EQ(Real48Lesen(b.data()), fall.erwartet);
  }
}

TEST(Real48, LauterEinsenRundenInDenNaechstenExponenten) {
  const std::uint64_t alle = (1ULL << 39) - 1;
  // (2 − 2^-39) steht genau da, die Hälfte darüber wird 2,0.
  EXPECT_EQ(Hex(Geschrieben(MitBruch(alle))), "81 FF FF FF FF 7F");
  // The carry runs through all 39 ones: the fraction becomes zero and the exponent byte goes from
  // 0x81 to 0x82.
  EXPECT_EQ(Hex(Geschrieben(MitBruch(alle, std::ldexp(1.0L, -40)))), "82 00 00 00 00 00");
  EXPECT_EQ(Hex(Geschrieben(-MitBruch(alle, std::ldexp(1.0L, -40)))), "82 00 00 00 00 80");
}

TEST(Real48, KleinsteZahlUndDarunter) {
  // Exponent byte 1 means 1 - 129 = -128, with an empty fraction.
  const long double kleinste = std::ldexp(1.0L, -128);
  EXPECT_EQ(Hex(Geschrieben(kleinste)), "01 00 00 00 00 00");
  EXPECT_EQ(Real48Lesen(Geschrieben(kleinste).data()), kleinste);
  // Knapp darunter: der Bruch rundet auf und erreicht den Exponenten 1.
  EXPECT_EQ(Hex(Geschrieben(kleinste * (1.0L - std::ldexp(1.0L, -41)))), "01 00 00 00 00 00");
  // The value is -2^-129 · (2 - 2^-40), exactly half a step below the next power. It rounds up to
  // 2^-128, so the range must be judged after rounding. The sign survives.
  EXPECT_EQ(Hex(Geschrieben(-kleinste * (1.0L - std::ldexp(1.0L, -41)))), "01 00 00 00 00 80");
  // Weiter darunter bleibt der Exponent 0: zu klein, also 0.
  EXPECT_EQ(Hex(Geschrieben(kleinste * (1.0L - std::ldexp(1.0L, -39)))), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(Geschrieben(kleinste / 2)), "00 00 00 00 00 00");
  // A negative value that is too small loses its sign too and gives six zero bytes.
  EXPECT_EQ(Hex(Geschrieben(-kleinste / 3)), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(Geschrieben(std::numeric_limits<long double>::denorm_min())), "00 00 00 00 00 00");
}

TEST(Real48, GroessteZahlUndUeberlauf) {
  // Exponent byte 255 stands for 2^126, and the fraction is 39 ones.
  const long double groesste = std::ldexp(2.0L - std::ldexp(1.0L, -39), 126);
  EXPECT_EQ(Hex(Geschrieben(groesste)), "FF FF FF FF FF 7F");
  EXPECT_EQ(Hex(Geschrieben(-groesste)), "FF FF FF FF FF FF");
  const Bytes6 b{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(Real48Lesen(b.data()), groesste);
  // Knapp unter der Hälfte über der größten Zahl rundet noch auf sie ab.
  EXPECT_EQ(Hex(Geschrieben(groesste + std::ldexp(1.0L, 86) - std::ldexp(1.0L, 70))),
            "FF FF FF FF FF 7F");

  struct Fall {
    const char* name;
    long double wert;
  };
  // Adding 2^86, half of the last place 2^87, rounds the largest number up to 2^127. That would
  // need exponent byte 256, so overflow can also arise from rounding alone.
  const Fall zuGross[] = {
      {"2^127", std::ldexp(1.0L, 127)},
      {"Hälfte über der größten", groesste + std::ldexp(1.0L, 86)},
      {"negativ 2^127", -std::ldexp(1.0L, 127)},
      {"1e300", 1e300L},
      {"unendlich", std::numeric_limits<long double>::infinity()},
      {"minus unendlich", -std::numeric_limits<long double>::infinity()},
      {"keine Zahl", std::numeric_limits<long double>::quiet_NaN()},
  };
  for (const auto& fall : zuGross) {
    SCOPED_TRACE(fall.name);
    Bytes6 vorher{1, 2, 3, 4, 5, 6};
    // Distinct values instead of zeros, so that a partial write before the failure would show.
    Bytes6 bytes = vorher;
    EXPECT_FALSE(Real48Schreiben(fall.wert, bytes.data()));
    EXPECT_EQ(bytes, vorher);  // unverändert
  }
}

TEST(Real48, JedesBytemusterKommtUnveraendertZurueck) {
  // Deterministischer Generator über Exponent, Vorzeichen und Bruch.
  std::uint64_t z = 0x9E3779B97F4A7C15ULL;
  // The fixed start value makes each run test the same patterns, so a failure can be repeated. It
  // must not be zero, because shifts and XOR would then yield zero forever.
  for (int i = 0; i < 20000; ++i) {
    z ^= z << 13;
    z ^= z >> 7;
    z ^= z << 17;
    Bytes6 b;
    // Takes the low six bytes of z, with bits 0 to 7 as the exponent byte.
    for (int k = 0; k < 6; ++k) b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(z >> (8 * k));
    if (i < 2) b[0] = static_cast<std::uint8_t>(i == 0 ? 1 : 255);  // Ränder sicher dabei
    // Patterns with exponent 0 all read as zero and are written back as six zero bytes, so they
    // cannot return unchanged.
    if (b[0] == 0) continue;
    Bytes6 zurueck{};
    // No rounding takes place on this way: long double holds the 40 significant bits exactly.
    // ASSERT stops at the first bad pattern instead of reporting thousands.
    ASSERT_TRUE(Real48Schreiben(Real48Lesen(b.data()), zurueck.data())) << Hex(b);
    ASSERT_EQ(Hex(zurueck), Hex(b));
  }
}

}  // namespace
