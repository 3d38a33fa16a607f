// Die Sätze Kunde und Artikel: Felder an ihren Versätzen, Textlängen über
// der Kapazität, und dass ein Setzen nur seine eigenen Bytes ändert.
#include "store/datensatz.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "lager_hilfe.h"
#include "plattform/cp437.h"
#include "store/fehler.h"
#include "store/real48.h"

namespace {

// Die Textfelder halten CP437: ein UTF-8-Text des Quelltexts geht erst
// durch CP437(), sonst übersetzt es nicht.
template <class T>
concept SatzText = requires(Kunde k, Artikel a, T t) {
  // Both setters must accept T for the concept to hold, so each negated assertion below shows that
  // at least one of them rejects that type.
  k.SetzeName(t);
  a.SetzeBezeichnung(t);
};
static_assert(SatzText<Cp437Text>);
static_assert(!SatzText<const char*>);
static_assert(!SatzText<std::string>);
static_assert(!SatzText<std::string_view>);
// Reading is guarded too: a name taken from a record does not silently become a string_view, so
// its raw bytes are fetched through Bytes().
static_assert(!std::is_convertible_v<decltype(Kunde{}.Name()), std::string_view>);

using lagertest::MusterSatz;

// Writes the bytes one after another from versatz on. The index is not checked, so versatz plus
// the number of bytes must stay within N.
template <std::size_t N>
void Legen(std::array<std::uint8_t, N>& soll, int versatz, std::initializer_list<int> bytes) {
  for (int b : bytes) soll[static_cast<std::size_t>(versatz++)] = static_cast<std::uint8_t>(b);
}

// Lays out a text field as length byte, then characters: "Anna" at 0 puts 4 at index 0 and the
// letters at 1 to 4. The rest of the field keeps what soll held.
template <std::size_t N>
void TextLegen(std::array<std::uint8_t, N>& soll, int versatz, const std::string& s) {
  soll.at(static_cast<std::size_t>(versatz)) = static_cast<std::uint8_t>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    soll.at(static_cast<std::size_t>(versatz) + 1 + i) = static_cast<std::uint8_t>(s[i]);
}

TEST(Datensatz, KundeGenaueBytes) {
  Kunde k;
  k.SetzeVorname(CP437("Anna"));
  k.SetzeName(CP437("Müller"));  // ü: 0x81
  k.SetzeStrasse(CP437("Hauptstr. 1"));
  k.SetzePlzOrt(CP437("12345 Dorf"));
  k.SetzeTelefon(CP437("0123/45"));
  k.SetzeKundennummer(0x1234);
  k.SetzeArtikeldatei(CP437("4660.dat"));

  // Zeroed because the whole record is compared: bytes that no setter wrote must be zero in a
  // fresh Kunde as well.
  std::array<std::uint8_t, Kunde::kGroesse> soll{};
  TextLegen(soll, 0, "Anna");
  // 31 is the length byte plus 30 characters of the field before. The escape ends after 81 because
  // l is no hex digit.
  TextLegen(soll, 31, "M\x81ller");
  TextLegen(soll, 62, "Hauptstr. 1");
  TextLegen(soll, 93, "12345 Dorf");
  TextLegen(soll, 124, "0123/45");
  // Low byte first.
  Legen(soll, 155, {0x34, 0x12});
  TextLegen(soll, 157, "4660.dat");
  EXPECT_EQ(k.bytes, soll);

  EXPECT_EQ(k.Vorname(), CP437("Anna"));
  EXPECT_EQ(k.Name().Bytes(), "M\x81ller");
  EXPECT_EQ(k.Strasse(), CP437("Hauptstr. 1"));
  EXPECT_EQ(k.PlzOrt(), CP437("12345 Dorf"));
  EXPECT_EQ(k.Telefon(), CP437("0123/45"));
  EXPECT_EQ(k.Kundennummer(), 0x1234);
  EXPECT_EQ(k.Artikeldatei(), CP437("4660.dat"));
}

TEST(Datensatz, ArtikelGenaueBytes) {
  Artikel a;
  a.SetzeBezeichnung(CP437("Lampe"));
  a.SetzeNr(-2);
  a.SetzeePreis(12.5L);
  a.SetzevPreis(-1.0L);
  a.SetzeeDatum(Datum{3, 7, 2026});
  a.SetzevDatum(Datum{31, 12, -1});
  a.SetzezDatum(Datum{1, 2, 0x1234});
  a.Setzewo(CP437("R2"));

  std::array<std::uint8_t, Artikel::kGroesse> soll{};
  TextLegen(soll, 0, "Lampe");
  Legen(soll, 23, {0xFE, 0xFF});
  // 12.5 is 1.5625 · 2^3: the exponent byte is 0x81 + 3 = 0x84, and the fraction 0.5625 becomes
  // 0x48 in the last byte, whose top bit holds the sign.
  Legen(soll, 25, {0x84, 0, 0, 0, 0, 0x48});
  Legen(soll, 31, {0x81, 0, 0, 0, 0, 0x80});
  Legen(soll, 37, {3, 7, 0xEA, 0x07});
  // The year is signed, so -1 fills both bytes with 0xFF.
  Legen(soll, 41, {31, 12, 0xFF, 0xFF});
  Legen(soll, 45, {1, 2, 0x34, 0x12});
  TextLegen(soll, 49, "R2");
  EXPECT_EQ(a.bytes, soll);

  EXPECT_EQ(a.Bezeichnung(), CP437("Lampe"));
  EXPECT_EQ(a.Nr(), -2);
  EXPECT_EQ(a.ePreis(), 12.5L);
  EXPECT_EQ(a.vPreis(), -1.0L);
  EXPECT_EQ(a.eDatum(), (Datum{3, 7, 2026}));
  EXPECT_EQ(a.vDatum(), (Datum{31, 12, -1}));
  EXPECT_EQ(a.zDatum(), (Datum{1, 2, 0x1234}));
  EXPECT_EQ(a.wo(), CP437("R2"));
}

TEST(Datensatz, LaengenbyteUeberDerKapazitaetGiltAlsKapazitaet) {
  Kunde k = MusterSatz<Kunde>(3);
  k.bytes[Kunde::kVorname.versatz] = 200;
  // One more than the 12 characters the field holds, the smallest length that has to be capped.
  k.bytes[Kunde::kArtikeldatei.versatz] = 13;
  const auto vorher = k.bytes;
  EXPECT_EQ(k.Vorname().Bytes(), std::string(reinterpret_cast<const char*>(&k.bytes[1]), 30));
  EXPECT_EQ(k.Artikeldatei().size(), 12u);
  EXPECT_EQ(k.bytes, vorher);  // Lesen ändert nichts

  Artikel a = MusterSatz<Artikel>(4);
  a.bytes[Artikel::kWo.versatz] = 255;
  EXPECT_EQ(a.wo().Bytes(), std::string(reinterpret_cast<const char*>(&a.bytes[50]), 4));
}

TEST(Datensatz, SetzenAendertNurLaengeUndZeichen) {
  Kunde k = MusterSatz<Kunde>(5);
  const auto vorher = k.bytes;
  k.SetzeName(CP437("Bo"));
  for (std::size_t i = 0; i < vorher.size(); ++i) {
    // Length byte and two characters of the name. Behind them the old pattern must survive, so a
    // shorter text does not clear the rest of its field.
    if (i == 31 || i == 32 || i == 33) continue;
    ASSERT_EQ(k.bytes[i], vorher[i]) << "Byte " << i;
  }
  EXPECT_EQ(k.bytes[31], 2);
  EXPECT_EQ(k.Name(), CP437("Bo"));

  // Zu lang: auf die Kapazität gekürzt, das nächste Feld bleibt.
  Kunde l = MusterSatz<Kunde>(6);
  const auto davor = l.bytes;
  l.SetzeArtikeldatei(CP437("1234567890123456"));
  EXPECT_EQ(l.Artikeldatei(), CP437("123456789012"));
  EXPECT_EQ(l.bytes[157], 12);
  // 157 plus the length byte plus 12 characters: 170 is the first index past the field.
  for (std::size_t i = 170; i < davor.size(); ++i) ASSERT_EQ(l.bytes[i], davor[i]) << "Byte " << i;

  Artikel a = MusterSatz<Artikel>(7);
  const auto alt = a.bytes;
  a.Setzewo(CP437("ABCDEFG"));
  EXPECT_EQ(a.wo(), CP437("ABCD"));
  for (std::size_t i = 0; i < 49; ++i) ASSERT_EQ(a.bytes[i], alt[i]) << "Byte " << i;
}

TEST(Datensatz, DatumMitTagNullIstNichtGesetzt) {
  Artikel a;
  a.SetzevDatum(Datum{0, 5, 2026});
  // Day 0 alone makes the date unset; month and year are still stored and read back.
  EXPECT_FALSE(a.vDatum().Gesetzt());
  EXPECT_EQ(a.vDatum().Monat, 5);
  EXPECT_EQ(a.vDatum().Jahr, 2026);
}

// Lets FehlerAbbruch throw instead of ending the process, and restores the default afterwards so
// that later tests do not inherit the handler.
class PreisUeberlauf : public ::testing::Test {
 protected:
  void SetUp() override { FehlerBehandlungSetzen(&AbbruchWerfen); }
  void TearDown() override { FehlerBehandlungSetzen(nullptr); }
};

TEST_F(PreisUeberlauf, EinZuGrosserPreisBeendetUeberFehlerAbbruch) {
  Artikel a = MusterSatz<Artikel>(8);
  const auto vorher = a.bytes;
  ErwarteAbbruch(kReal48Ueberlauf, "Real48", [&] { a.SetzeePreis(1e300L); });
  ErwarteAbbruch(kReal48Ueberlauf, "Real48", [&] { a.SetzevPreis(-1e40L); });
  // The overflow has to be noticed before the first byte is written, otherwise the record would
  // keep half a price.
  EXPECT_EQ(a.bytes, vorher);
}

}  // namespace
