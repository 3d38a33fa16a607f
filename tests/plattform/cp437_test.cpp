// Prüft die CP437-Tabelle: jeder Code hat eine eigene, druckbare Glyphe,
// die zu ihm zurückführt, und die bekannten Punkte der Codepage stimmen;
// dazu den Typ Cp437Text, der sich nicht still mit UTF-8 mischen lässt.
#include "plattform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// UTF-8 und CP437 gehen nur über CP437() und Cp437NachUtf8() ineinander über.
static_assert(!std::is_convertible_v<std::string, Cp437Text>);
static_assert(!std::is_convertible_v<std::string_view, Cp437Text>);
static_assert(!std::is_convertible_v<const char*, Cp437Text>);
static_assert(!std::is_constructible_v<Cp437Text, std::string>);
static_assert(!std::is_constructible_v<Cp437Text, const char*>);
static_assert(!std::is_convertible_v<Cp437Text, std::string>);
static_assert(!std::is_convertible_v<Cp437Text, std::string_view>);
static_assert(!std::is_invocable_v<decltype(&CP437), Cp437Text>);
static_assert(!std::is_invocable_v<decltype(&Cp437NachUtf8), std::string>);
static_assert(!std::is_invocable_v<decltype(&Cp437NachUtf8), const char*>);
// Ein char kann ein Byte aus UTF-8 sein und wird nicht angehängt.
template <class T>
concept Anhaengbar = requires(Cp437Text t, T c) { t += c; };
static_assert(Anhaengbar<std::uint8_t>);
static_assert(Anhaengbar<Cp437Text>);
static_assert(!Anhaengbar<char>);
static_assert(!Anhaengbar<std::string>);
static_assert(!Anhaengbar<const char*>);
// Die Codes nur von einem Text, der die Schleife überlebt.
template <class T>
concept CodesLesbar = requires(T&& t) { std::forward<T>(t).Codes(); };
static_assert(CodesLesbar<const Cp437Text&>);
static_assert(!CodesLesbar<Cp437Text>);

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
    const Cp437Text cp = CP437(f.utf8);
    ASSERT_EQ(cp.size(), 1u);
    EXPECT_EQ(cp[0], f.code);
    EXPECT_EQ(Cp437NachUtf8(cp), f.utf8);
  }
}

TEST(Cp437, GanzeTexteInBeideRichtungen) {
  // Alle 256 Codes hin und zurück: jeder kommt als er selbst zurück, nur
  // Code 0 erscheint als Leerzeichen.
  Cp437Text alle, zurueckErwartet;
  for (int c = 0; c < 256; ++c) {
    alle.push_back(static_cast<std::uint8_t>(c));
    zurueckErwartet.push_back(c == 0 ? std::uint8_t{' '} : static_cast<std::uint8_t>(c));
  }
  ASSERT_EQ(alle.size(), 256u);
  const Cp437Text zurueck = CP437(Cp437NachUtf8(alle));
  ASSERT_EQ(zurueck.size(), 256u);
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE("Code " + std::to_string(c));
    EXPECT_EQ(zurueck[static_cast<std::size_t>(c)], zurueckErwartet[static_cast<std::size_t>(c)]);
  }

  const Cp437Text titel = CP437("Bestandsverwaltung für Quendelmarkt");
  EXPECT_EQ(titel.size(), 35u);  // jedes Zeichen zählt als eines
  EXPECT_EQ(titel[20], 129);
  EXPECT_EQ(Cp437NachUtf8(Cp437Text::AusBytes(std::string("a\0b", 3))), "a b");
}

TEST(Cp437Text, BytesUndCodesUnveraendert) {
  // Was ein Satz oder eine Datei enthält, bleibt Byte für Byte, auch NUL und
  // Codes über 127 (kein Vorzeichen).
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  const Cp437Text t = Cp437Text::AusBytes(bytes);
  EXPECT_EQ(t.Bytes(), bytes);
  ASSERT_EQ(t.Codes().size(), 256u);
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(t.Codes()[i], i);
    EXPECT_EQ(t[i], i);
  }
  EXPECT_EQ(t.back(), 255);
  EXPECT_EQ(t.find(0x84), 0x84u);
}

TEST(Cp437Text, LaengeUndVerkettungInZeichen) {
  // In UTF-8 hat "Grüße ═╗" 14 Bytes, in CP437 8 Zeichen: Spalten und
  // Feldbreiten zählen die Zeichen.
  const std::string utf8 = "Grüße ═╗";
  ASSERT_EQ(utf8.size(), 14u);
  const Cp437Text t = CP437(utf8);
  EXPECT_EQ(t.size(), 8u);
  EXPECT_EQ(t.Bytes(), "Gr\x81\xE1" "e \xCD\xBB");

  Cp437Text zeile = CP437("║") + t + Cp437Text(3, ' ');
  zeile += CP437("ä");
  zeile += std::uint8_t{219};
  EXPECT_EQ(zeile.size(), 14u);
  EXPECT_EQ(Cp437NachUtf8(zeile), "║Grüße ═╗   ä█");
  EXPECT_EQ(zeile.substr(1, 5), CP437("Grüße"));
  EXPECT_NE(zeile.substr(1, 5), CP437("Gruße"));
  EXPECT_EQ(CP437(""), Cp437Text());
  EXPECT_TRUE(CP437("").empty());

  // Meldungen zeigen den Text als UTF-8.
  std::ostringstream aus;
  aus << CP437("Größe");
  EXPECT_EQ(aus.str(), "\"Größe\"");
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
    EXPECT_EQ(CP437(f.utf8).Bytes(), f.cp437);
  }
}

TEST(Cp437, Utf8Kodierung) {
  EXPECT_EQ(Utf8(U'A'), "A");
  EXPECT_EQ(Utf8(U'\u00E4'), "\xc3\xa4");
  EXPECT_EQ(Utf8(U'\u2580'), "\xe2\x96\x80");
  EXPECT_EQ(Utf8(U'\U0001F600'), "\xf0\x9f\x98\x80");
}
