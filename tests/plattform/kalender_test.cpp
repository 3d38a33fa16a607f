// Der Kalender: Setzen und Ablehnen von Daten, der Abstand zum
// Systemdatum und die Tagnummern, über die er rechnet.
#include "plattform/kalender.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Eine Systemuhr zum Weiterstellen.
struct Uhr {
  // Every test starts on this day, number 20809 in the Tagnummern table; the rejected cases below
  // expect exactly this date back, so changing it means changing them too.
  Datum heute{22, 12, 2026};
};

// The lambda holds its own share of the clock and reads heute on each call. A test can therefore
// move the day after the Kalender has been built.
Kalender KalenderAuf(const std::shared_ptr<Uhr>& uhr) {
  return Kalender([uhr] { return uhr->heute; });
}

TEST(Kalender, SetzenUndAblehnen) {
  struct Fall {
    const char* name;
    int tag, monat, jahr;
    bool gesetzt;
  };
  const Fall faelle[] = {
      {"29.2.2024 Schaltjahr", 29, 2, 2024, true},
      {"29.2.2023", 29, 2, 2023, false},
      {"29.2.2000 (durch 400)", 29, 2, 2000, true},
      {"31.4.", 31, 4, 2026, false},
      {"30.4.", 30, 4, 2026, true},
      {"31.12.", 31, 12, 2026, true},
      {"Monat 13", 1, 13, 2026, false},
      {"Monat 0", 1, 0, 2026, false},
      {"Tag 0", 0, 5, 2026, false},
      {"Tag 32", 32, 1, 2026, false},
      {"alles 0", 0, 0, 0, false},
      {"1979", 31, 12, 1979, false},
      {"1980", 1, 1, 1980, true},
      {"2099", 31, 12, 2099, true},
      {"2100", 1, 1, 2100, false},
      {"zweistelliges Jahr", 1, 1, 26, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto uhr = std::make_shared<Uhr>();
    Kalender k = KalenderAuf(uhr);
    EXPECT_EQ(k.Setzen(f.tag, f.monat, f.jahr), f.gesetzt);
    // After a refusal the calendar must still show the clock's own day. The casts are needed
    // because braces reject a narrowing from int.
    const Datum erwartet =
        f.gesetzt ? Datum{static_cast<std::uint8_t>(f.tag), static_cast<std::uint8_t>(f.monat),
                          static_cast<std::int16_t>(f.jahr)}
                  : Datum{22, 12, 2026};
    EXPECT_EQ(k.Heute(), erwartet);
  }
}

TEST(Kalender, AbgelehntesDatumLaesstDenAbstand) {
  auto uhr = std::make_shared<Uhr>();
  Kalender k = KalenderAuf(uhr);
  // This moves the calendar 9852 days back, from 20809 to 10957. If the refused call below cleared
  // that distance, Heute would give 22.12.2026 again.
  ASSERT_TRUE(k.Setzen(1, 1, 2000));
  EXPECT_FALSE(k.Setzen(0, 0, 0));
  EXPECT_EQ(k.Heute(), (Datum{1, 1, 2000}));
}

TEST(Kalender, AbstandBleibtWennDieUhrWeiterlaeuft) {
  auto uhr = std::make_shared<Uhr>();
  Kalender k = KalenderAuf(uhr);
  // The clock is at 20809 and 28.2.2024 is 19781, a distance of -1028 days. One clock day later
  // 20810 - 1028 = 19782, which is the leap day; on 1.1.2027 it is 20819 - 1028 = 19791, the
  // 9.3.2024.
  ASSERT_TRUE(k.Setzen(28, 2, 2024));
  uhr->heute = Datum{23, 12, 2026};
  EXPECT_EQ(k.Heute(), (Datum{29, 2, 2024}));
  uhr->heute = Datum{24, 12, 2026};
  EXPECT_EQ(k.Heute(), (Datum{1, 3, 2024}));
  // Über einen Jahreswechsel der Uhr.
  uhr->heute = Datum{1, 1, 2027};
  EXPECT_EQ(k.Heute(), (Datum{9, 3, 2024}));
}

TEST(Kalender, OhneSetzenDasSystemdatum) {
  auto uhr = std::make_shared<Uhr>();
  Kalender k = KalenderAuf(uhr);
  EXPECT_EQ(k.Heute(), (Datum{22, 12, 2026}));
  uhr->heute = Datum{1, 3, 2027};
  EXPECT_EQ(k.Heute(), (Datum{1, 3, 2027}));
}

TEST(Kalender, Tagnummern) {
  struct Fall {
    int tag, monat, jahr;
    long nummer;
  };
  // Day 0 is 1.1.1970 and earlier days are negative, so -1 checks rounding below zero. The
  // 1.3.1972 is 2 * 365 + 31 + 29 = 790, with that year's leap day included.
  const Fall faelle[] = {
      {1, 1, 1970, 0},     {2, 1, 1970, 1},      {31, 12, 1969, -1},  {1, 3, 1972, 790},
      {1, 1, 2000, 10957}, {29, 2, 2000, 11016}, {1, 3, 2000, 11017}, {22, 12, 2026, 20809},
      {1, 1, 1980, 3652},  {31, 12, 2099, 47481},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.tag) + "." + std::to_string(f.monat) + "." + std::to_string(f.jahr));
    EXPECT_EQ(Kalender::TagNummer(f.tag, f.monat, f.jahr), f.nummer);
    EXPECT_EQ(Kalender::AusTagNummer(f.nummer),
              (Datum{static_cast<std::uint8_t>(f.tag), static_cast<std::uint8_t>(f.monat),
                     static_cast<std::int16_t>(f.jahr)}));
  }
}

TEST(Kalender, JederTagVon1980Bis2099FolgtAufDenVorigen) {
  long n = Kalender::TagNummer(1, 1, 1980);
  for (int jahr = 1980; jahr <= 2099; ++jahr)
    for (int monat = 1; monat <= 12; ++monat)
      for (int tag = 1; tag <= 31; ++tag) {
        // Skipping keeps n unchanged, so validity and numbering check each other: a real day
        // wrongly refused leaves n one behind at the next valid day.
        if (!Kalender::DatumGueltig(tag, monat, jahr)) continue;
        ASSERT_EQ(Kalender::TagNummer(tag, monat, jahr), n) << tag << "." << monat << "." << jahr;
        const Datum d = Kalender::AusTagNummer(n);
        ASSERT_EQ(d, (Datum{static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(monat),
                            static_cast<std::int16_t>(jahr)}));
        ++n;
      }
  // The loop leaves n one past 31.12.2099, at 47482. TagNummer has to carry on there although
  // Setzen refuses the year 2100.
  EXPECT_EQ(n, Kalender::TagNummer(1, 1, 2100));
}

}  // namespace
