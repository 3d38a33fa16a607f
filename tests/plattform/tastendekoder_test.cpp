// Prüft den Tastendekoder: Terminalbytes → Tastencodes der Konsole, mit
// Escape-Folgen, UTF-8, verworfenen Steuerbytes und der Esc-Pause.
#include "plattform/tastendekoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Codes = std::vector<int>;

// Alle Bytes zur selben Zeit, danach so lange Ruhe, dass eine offene
// Escape-Folge abläuft.
Codes Dekodieren(const std::string& bytes) {
  Tastendekoder d;
  for (const char b : bytes) d.Byte(static_cast<std::uint8_t>(b), 1000);
  d.Zeitablauf(1000 + Tastendekoder::kEscPauseMs);
  Codes aus;
  while (d.TasteBereit()) aus.push_back(d.Naechste());
  return aus;
}

struct Fall {
  const char* name;
  std::string bytes;
  Codes codes;
};

void Pruefen(const std::vector<Fall>& faelle) {
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Dekodieren(f.bytes), f.codes);
  }
}

}  // namespace

TEST(Tastendekoder, SteuertastenUndZeichen) {
  Pruefen({
      {"Enter als CR", "\r", {13}},
      {"Enter als LF", "\n", {13}},
      {"Rücktaste als DEL", "\x7f", {8}},
      {"Rücktaste als BS", "\b", {8}},
      {"Esc allein", "\x1b", {27}},
      {"Esc zweimal", "\x1b\x1b", {27, 27}},
      {"ASCII", "aZ9 .,", {'a', 'Z', '9', ' ', '.', ','}},
      {"Umlaute", "äöüÄÖÜß", {132, 148, 129, 142, 153, 154, 225}},
      {"Akzent und Block", "é▀", {130, 223}},
      {"geschütztes Leerzeichen", "\u00A0", {255}},
  });
}

TEST(Tastendekoder, Sondertasten) {
  Pruefen({
      {"hoch CSI", "\x1b[A", {0, 72}},
      {"runter CSI", "\x1b[B", {0, 80}},
      {"rechts CSI", "\x1b[C", {0, 77}},
      {"links CSI", "\x1b[D", {0, 75}},
      {"hoch SS3", "\x1bOA", {0, 72}},
      {"runter SS3", "\x1bOB", {0, 80}},
      {"rechts SS3", "\x1bOC", {0, 77}},
      {"links SS3", "\x1bOD", {0, 75}},
      {"Bild hoch", "\x1b[5~", {0, 73}},
      {"Bild runter", "\x1b[6~", {0, 81}},
      {"Entf", "\x1b[3~", {0, 83}},
      {"Strg-hoch", "\x1b[1;5A", {0, 72}},
      {"Umschalt-Entf", "\x1b[3;2~", {0, 83}},
      {"Strg-Bild-hoch", "\x1b[5;5~", {0, 73}},
      {"SS3 mit Zusatz", "\x1bO5D", {0, 75}},
      {"mitten im Text", "a\x1b[Bb", {'a', 0, 80, 'b'}},
      {"zwei Folgen hintereinander", "\x1b[A\x1b[B", {0, 72, 0, 80}},
  });
}

TEST(Tastendekoder, JedeSondertasteGibtIhrenScancode) {
  // Die Formen, die die üblichen Terminals senden: xterm (CSI und SS3),
  // tmux und vt220 (CSI n ~), die Textkonsole (ESC [ [ x) und ältere
  // Emulationen (CSI 11~ … 15~, CSI 7~ und 8~).
  Pruefen({
      {"Pos1 CSI H", "\x1b[H", {0, 71}},
      {"Pos1 SS3 H", "\x1bOH", {0, 71}},
      {"Pos1 CSI 1~", "\x1b[1~", {0, 71}},
      {"Pos1 CSI 7~", "\x1b[7~", {0, 71}},
      {"Ende CSI F", "\x1b[F", {0, 79}},
      {"Ende SS3 F", "\x1bOF", {0, 79}},
      {"Ende CSI 4~", "\x1b[4~", {0, 79}},
      {"Ende CSI 8~", "\x1b[8~", {0, 79}},
      {"Einfg", "\x1b[2~", {0, 82}},
      {"F1 SS3", "\x1bOP", {0, 59}},
      {"F2 SS3", "\x1bOQ", {0, 60}},
      {"F3 SS3", "\x1bOR", {0, 61}},
      {"F4 SS3", "\x1bOS", {0, 62}},
      {"F1 CSI 11~", "\x1b[11~", {0, 59}},
      {"F4 CSI 14~", "\x1b[14~", {0, 62}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F7", "\x1b[18~", {0, 65}},
      {"F8", "\x1b[19~", {0, 66}},
      {"F9", "\x1b[20~", {0, 67}},
      {"F10", "\x1b[21~", {0, 68}},
      {"F11", "\x1b[23~", {0, 133}},
      {"F12", "\x1b[24~", {0, 134}},
      {"F1 Textkonsole", "\x1b[[A", {0, 59}},
      {"F5 Textkonsole", "\x1b[[E", {0, 63}},
      {"Umschalt-F1", "\x1b[1;2P", {0, 59}},
      {"Strg-F4 SS3 mit Zusatz", "\x1bO5S", {0, 62}},
      {"Strg-Pos1", "\x1b[1;5H", {0, 71}},
      {"Umschalt-Ende", "\x1b[1;2F", {0, 79}},
      {"Strg-F5", "\x1b[15;5~", {0, 63}},
      {"Alt-F12", "\x1b[24;3~", {0, 134}},
      {"Umschalt-Einfg", "\x1b[2;2~", {0, 82}},
      {"zwischen Zeichen", "a\x1b[1~b\x1bOPc", {'a', 0, 71, 'b', 0, 59, 'c'}},
  });
}

TEST(Tastendekoder, UnbekanntesWirdGanzVerworfen) {
  Pruefen({
      {"F13", "\x1b[25~x", {'x'}},
      {"Lücke zwischen F5 und F6", "\x1b[16~x", {'x'}},
      {"Textkonsole hinter F5", "\x1b[[Fx", {'x'}},
      {"Cursormeldung des Terminals", "\x1b[12;40Rx", {'x'}},
      {"Pos1 mit fremder Zahl", "\x1b[2;5Hx", {'x'}},
      {"große Zahl vor ~", "\x1b[1000000000000002~x", {'x'}},
      {"Antwort des Terminals", "\x1b[?1;2cx", {'x'}},
      {"Einfügeklammer", "\x1b[200~x", {'x'}},
      {"überlange Parameter", "\x1b[11111111111111111111;5Ax", {'x'}},
      {"Zwischenbyte", "\x1b[1 Ax", {'x'}},
      {"Alt-Buchstabe", "\x1bxy", {'y'}},
      {"Alt-Umlaut", "\x1bäy", {'y'}},
      {"Alt-Enter", "\x1b\ry", {'y'}},
      {"Euro", "€a", {'a'}},
      {"Emoji", "😀a", {'a'}},
      {"abgebrochene Folge, dann Enter", "\x1b[\r", {13}},
      {"abgebrochene Folge, dann neue", "\x1b[1;5\x1b[A", {0, 72}},
  });
}

TEST(Tastendekoder, SteuerbytesSindKeineTasten) {
  // Im Rohmodus kommen Strg-C, Strg-Z und Strg-\ als Bytes statt als
  // Signale; sie dürfen nichts auslösen.
  Pruefen({
      {"Strg-C", "\x03", {}},
      {"Strg-Z", "\x1a", {}},
      {"Strg-Backslash", "\x1c", {}},
      {"Tabulator", "\t", {}},
      {"NUL", std::string("\0", 1), {}},
      {"Strg-D zwischen Zeichen", "a\x04" "b", {'a', 'b'}},
  });
}

TEST(Tastendekoder, GlyphenAufSteuercodesSindKeineTasten) {
  // CP437 führt diese Zeichen auf 13, 8, 27, 1 und 127: getippt dürfen sie
  // nie als Enter, Rücktaste oder Esc wirken.
  Pruefen({
      {"Note = 13", "♪", {}},
      {"Rechteck = 8", "◘", {}},
      {"Pfeil links = 27", "←", {}},
      {"Smiley = 1", "☺", {}},
      {"Dreieck = 31", "▼", {}},
      {"Haus = 127", "⌂", {}},
      {"danach ein Zeichen", "♪a", {'a'}},
  });
}

TEST(Tastendekoder, UngueltigesUtf8) {
  Pruefen({
      {"Anfang ohne Folge", "\xc3" "a", {'a'}},
      {"Folgebyte ohne Anfang", "\x80" "a", {'a'}},
      {"überlange Form", "\xc0\x80" "a", {'a'}},
      {"überlange Dreibyteform", "\xe0\x80\xa0" "a", {'a'}},
      {"Ersatzzeichen-Bereich", "\xed\xa0\x80" "a", {'a'}},
      {"abgebrochen durch Enter", "\xe2\x82\r", {13}},
      {"abgebrochen durch Esc-Folge", "\xe2\x1b[A", {0, 72}},
  });
}

TEST(Tastendekoder, EscPause) {
  struct Zeitfall {
    const char* name;
    std::vector<std::pair<unsigned char, long>> bytes;  // Byte, Zeit in ms
    long ruhe;                                          // Zeitablauf hier
    Codes codes;
  };
  const std::vector<Zeitfall> faelle = {
      {"Esc, nach 60 ms ein A", {{0x1b, 0}, {'A', 60}}, 60, {27, 'A'}},
      {"Esc, nach genau 50 ms ein A", {{0x1b, 0}, {'A', 50}}, 50, {27, 'A'}},
      {"Folge mit kurzen Pausen", {{0x1b, 0}, {'[', 40}, {'A', 80}}, 80, {0, 72}},
      {"Folge stockt nach ESC [", {{0x1b, 0}, {'[', 10}, {'A', 70}}, 70, {'A'}},
      {"Esc vor Ablauf der Pause", {{0x1b, 0}}, 49, {}},
      {"Esc bei Ablauf der Pause", {{0x1b, 0}}, 50, {27}},
      {"ESC O stockt", {{0x1b, 0}, {'O', 5}}, 100, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Tastendekoder d;
    for (const auto& [b, t] : f.bytes) d.Byte(b, t);
    d.Zeitablauf(f.ruhe);
    Codes aus;
    while (d.TasteBereit()) aus.push_back(d.Naechste());
    EXPECT_EQ(aus, f.codes);
  }
}

TEST(Tastendekoder, RestzeitDerOffenenFolge) {
  Tastendekoder d;
  EXPECT_EQ(d.RestMs(0), -1);
  d.Byte(0x1b, 100);
  EXPECT_TRUE(d.EscapeOffen());
  EXPECT_FALSE(d.TasteBereit());
  EXPECT_EQ(d.RestMs(120), 30);
  d.Byte('[', 130);  // die Pause zählt ab dem letzten Byte
  EXPECT_EQ(d.RestMs(140), 40);
  EXPECT_EQ(d.RestMs(500), 0);
  d.Byte('B', 150);
  EXPECT_FALSE(d.EscapeOffen());
  EXPECT_EQ(d.RestMs(150), -1);
  ASSERT_TRUE(d.TasteBereit());
  EXPECT_EQ(d.Naechste(), 0);
  EXPECT_EQ(d.Naechste(), 80);
}
