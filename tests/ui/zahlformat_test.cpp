// Zahlen- und Betragstexte: Breite, Rundung auf dem Binärwert, Vorzeichen.
#include "ui/zahlformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

#include "store/real48.h"

// The width is a minimum: shorter numbers get blanks on the left, longer ones keep all their
// digits.
TEST(ZahlText, RechtsbuendigNieGekuerzt) {
  EXPECT_EQ(ZahlText(7, 5), CP437("    7"));
  EXPECT_EQ(ZahlText(123456, 3), CP437("123456"));
  EXPECT_EQ(ZahlText(-12, 0), CP437("-12"));
  EXPECT_EQ(ZahlText(0, 0), CP437("0"));
}

TEST(BetragText, Faelle) {
  struct Fall {
    const char* name;
    long double x;
    int breite, stellen;
    const char* erwartet;
  } faelle[] = {
      {"zwei Stellen, Breite 6", 12.5L, 6, 2, " 12.50"},
      {"Breite 0", 12.5L, 0, 2, "12.50"},
      {"null", 0.0L, 0, 2, "0.00"},
      {"zu breit, nie gekuerzt", 123456.789L, 6, 2, "123456.79"},
      {"negativ", -3.25L, 0, 2, "-3.25"},
      {"negativ rundet auf null behaelt Vorzeichen", -0.001L, 0, 2, "-0.00"},
      {"genaue Haelfte rundet weg von null", 0.125L, 0, 2, "0.13"},
      {"genaue negative Haelfte", -0.125L, 0, 2, "-0.13"},
      {"knapp unter der Haelfte", std::nextafter(0.125L, 0.0L), 0, 2, "0.12"},
      {"0.005 als double liegt knapp ueber der Haelfte", static_cast<long double>(0.005), 0, 2, "0.01"},
      {"0.015 als double liegt knapp unter der Haelfte", static_cast<long double>(0.015), 0, 2, "0.01"},
      {"keine Nachkommastellen", 2.5L, 0, 0, "3"},
      {"sehr gross ganzzahlig", 1e30L, 0, 2, "1000000000000000000024696061952.00"},
      {"winzig", 1e-30L, 0, 2, "0.00"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(BetragText(f.x, f.breite, f.stellen), CP437(f.erwartet));
  }
}

// Real48 keeps fewer mantissa bits than long double, so y usually differs slightly from x. The
// expected text is made from x, which shows that this loss stays invisible at two places.
TEST(BetragText, Real48WerteMitZweiStellen) {
  // 0.1 als Real48 gespeichert und zurückgelesen zeigt 0.10; 999.99 bleibt.
  for (long double x : {0.1L, 999.99L, 7.5L, 0.07L}) {
    std::uint8_t b[6];
    // ASSERT instead of EXPECT, because after a failed write b would not hold a valid value to
    // read.
    ASSERT_TRUE(Real48Schreiben(x, b));
    long double y = Real48Lesen(b);
    char erwartet[32];
    std::snprintf(erwartet, sizeof erwartet, "%.2Lf", x);
    EXPECT_EQ(BetragText(y, 0, 2), CP437(erwartet));
  }
}

namespace {
// Ein deutsches Locale unter einem seiner üblichen Namen; nullptr, wenn
// keins installiert ist.
const char* DeutschesLocaleSetzen() {
  // setlocale returns null for an unknown name and leaves the locale unchanged, so the names can
  // simply be tried in turn.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (std::setlocale(LC_ALL, name)) return name;
  return nullptr;
}
}  // namespace

TEST(BetragText, UnabhaengigVomLocale) {
  // Ein deutsches Locale darf den Punkt nicht zum Komma machen.
  const char* gesetzt = DeutschesLocaleSetzen();
  if (gesetzt) {
    // Das Locale wirkt wirklich: printf schreibt unter ihm ein Komma.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1234.5);
    // EXPECT and not ASSERT: an early return would skip the reset below and leave the German
    // locale active.
    EXPECT_STREQ(probe, "1234,50") << gesetzt;
  }
  EXPECT_EQ(BetragText(1234.5L, 0, 2), CP437("1234.50"));
  EXPECT_EQ(BetragText(12.5L, 6, 2), CP437(" 12.50"));
  EXPECT_EQ(ZahlText(1234, 0), CP437("1234"));
  // The locale applies to the whole process. It must be reset before GTEST_SKIP, which leaves the
  // function, or later tests would run under the German one.
  std::setlocale(LC_ALL, "C");
  if (!gesetzt)
    GTEST_SKIP() << "kein Locale de_DE.UTF-8 installiert, nur mit dem C-Locale geprüft; "
                    "./pruefen richtet es ein, wenn es als root läuft";
}
