// Prüft den Tastendekoder: Terminalbytes → Tastencodes der Konsole, mit
// Escape-Folgen, UTF-8, verworfenen Steuerbytes und der Esc-Pause; die
// Folgen aus den Terminalbeschreibungen und was eine Aufforderung sieht,
// die jede Taste nimmt.
#include "plattform/tastendekoder.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plattform/tastatur.h"

namespace {

using Codes = std::vector<int>;

// Alle Bytes zur selben Zeit, danach so lange Ruhe, dass eine offene
// Escape-Folge abläuft.
void Eingeben(Tastendekoder& d, const std::string& bytes) {
  // Every byte carries the same time, 1000, so no pause can run out between two of them. The cast
  // keeps a byte such as 0xC3 at 195 where char is signed.
  for (const char b : bytes) d.Byte(static_cast<std::uint8_t>(b), 1000);
  // The pause counts as over as soon as its full length is reached, so exactly kEscPauseMs after
  // the last byte is enough to settle an open sequence. Without this call a lone ESC would stay
  // undecided and never reach the result.
  d.Zeitablauf(1000 + Tastendekoder::kEscPauseMs);
}

// Die Tastencodes, wie Felder und Menüs sie lesen.
Codes Dekodieren(const std::string& bytes, Tastendekoder d = {}) {
  // The decoder comes in by value. A test can hand over one that has learned sequences and reuse
  // it for many inputs, because each call works on its own copy.
  Eingeben(d, bytes);
  // One Naechste call gives one code, not one key: for ESC [ A the loop runs twice and collects
  // taste::Sonder, then taste::Hoch.
  Codes aus;
  while (d.TasteBereit()) aus.push_back(d.Naechste());
  return aus;
}

// Was eine Aufforderung sieht, die jede Taste nimmt.
Codes Gedrueckt(const std::string& bytes) {
  // Feeds the bytes exactly as Dekodieren does but reads through the other pair, EtwasBereit and
  // NaechstesGedrueckte. That pair gives one code per press: ESC [ A becomes a single
  // taste::Sonder without its scan code, and a Tab, which Dekodieren does not show at all, becomes
  // taste::Sonder too.
  Tastendekoder d;
  Eingeben(d, bytes);
  Codes aus;
  while (d.EtwasBereit()) aus.push_back(d.NaechstesGedrueckte());
  return aus;
}

struct Fall {
  const char* name;
  // A std::string rather than a C string, so that an input may contain a NUL byte.
  std::string bytes;
  Codes codes;
};

// Each row is decoded by a fresh decoder, so nothing left over from one row can reach the next.
// EXPECT_EQ lets the remaining rows run after a failure, and the trace names the row that failed.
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
  // Hides the Fall of the surrounding namespace inside this test, since a name is compared with a
  // number here and not bytes with codes.
  struct Fall {
    const char* name;
    int code, wert;
  };
  // Scan codes overlap with ordinary characters: Hoch is 72, which is also 'H', and F1 is 59,
  // which is also ';'. Only the taste::Sonder before them tells the two apart. F1 to F10 run from
  // 59 to 68 without a gap, but F11 and F12 continue at 133 and 134, so a scan code cannot be
  // computed as 58 plus the key number.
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

// Characters outside ASCII arrive as UTF-8 and leave as one CP437 code: ä comes in as the two
// bytes C3 A4 and goes out as 132. Two ESC bytes at the same moment give two Esc keys, so the
// second ESC settles the first without waiting for the pause.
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

// A modifier is read and dropped, so Ctrl or Shift with a key gives the same codes as the key
// alone. In ESC [ 1 ; 5 A the final A selects the arrow and the 5 has no effect; in ESC [ 3 ; 2 ~
// the 3 selects the key and the 2 has none.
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

// The numbers before ~ are not consecutive, so they need a table and not arithmetic: 15 is F5, but
// 17 is F6, and 21 is F10, but 23 is F11. Home and End each have several spellings that must all
// end at the same scan code.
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

// The character after a sequence shows where the decoder resumes. If it gave up on ESC [ 2 5 ~ too
// early, '5' or '~' would turn up before the x. The huge number before ~ ends in 2 and must not be
// mistaken for 2~, which is Einfg. With Alt and ä both UTF-8 bytes must go, not just the first. A
// sequence broken off by Enter or by a new ESC loses only its own bytes: the byte that broke it
// still counts.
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

// The NUL case gives its length explicitly, because a plain literal would end at the first zero
// byte and test an empty input. The literal "a\x04" "b" is split because b is a hex digit: written
// together, \x04b would be the single byte 0x4B, the letter K.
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

// The raw bytes do not give these glyphs away: ♪ arrives as E2 99 AA, none of which is a control
// byte. Only after conversion does it become 13, the same number as taste::Enter, so the check has
// to look at the converted code.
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

// Overlong forms must not slip through as the character they spell: E0 80 A0 would work out as
// 0x20, a space, and C0 80 as NUL. ED A0 80 would be U+D800, a surrogate, which UTF-8 does not
// allow. A byte that interrupts a sequence is decoded afresh, so E2 82 followed by CR still gives
// Enter.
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
    // Each byte has its own time here, unlike in Eingeben, which gives all of them the same one.
    std::vector<std::pair<unsigned char, long>> bytes;  // Byte, Zeit in ms
    long ruhe;                                          // Zeitablauf hier
    Codes codes;
  };
  // The pause is measured from the previous byte, not from the ESC. With bytes at 0, 40 and 80
  // each gap is 40 ms and the arrow is complete although 80 ms have passed. With 0, 10 and 70 the
  // last gap is 60 ms, so ESC [ is dropped and A is a plain letter. The limit itself belongs to
  // the expired side: 49 ms gives nothing yet, 50 ms gives Esc.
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
    // No Zeitablauf comes between the bytes, so Byte has to notice from its own time argument that
    // an open sequence has already expired, and settle that one before it looks at the new byte.
    for (const auto& [b, t] : f.bytes) d.Byte(b, t);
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
  EXPECT_FALSE(d.TasteBereit());
  // The ESC came at 100 and the pause lasts 50 ms, so at 120 there are 100 + 50 - 120 = 30 ms
  // left.
  EXPECT_EQ(d.RestMs(120), 30);
  d.Byte('[', 130);  // die Pause zählt ab dem letzten Byte
  // Counted from the '[' at 130: 130 + 50 - 140 = 40. Counted from the ESC it would be only 10.
  EXPECT_EQ(d.RestMs(140), 40);
  // Long after the deadline the answer stays at 0 and does not turn negative, so it cannot be
  // confused with the -1 for no open sequence.
  EXPECT_EQ(d.RestMs(500), 0);
  // The query for 500 only calculated and closed nothing: the B at 150, 20 ms after the '[', still
  // completes the arrow.
  d.Byte('B', 150);
  EXPECT_FALSE(d.EscapeOffen());
  EXPECT_EQ(d.RestMs(150), -1);
  // Stops the test here if no key is ready, so that Naechste is not called on an empty decoder.
  ASSERT_TRUE(d.TasteBereit());
  EXPECT_EQ(d.Naechste(), taste::Sonder);
  EXPECT_EQ(d.Naechste(), taste::Runter);
}

namespace {

// Die Tastenfolgen aus den Terminalbeschreibungen (infocmp), je Typ.
struct Beschreibung {
  const char* term;
  // Pairs in a vector and not a map, because the tests and Gelernt only walk through them; the
  // lookup by capability happens in kTasteDerFaehigkeit.
  std::vector<std::pair<std::string, std::string>> tasten;  // Fähigkeit, Folge
};

const std::vector<std::pair<std::string, std::string>> kXterm = {
    {"kf1", "\x1bOP"},    {"kf2", "\x1bOQ"},    {"kf3", "\x1bOR"},    {"kf4", "\x1bOS"},
    {"kf5", "\x1b[15~"},  {"kf6", "\x1b[17~"},  {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},
    {"kf9", "\x1b[20~"},  {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"},
    {"khome", "\x1bOH"},  {"kend", "\x1bOF"},   {"kpp", "\x1b[5~"},   {"knp", "\x1b[6~"},
    {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"}, {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"},
    {"kcub1", "\x1bOD"},  {"kcuf1", "\x1bOC"},
};
// Differs from kXterm only in khome and kend, which are ESC [ 1 ~ and ESC [ 4 ~ here instead of
// ESC O H and ESC O F.
const std::vector<std::pair<std::string, std::string>> kScreen = {
    {"kf1", "\x1bOP"},    {"kf2", "\x1bOQ"},    {"kf3", "\x1bOR"},    {"kf4", "\x1bOS"},
    {"kf5", "\x1b[15~"},  {"kf6", "\x1b[17~"},  {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},
    {"kf9", "\x1b[20~"},  {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"},
    {"khome", "\x1b[1~"}, {"kend", "\x1b[4~"},  {"kpp", "\x1b[5~"},   {"knp", "\x1b[6~"},
    {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"}, {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"},
    {"kcub1", "\x1bOD"},  {"kcuf1", "\x1bOC"},
};

// Copies kXterm and kScreen while it is being initialised, so both must stay above it: within one
// source file such objects are set up from top to bottom. The lists differ in length on purpose of
// the data: vt220 names no kf5, khome or kend, and vt100 stops at kf10 and has no editing keys, so
// a test may only ask for what an entry contains.
const std::vector<Beschreibung> kBeschreibungen = {
    {"xterm-256color", kXterm},
    {"xterm", kXterm},
    {"screen-256color", kScreen},
    {"tmux-256color", kScreen},
    {"linux",
     {{"kf1", "\x1b[[A"},   {"kf2", "\x1b[[B"},   {"kf3", "\x1b[[C"},   {"kf4", "\x1b[[D"},
      {"kf5", "\x1b[[E"},   {"kf6", "\x1b[17~"},  {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},
      {"kf9", "\x1b[20~"},  {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"},
      {"khome", "\x1b[1~"}, {"kend", "\x1b[4~"},  {"kpp", "\x1b[5~"},   {"knp", "\x1b[6~"},
      {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"}, {"kcuu1", "\x1b[A"},  {"kcud1", "\x1b[B"},
      {"kcub1", "\x1b[D"},  {"kcuf1", "\x1b[C"}}},
    {"vt220",
     {{"kf1", "\x1bOP"},    {"kf2", "\x1bOQ"},    {"kf3", "\x1bOR"},    {"kf4", "\x1bOS"},
      {"kf6", "\x1b[17~"},  {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},  {"kf9", "\x1b[20~"},
      {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"}, {"kpp", "\x1b[5~"},
      {"knp", "\x1b[6~"},   {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"}, {"kcuu1", "\x1b[A"},
      {"kcud1", "\x1b[B"},  {"kcub1", "\x1b[D"},  {"kcuf1", "\x1b[C"}}},
    {"vt100",
     {{"kf1", "\x1bOP"},   {"kf2", "\x1bOQ"},   {"kf3", "\x1bOR"},   {"kf4", "\x1bOS"},
      {"kf5", "\x1bOt"},   {"kf6", "\x1bOu"},   {"kf7", "\x1bOv"},   {"kf8", "\x1bOl"},
      {"kf9", "\x1bOw"},   {"kf10", "\x1bOx"},  {"kcuu1", "\x1bOA"}, {"kcud1", "\x1bOB"},
      {"kcub1", "\x1bOD"}, {"kcuf1", "\x1bOC"}}},
};

// Welche Taste jede Fähigkeit ist.
const std::map<std::string, int> kTasteDerFaehigkeit = {
    {"kf1", taste::F1},      {"kf2", taste::F2},       {"kf3", taste::F3},       {"kf4", taste::F4},
    {"kf5", taste::F5},      {"kf6", taste::F6},       {"kf7", taste::F7},       {"kf8", taste::F8},
    {"kf9", taste::F9},      {"kf10", taste::F10},     {"kf11", taste::F11},     {"kf12", taste::F12},
    {"khome", taste::Pos1},  {"kend", taste::Ende},    {"kpp", taste::BildHoch}, {"knp", taste::BildRunter},
    {"kich1", taste::Einfg}, {"kdch1", taste::Entf},   {"kcuu1", taste::Hoch},   {"kcud1", taste::Runter},
    {"kcub1", taste::Links}, {"kcuf1", taste::Rechts},
};

// Ein Dekoder, der die Folgen so lernt, wie das Terminal sie ihm gibt:
// nach der Liste der beschriebenen Tasten.
Tastendekoder Gelernt(const Beschreibung& b) {
  Tastendekoder d;
  // The outer loop runs over kBeschriebeneTasten, so that list sets the order of learning. The
  // order matters when two keys share a sequence, because the first one learned keeps it. A
  // capability missing from the description is simply not learned.
  for (const BeschriebeneTaste& t : kBeschriebeneTasten)
    for (const auto& [faehigkeit, folge] : b.tasten)
      if (faehigkeit == t.faehigkeit) d.FolgeLernen(folge, t.scan);
  return d;
}

// The reference points into kBeschreibungen, which lives as long as the program, so callers may
// keep it.
const Beschreibung& BeschreibungVon(const std::string& term) {
  for (const Beschreibung& b : kBeschreibungen)
    if (term == b.term) return b;
  // There is no entry to refer to for an unknown name. The exception makes GoogleTest fail the
  // calling test instead of letting it run with a wrong description.
  throw std::out_of_range(term);
}

}  // namespace

TEST(Tastendekoder, JedeTasteDerTerminalbeschreibungKommtAn) {
  for (const Beschreibung& b : kBeschreibungen) {
    const Tastendekoder d = Gelernt(b);
    // A new capability in a description also needs an entry in kTasteDerFaehigkeit, otherwise at()
    // throws below and the test fails.
    for (const auto& [faehigkeit, folge] : b.tasten) {
      SCOPED_TRACE(std::string(b.term) + " " + faehigkeit);
      // The parentheses around Codes{...} are needed: the preprocessor does not treat braces as
      // grouping and would split the macro arguments at the comma inside them.
      EXPECT_EQ(Dekodieren(folge, d), (Codes{taste::Sonder, kTasteDerFaehigkeit.at(faehigkeit)}));
      // Zwischen Zeichen und zweimal hintereinander ebenso.
      EXPECT_EQ(Dekodieren("a" + folge + folge + "b", d),
                (Codes{'a', taste::Sonder, kTasteDerFaehigkeit.at(faehigkeit), taste::Sonder,
                       kTasteDerFaehigkeit.at(faehigkeit), 'b'}));
    }
  }
}

TEST(Tastendekoder, Vt100FunktionstastenNurAusDerBeschreibung) {
  // ESC O t … x sind keine der bekannten Formen: ohne die Beschreibung
  // kommen F5 bis F10 eines vt100 nicht an.
  for (const char* folge : {"\x1bOt", "\x1bOu", "\x1bOv", "\x1bOl", "\x1bOw", "\x1bOx"}) {
    // Skips the ESC so that the trace prints only the readable part, for example Ot.
    SCOPED_TRACE(folge + 1);
    // Not even the last letter may remain: ESC O t is dropped as a whole and must not leave a 't'
    // behind.
    EXPECT_EQ(Dekodieren(folge), Codes{});
  }
  // Mit ihr bleibt alles andere, wie es war.
  const Tastendekoder vt100 = Gelernt(BeschreibungVon("vt100"));
  // Learning adds sequences and takes none away. F5 still works as ESC [ 15 ~ although this
  // description spells it ESC O t, and the letters of the learned sequences stay letters when no
  // ESC O precedes them. An ESC O that matches nothing swallows its letter, so only the x is left
  // of ESC O z x.
  const std::vector<Fall> faelle = {
      {"Buchstaben der Folgen", "tuvlwxO", {'t', 'u', 'v', 'l', 'w', 'x', 'O'}},
      {"F5 in CSI-Form", "\x1b[15~", {taste::Sonder, taste::F5}},
      {"Pfeil in CSI-Form", "\x1b[A", {taste::Sonder, taste::Hoch}},
      {"Pos1", "\x1b[H", {taste::Sonder, taste::Pos1}},
      {"Esc allein", "\x1b", {taste::Esc}},
      {"ESC O stockt", "\x1bO", {}},
      {"ESC O mit fremdem Buchstaben", "\x1bOzx", {'x'}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Dekodieren(f.bytes, vt100), f.codes);
  }
}

TEST(Tastendekoder, LerntNurFolgenAbEsc) {
  Tastendekoder d;
  // DEL already stands for taste::Rueck. If this were learned, the backspace key would delete to
  // the right on such terminals.
  d.FolgeLernen("\x7f", taste::Entf);      // manche Beschreibungen: kdch1 = DEL
  d.FolgeLernen("\b", taste::Links);       // kcub1 = BS
  d.FolgeLernen("x", taste::F1);
  d.FolgeLernen("\x1b", taste::F2);        // Esc allein bleibt Esc
  d.FolgeLernen("\x1bOt", taste::F5);
  d.FolgeLernen("\x1bOt", taste::F9);      // die erste Taste bleibt
  // ESC, '[', kMaxFolge ones and '~' are three bytes more than kMaxFolge. Offering such a sequence
  // must leave the keys checked below as they are.
  d.FolgeLernen(std::string("\x1b[") + std::string(Tastendekoder::kMaxFolge, '1') + "~", taste::F3);
  // Traced through: DEL and BS both stay Rueck and x stays a letter. The next ESC is settled as
  // Esc by the ESC after it, which then opens ESC O t, and that gives F5 from the first lesson,
  // not F9 from the second.
  EXPECT_EQ(Dekodieren("\x7f\bx\x1b\x1bOt", d),
            (Codes{taste::Rueck, taste::Rueck, 'x', taste::Esc, taste::Sonder, taste::F5}));
}

TEST(Tastendekoder, DieAufforderungSiehtJedeGedrueckteTaste) {
  // Links, was Felder und Menüs lesen; rechts, was eine Aufforderung sieht,
  // die jede Taste nimmt: taste::Sonder für eine Taste, die sonst keine
  // ist, und für eine ganze Sondertaste.
  struct Aufforderungsfall {
    const char* name;
    std::string bytes;
    Codes tasten;
    Codes gedrueckt;
  };
  // The mixed row shows the difference best. Tab, a, Alt-B, x and arrow up are five presses: the
  // prompt sees five codes, while fields and menus see a, x and the two codes of the arrow.
  // Replies of the terminal must stay empty in both columns, or a cursor report would answer a
  // prompt nobody has touched.
  const std::vector<Aufforderungsfall> faelle = {
      {"Tabulator", "\t", {}, {taste::Sonder}},
      {"Strg-A", "\x01", {}, {taste::Sonder}},
      {"Strg-C", "\x03", {}, {taste::Sonder}},
      {"Strg-Leertaste (NUL)", std::string("\0", 1), {}, {taste::Sonder}},
      {"Alt-B", "\x1b" "b", {}, {taste::Sonder}},
      {"Alt-Umlaut", "\x1bä", {}, {taste::Sonder}},
      {"Alt-Enter", "\x1b\r", {}, {taste::Sonder}},
      {"Alt-[ (ESC [ stockt)", "\x1b[", {}, {taste::Sonder}},
      {"Alt-O (ESC O stockt)", "\x1bO", {}, {taste::Sonder}},
      {"Ziffernblock-5 (xterm)", "\x1b[E", {}, {taste::Sonder}},
      {"Ziffernblock-5 (Textkonsole)", "\x1b[G", {}, {taste::Sonder}},
      {"Ziffernblock-5 (Anwendungsmodus)", "\x1bOu", {}, {taste::Sonder}},
      {"unbekannte Folge F13", "\x1b[25~", {}, {taste::Sonder}},
      {"unbekannte Folge mit Zwischenbyte", "\x1b[1 A", {}, {taste::Sonder}},
      {"Textkonsole hinter F5", "\x1b[[F", {}, {taste::Sonder}},
      {"Euro (nicht in CP437)", "€", {}, {taste::Sonder}},
      {"Emoji", "😀", {}, {taste::Sonder}},
      {"Note (CP437 13)", "♪", {}, {taste::Sonder}},
      {"Folgebyte ohne Anfang", "\x80", {}, {taste::Sonder}},
      {"abgebrochenes UTF-8", "\xc3" "a", {'a'}, {taste::Sonder, 'a'}},
      {"Esc", "\x1b", {taste::Esc}, {taste::Esc}},
      {"Sondertaste samt Scancode", "\x1b[A", {taste::Sonder, taste::Hoch}, {taste::Sonder}},
      {"Zeichen", "x", {'x'}, {'x'}},
      {"Enter", "\r", {taste::Enter}, {taste::Enter}},
      {"je Taste eines", "\ta\x1b" "bx\x1b[A", {'a', 'x', taste::Sonder, taste::Hoch},
       {taste::Sonder, 'a', taste::Sonder, 'x', taste::Sonder}},
      // Antworten des Terminals hat niemand gedrückt.
      {"Cursormeldung", "\x1b[12;40R", {}, {}},
      {"Antwort auf eine Anfrage", "\x1b[?1;2c", {}, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Both ways of reading consume what they return, so each gets its own decoder with the same
    // bytes.
    EXPECT_EQ(Dekodieren(f.bytes), f.tasten);
    EXPECT_EQ(Gedrueckt(f.bytes), f.gedrueckt);
  }
}

TEST(Tastendekoder, WasKeineTasteIstVergehtMitDerNaechstenTaste) {
  Tastendekoder d;
  // Three presses, of which only the x is a key: Tab before it, Alt-B after it. The literal is
  // split because b would otherwise be taken as part of the hex escape.
  Eingeben(d, "\tx\x1b" "b");
  ASSERT_TRUE(d.TasteBereit());
  EXPECT_EQ(d.Naechste(), 'x');
  // Der Tabulator davor ist mit dem x vorbei; Alt-B danach wartet noch.
  EXPECT_FALSE(d.TasteBereit());
  // The waiting Alt-B shows up only here. TasteBereit alone would make the decoder look empty.
  ASSERT_TRUE(d.EtwasBereit());
  // Has to clear presses that are no keys as well, otherwise the old Alt-B would answer the next
  // prompt.
  d.Verwerfen();
  EXPECT_FALSE(d.EtwasBereit());
  // The same decoder goes on working after Verwerfen. This time the Tab is read with
  // NaechstesGedrueckte, which returns it as taste::Sonder instead of passing over it to the y.
  Eingeben(d, "\ty");
  EXPECT_EQ(d.NaechstesGedrueckte(), taste::Sonder);
  EXPECT_EQ(d.NaechstesGedrueckte(), 'y');
  EXPECT_FALSE(d.EtwasBereit());
}
