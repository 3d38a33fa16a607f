// Prüft die CP437-Tabelle: jeder Code hat eine eigene, druckbare Glyphe,
// die zu ihm zurückführt, und die bekannten Punkte der Codepage stimmen.
#include "plattform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(Cp437, JederCodeFuehrtUeberSeineGlypheZurueck) {
  for (int c = 1; c < 256; ++c) {
    SCOPED_TRACE("Code " + std::to_string(c));
    const char32_t u = Cp437NachUnicode(static_cast<std::uint8_t>(c));
    const auto zurueck = UnicodeNachCp437(u);
    ASSERT_TRUE(zurueck.has_value());
    EXPECT_EQ(*zurueck, c);
  }
}

TEST(Cp437, KeineGlypheIstEinSteuerzeichen) {
  // Sonst erreichte ein Datenbyte das Terminal als Steuerbefehl.
  std::set<char32_t> gesehen;
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE("Code " + std::to_string(c));
    const char32_t u = Cp437NachUnicode(static_cast<std::uint8_t>(c));
    EXPECT_GE(u, U'\u0020');
    EXPECT_FALSE(u >= 0x7F && u <= 0x9F);
    if (c != 0) {
      EXPECT_TRUE(gesehen.insert(u).second) << "doppelte Glyphe";
    }
  }
  EXPECT_EQ(Cp437NachUnicode(0), U' ');
}

TEST(Cp437, BekanntePunkte) {
  struct Fall {
    const char* name;
    const char* utf8;
    int code;
  };
  const Fall faelle[] = {
      {"ä", "ä", 132}, {"ö", "ö", 148}, {"ü", "ü", 129}, {"Ä", "Ä", 142},
      {"Ö", "Ö", 153}, {"Ü", "Ü", 154}, {"ß", "ß", 225}, {"oberer Halbblock", "▀", 223},
      {"Vollblock", "█", 219}, {"Doppellinie waagerecht", "═", 205},
      {"Doppellinie senkrecht", "║", 186}, {"Doppelecke oben links", "╔", 201},
      {"Smiley", "☺", 1}, {"Note", "♪", 13}, {"Pfeil links", "←", 27}, {"Dreieck unten", "▼", 31},
      {"Haus", "⌂", 127}, {"geschütztes Leerzeichen", "\u00A0", 255}, {"Quadrat", "■", 254},
      {"Pesete", "₧", 158}, {"Alpha", "α", 224}, {"Wurzel", "√", 251},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string cp = CP437(f.utf8);
    ASSERT_EQ(cp.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), f.code);
    EXPECT_EQ(Cp437NachUtf8(cp), f.utf8);
  }
}

TEST(Cp437, GanzeTexteInBeideRichtungen) {
  std::string alle;
  for (int c = 1; c < 256; ++c) alle += static_cast<char>(c);
  EXPECT_EQ(CP437(Cp437NachUtf8(alle)), alle);

  const std::string titel = CP437("Bestandsverwaltung für Quendelmarkt");
  EXPECT_EQ(titel.size(), 35u);  // jedes Zeichen zählt als eines
  EXPECT_EQ(static_cast<unsigned char>(titel[20]), 129);
  // Code 0 erscheint als Leerzeichen.
  EXPECT_EQ(Cp437NachUtf8(std::string("a\0b", 3)), "a b");
}

TEST(Cp437, UnbekanntesWirdFragezeichen) {
  struct Fall {
    const char* name;
    std::string utf8;
    std::string cp437;
  };
  const Fall faelle[] = {
      {"Euro", "1 €", "1 ?"},
      {"Emoji", "a😀b", "a?b"},
      {"ungültiges Byte", "a\xff" "b", "a?b"},
      {"abgeschnittenes Zeichen am Ende", "a\xc3", "a?"},
      {"überlange Form", "\xc0\xaf", "??"},
      {"Ersatzzeichen-Bereich", "\xed\xa0\x80", "???"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(CP437(f.utf8), f.cp437);
  }
}

TEST(Cp437, Utf8Kodierung) {
  EXPECT_EQ(Utf8(U'A'), "A");
  EXPECT_EQ(Utf8(U'\u00E4'), "\xc3\xa4");
  EXPECT_EQ(Utf8(U'\u2580'), "\xe2\x96\x80");
  EXPECT_EQ(Utf8(U'\U0001F600'), "\xf0\x9f\x98\x80");
}
