// Prüft den Tastendekoder: Terminalbytes → Tastencodes der Konsole, mit
// Escape-Folgen, UTF-8, verworfenen Steuerbytes und der Esc-Pause.
#include "plattform/tastendekoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plattform/tastatur.h"

namespace {

using Codes = std::vector<int>;

// Alle Bytes zur selben Zeit, danach so lange Ruhe, dass eine offene
// Escape-Folge abläuft.
Codes Dekodieren(const std::string& bytes) {
  Tastendekoder d;
  // The cast keeps bytes from 0x80 up positive where char is signed.
  for (const char b : bytes) d.Byte(static_cast<std::uint8_t>(b), 1000);
  // Exactly one pause after the last byte is enough, because the limit itself already counts as
  // expired. Without this call a lone Esc would stay open and never appear in the result.
  d.Zeitablauf(1000 + Tastendekoder::kEscPauseMs);
  Codes aus;
  while (d.TasteBereit()) aus.push_back(d.Naechste());
  return aus;
}

struct Fall {
  const char* name;
  // A std::string carries its length, so a case can also contain a NUL byte.
  std::string bytes;
  Codes codes;
};

// EXPECT lets the remaining cases run after a failure, and Dekodieren starts each with a fresh
// decoder, so no open sequence leaks into the next.
void Pruefen(const std::vector<Fall>& faelle) {
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Dekodieren(f.bytes), f.codes);
  }
}

}  // namespace

// Die Namen stehen für die Codes der Konsole; überall sonst stehen nur
// noch die Namen, die Fuzz-Korpora aber enthalten die Codes als Bytes.
TEST(Tastatur, NamenTragenDieCodesDerKonsole) {
  struct Fall {
    const char* name;
    // code is the value the constant has, wert the number it must have.
    int code, wert;
  };
  // The codes of special keys overlap with letters: Hoch is 72, the same as 'H'. Only the
  // preceding Sonder, 0, tells them apart, so the decoder tests below expect both codes for such a
  // key.
  const Fall faelle[] = {
      {"Sonder", taste::Sonder, 0},  {"Rueck", taste::Rueck, 8},          {"Enter", taste::Enter, 13},
      {"Esc", taste::Esc, 27},       {"Hoch", taste::Hoch, 72},            {"Runter", taste::Runter, 80},
      {"Links", taste::Links, 75},   {"Rechts", taste::Rechts, 77},        {"Pos1", taste::Pos1, 71},
      {"Ende", taste::Ende, 79},     {"BildHoch", taste::BildHoch, 73},    {"BildRunter", taste::BildRunter, 81},
      {"Einfg", taste::Einfg, 82},   {"Entf", taste::Entf, 83},            {"F1", taste::F1, 59},
      {"F2", taste::F2, 60},         {"F3", taste::F3, 61},                {"F4", taste::F4, 62},
      {"F5", taste::F5, 63},         {"F6", taste::F6, 64},                {"F7", taste::F7, 65},
      {"F8", taste::F8, 66},         {"F9", taste::F9, 67},                {"F10", taste::F10, 68},
      {"F11", taste::F11, 133},      {"F12", taste::F12, 134},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.code, f.wert);
  }
}

// Characters come out as their CP437 codes, not as Unicode values: "ä" is U+00E4, 228, but yields
// 132. Two bytes of UTF-8 thus become one code.
TEST(Tastendekoder, SteuertastenUndZeichen) {
  Pruefen({
      {"Enter als CR", "\r", {taste::Enter}},
      {"Enter als LF", "\n", {taste::Enter}},
      {"Rücktaste als DEL", "\x7f", {taste::Rueck}},
      {"Rücktaste als BS", "\b", {taste::Rueck}},
      {"Esc allein", "\x1b", {taste::Esc}},
      {"Esc zweimal", "\x1b\x1b", {taste::Esc, taste::Esc}},
      {"ASCII", "aZ9 .,", {'a', 'Z', '9', ' ', '.', ','}},
      {"Umlaute", "äöüÄÖÜß", {132, 148, 129, 142, 153, 154, 225}},
      {"Akzent und Block", "é▀", {130, 223}},
      {"geschütztes Leerzeichen", "\u00A0", {255}},
  });
}

// CSI and SS3 forms give the same pair of codes. An added modifier is ignored: in "\x1b[3;2~" the
// 3 selects Entf and the 2 changes nothing.
TEST(Tastendekoder, Sondertasten) {
  Pruefen({
      {"hoch CSI", "\x1b[A", {taste::Sonder, taste::Hoch}},
      {"runter CSI", "\x1b[B", {taste::Sonder, taste::Runter}},
      {"rechts CSI", "\x1b[C", {taste::Sonder, taste::Rechts}},
      {"links CSI", "\x1b[D", {taste::Sonder, taste::Links}},
      {"hoch SS3", "\x1bOA", {taste::Sonder, taste::Hoch}},
      {"runter SS3", "\x1bOB", {taste::Sonder, taste::Runter}},
      {"rechts SS3", "\x1bOC", {taste::Sonder, taste::Rechts}},
      {"links SS3", "\x1bOD", {taste::Sonder, taste::Links}},
      {"Bild hoch", "\x1b[5~", {taste::Sonder, taste::BildHoch}},
      {"Bild runter", "\x1b[6~", {taste::Sonder, taste::BildRunter}},
      {"Entf", "\x1b[3~", {taste::Sonder, taste::Entf}},
      {"Strg-hoch", "\x1b[1;5A", {taste::Sonder, taste::Hoch}},
      {"Umschalt-Entf", "\x1b[3;2~", {taste::Sonder, taste::Entf}},
      {"Strg-Bild-hoch", "\x1b[5;5~", {taste::Sonder, taste::BildHoch}},
      {"SS3 mit Zusatz", "\x1bO5D", {taste::Sonder, taste::Links}},
      {"mitten im Text", "a\x1b[Bb", {'a', taste::Sonder, taste::Runter, 'b'}},
      {"zwei Folgen hintereinander", "\x1b[A\x1b[B",
       {taste::Sonder, taste::Hoch, taste::Sonder, taste::Runter}},
  });
}

// The numbers before ~ have gaps, so no fixed offset leads to the key: 15 is F5 but 17 is F6, and
// 21 is F10 but 23 is F11.
TEST(Tastendekoder, JedeSondertasteGibtIhrenScancode) {
  // Die Formen, die die üblichen Terminals senden: xterm (CSI und SS3),
  // tmux und vt220 (CSI n ~), die Textkonsole (ESC [ [ x) und ältere
  // Emulationen (CSI 11~ … 15~, CSI 7~ und 8~).
  Pruefen({
      {"Pos1 CSI H", "\x1b[H", {taste::Sonder, taste::Pos1}},
      {"Pos1 SS3 H", "\x1bOH", {taste::Sonder, taste::Pos1}},
      {"Pos1 CSI 1~", "\x1b[1~", {taste::Sonder, taste::Pos1}},
      {"Pos1 CSI 7~", "\x1b[7~", {taste::Sonder, taste::Pos1}},
      {"Ende CSI F", "\x1b[F", {taste::Sonder, taste::Ende}},
      {"Ende SS3 F", "\x1bOF", {taste::Sonder, taste::Ende}},
      {"Ende CSI 4~", "\x1b[4~", {taste::Sonder, taste::Ende}},
      {"Ende CSI 8~", "\x1b[8~", {taste::Sonder, taste::Ende}},
      {"Einfg", "\x1b[2~", {taste::Sonder, taste::Einfg}},
      {"F1 SS3", "\x1bOP", {taste::Sonder, taste::F1}},
      {"F2 SS3", "\x1bOQ", {taste::Sonder, taste::F2}},
      {"F3 SS3", "\x1bOR", {taste::Sonder, taste::F3}},
      {"F4 SS3", "\x1bOS", {taste::Sonder, taste::F4}},
      {"F1 CSI 11~", "\x1b[11~", {taste::Sonder, taste::F1}},
      {"F4 CSI 14~", "\x1b[14~", {taste::Sonder, taste::F4}},
      {"F5", "\x1b[15~", {taste::Sonder, taste::F5}},
      {"F6", "\x1b[17~", {taste::Sonder, taste::F6}},
      {"F7", "\x1b[18~", {taste::Sonder, taste::F7}},
      {"F8", "\x1b[19~", {taste::Sonder, taste::F8}},
      {"F9", "\x1b[20~", {taste::Sonder, taste::F9}},
      {"F10", "\x1b[21~", {taste::Sonder, taste::F10}},
      {"F11", "\x1b[23~", {taste::Sonder, taste::F11}},
      {"F12", "\x1b[24~", {taste::Sonder, taste::F12}},
      {"F1 Textkonsole", "\x1b[[A", {taste::Sonder, taste::F1}},
      {"F5 Textkonsole", "\x1b[[E", {taste::Sonder, taste::F5}},
      {"Umschalt-F1", "\x1b[1;2P", {taste::Sonder, taste::F1}},
      {"Strg-F4 SS3 mit Zusatz", "\x1bO5S", {taste::Sonder, taste::F4}},
      {"Strg-Pos1", "\x1b[1;5H", {taste::Sonder, taste::Pos1}},
      {"Umschalt-Ende", "\x1b[1;2F", {taste::Sonder, taste::Ende}},
      {"Strg-F5", "\x1b[15;5~", {taste::Sonder, taste::F5}},
      {"Alt-F12", "\x1b[24;3~", {taste::Sonder, taste::F12}},
      {"Umschalt-Einfg", "\x1b[2;2~", {taste::Sonder, taste::Einfg}},
      {"zwischen Zeichen", "a\x1b[1~b\x1bOPc",
       {'a', taste::Sonder, taste::Pos1, 'b', taste::Sonder, taste::F1, 'c'}},
  });
}

// The character after each sequence is a probe: if it arrives alone, the sequence was consumed to
// its end and the decoder is back at the start. The long number ending in 2 must not pass for 2,
// which would be Einfg. Enter directly after ESC is swallowed as an Alt combination, but inside an
// open CSI sequence it breaks that off and counts as Enter.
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
      {"abgebrochene Folge, dann Enter", "\x1b[\r", {taste::Enter}},
      {"abgebrochene Folge, dann neue", "\x1b[1;5\x1b[A", {taste::Sonder, taste::Hoch}},
  });
}

// NUL needs the explicit length 1, since the plain literal would give an empty string and test
// nothing. The literal after \x04 is split because "b" would otherwise be read as another hex
// digit.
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

// The bytes typed here are all 0x80 or higher, so a filter on incoming control bytes would not
// catch them. What matters is the code after conversion: "♪" would become 13, which is
// taste::Enter.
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

// Broken input is dropped, but the byte that breaks it off is evaluated afresh, so an Enter or ESC
// behind half a character is not lost. "\xe0\x80\xa0" would be a space, U+0020, if overlong forms
// were accepted.
TEST(Tastendekoder, UngueltigesUtf8) {
  Pruefen({
      {"Anfang ohne Folge", "\xc3" "a", {'a'}},
      {"Folgebyte ohne Anfang", "\x80" "a", {'a'}},
      {"überlange Form", "\xc0\x80" "a", {'a'}},
      {"überlange Dreibyteform", "\xe0\x80\xa0" "a", {'a'}},
      {"Ersatzzeichen-Bereich", "\xed\xa0\x80" "a", {'a'}},
      {"abgebrochen durch Enter", "\xe2\x82\r", {taste::Enter}},
      {"abgebrochen durch Esc-Folge", "\xe2\x1b[A", {taste::Sonder, taste::Hoch}},
  });
}

TEST(Tastendekoder, EscPause) {
  struct Zeitfall {
    const char* name;
    std::vector<std::pair<unsigned char, long>> bytes;  // Byte, Zeit in ms
    // In the first four cases this is the time of the last byte, so there the expiry has to be
    // noticed by Byte itself.
    long ruhe;                                          // Zeitablauf hier
    Codes codes;
  };
  // The pause is 50 ms between neighbouring bytes, not for the whole sequence: 0, 40 and 80 still
  // give Hoch. If it expires after a lone ESC, the result is Esc. If it expires after "ESC [" or
  // "ESC O", the fragment disappears without a key, and an 'A' that follows is an ordinary letter.
  const std::vector<Zeitfall> faelle = {
      {"Esc, nach 60 ms ein A", {{0x1b, 0}, {'A', 60}}, 60, {taste::Esc, 'A'}},
      {"Esc, nach genau 50 ms ein A", {{0x1b, 0}, {'A', 50}}, 50, {taste::Esc, 'A'}},
      {"Folge mit kurzen Pausen", {{0x1b, 0}, {'[', 40}, {'A', 80}}, 80, {taste::Sonder, taste::Hoch}},
      {"Folge stockt nach ESC [", {{0x1b, 0}, {'[', 10}, {'A', 70}}, 70, {'A'}},
      {"Esc vor Ablauf der Pause", {{0x1b, 0}}, 49, {}},
      {"Esc bei Ablauf der Pause", {{0x1b, 0}}, 50, {taste::Esc}},
      {"ESC O stockt", {{0x1b, 0}, {'O', 5}}, 100, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Tastendekoder d;
    for (const auto& [b, t] : f.bytes) d.Byte(b, t);
    // At 49 ms the lone ESC is still undecided and yields nothing, at 50 ms it becomes Esc.
    d.Zeitablauf(f.ruhe);
    Codes aus;
    while (d.TasteBereit()) aus.push_back(d.Naechste());
    EXPECT_EQ(aus, f.codes);
  }
}

TEST(Tastendekoder, RestzeitDerOffenenFolge) {
  Tastendekoder d;
  // -1 means that no sequence is open and there is nothing to wait for.
  EXPECT_EQ(d.RestMs(0), -1);
  d.Byte(0x1b, 100);
  EXPECT_TRUE(d.EscapeOffen());
  // As long as the ESC is open it may be the key or the start of a sequence, so no code is
  // released yet.
  EXPECT_FALSE(d.TasteBereit());
  // 100 + 50 - 120 = 30.
  EXPECT_EQ(d.RestMs(120), 30);
  d.Byte('[', 130);  // die Pause zählt ab dem letzten Byte
  EXPECT_EQ(d.RestMs(140), 40);
  // The rest stops at 0 and does not turn negative, which keeps it distinct from -1. Asking does
  // not end the sequence either: the 'B' at 150, 20 ms after the '[', still completes it.
  EXPECT_EQ(d.RestMs(500), 0);
  d.Byte('B', 150);
  EXPECT_FALSE(d.EscapeOffen());
  EXPECT_EQ(d.RestMs(150), -1);
  // One check covers both calls below, because a special key puts its two codes in the queue
  // together.
  ASSERT_TRUE(d.TasteBereit());
  EXPECT_EQ(d.Naechste(), taste::Sonder);
  EXPECT_EQ(d.Naechste(), taste::Runter);
}
