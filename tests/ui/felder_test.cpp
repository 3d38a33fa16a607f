// Die Eingabefelder: angenommene Tasten, Höchstlänge, Rücktaste, Echo und
// die Umwandlung der Texte in Zahlen.
#include "ui/felder.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/umgebung.h"
#include "plattform/cp437.h"

namespace {
using Skript = std::function<void(SkriptTastatur&)>;
using FeldFunktion = void (*)(Konsole&, Tastatur&, int, int, Cp437Text&, int);

// One scripted run of a field. tasten fills the keyboard before the field is called, so the script
// has to hold the complete input, including the Enter that ends it.
struct FeldFall {
  const char* name;
  int maximal;
  Skript tasten;
  // Borrowed pointers. The case with std::string(29, 'a').c_str() works because the temporary
  // lives until the end of the full expression, which includes the call of Pruefen. Moving the
  // table into a named variable first would leave the pointers dangling.
  const char* text;    // Ergebnis (UTF-8)
  const char* schirm;  // was ab Spalte 17 steht (UTF-8, ohne folgende Leerzeichen)
};

// Runs each case in a fresh Umgebung and compares result, echo, cursor and leftover keys. It takes
// the signature shared by TextFeld, ZiffernFeld and BetragFeld; DatumFeld works on a Datum and has
// its own loop below.
void Pruefen(FeldFunktion feld, const std::vector<FeldFall>& faelle) {
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // Set before the call so that the cell check at the end shows that the field writes in the
    // caller's colours.
    u.konsole.Textfarbe(15);
    u.konsole.Hintergrundfarbe(6);
    u.tastatur.Voraus("alt");  // vor dem Feld getippt: wird verworfen
    f.tasten(u.tastatur);
    // Starts non-empty so that the cases with an immediate Enter show that the field empties the
    // variable instead of keeping the old value.
    Cp437Text text = CP437("vorher");
    feld(u.konsole, u.tastatur, 17, 5, text, f.maximal);
    EXPECT_EQ(text, CP437(f.text));
    EXPECT_EQ(u.Zeile(5, 17), f.schirm);
    // The cursor ends one column behind the last character. size() counts CP437 characters, so
    // "Jürgen Weiß" has 11 and the cursor stands in column 28.
    EXPECT_EQ(u.konsole.CursorSpalte(), 17 + static_cast<int>(text.size()));
    // Nothing may be left over: the field has to read up to and including Enter, also the keys it
    // ignores.
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    if (!text.empty()) {
      // ZelleAn takes column before row, while Zeile above takes the row first. The values of
      // Zelle are character, foreground, background and blinking.
      EXPECT_EQ(u.ZelleAn(17, 5), (Zelle{text[0], 15, 6, false}));
    }
  }
}
}  // namespace

// The limit acts on each key, not on the finished text: of 31 letters the last is dropped, the
// backspace then removes the 30th, and 29 remain. Surplus backspaces have no later effect: "ab",
// three backspaces and "c" give "c".
TEST(TextFeld, Faelle) {
  Pruefen(TextFeld, {
      {"Enter sofort: leer", 30, [](SkriptTastatur& t) { t.Enter(); }, "", ""},
      {"Umlaute als CP437", 30, [](SkriptTastatur& t) { t.Text("Jürgen Weiß").Enter(); }, "Jürgen Weiß", "Jürgen Weiß"},
      {"31. Zeichen ignoriert, Rücktaste, Enter: 29", 30,
       [](SkriptTastatur& t) { t.Text(std::string(31, 'a')).Rueck().Enter(); }, std::string(29, 'a').c_str(),
       std::string(29, 'a').c_str()},
      {"Pfeiltaste fügt nichts ein", 30, [](SkriptTastatur& t) { t.Text("a").Links().Rechts().Hoch().Text("b").Enter(); }, "ab", "ab"},
      {"Esc wird nicht angenommen", 30, [](SkriptTastatur& t) { t.Esc().Text("x").Esc().Enter(); }, "x", "x"},
      {"Rücktaste auf leerem Feld", 5, [](SkriptTastatur& t) { t.Rueck().Text("ab").Rueck().Rueck().Rueck().Text("c").Enter(); }, "c", "c"},
  });
}

// Unsuitable keys are skipped one by one without ending the input, so "a1.,-2" gives "12". The
// result stays text, which is why "0042", backspace and "3" keep their leading zeros as "0043".
TEST(ZiffernFeld, Faelle) {
  Pruefen(ZiffernFeld, {
      {"Höchstlänge 2: 1 2 3 gibt 12", 2, [](SkriptTastatur& t) { t.Text("123").Enter(); }, "12", "12"},
      {"Enter sofort: leer", 2, [](SkriptTastatur& t) { t.Enter(); }, "", ""},
      {"nur Ziffern", 4, [](SkriptTastatur& t) { t.Text("a1.,-2").Enter(); }, "12", "12"},
      {"Pfeile fügen nichts ein", 4, [](SkriptTastatur& t) { t.Hoch().Links().Rechts().Runter().Text("7").Enter(); }, "7", "7"},
      {"Rücktaste", 4, [](SkriptTastatur& t) { t.Text("0042").Rueck().Text("3").Enter(); }, "0043", "0043"},
  });
}

// The comma is replaced while typing, so echo and result both show the point. The field lets
// "1.2.3" through; BetragAusText is the one that reports such a text as invalid.
TEST(BetragFeld, Faelle) {
  Pruefen(BetragFeld, {
      {"Komma wird Punkt", 6, [](SkriptTastatur& t) { t.Text("12,5").Enter(); }, "12.5", "12.5"},
      {"Form wird nicht geprüft", 6, [](SkriptTastatur& t) { t.Text("1.2.3").Enter(); }, "1.2.3", "1.2.3"},
      {"Buchstaben nicht", 6, [](SkriptTastatur& t) { t.Text("7x,5").Enter(); }, "7.5", "7.5"},
      {"Höchstlänge", 6, [](SkriptTastatur& t) { t.Text("9999999").Enter(); }, "999999", "999999"},
  });
}

// Rejected input leaves the date at its starting value 5.3.1999, while the typed text stays on the
// screen. Day and month are checked on their own and not against the length of the month, hence
// 31.2. passes. The range check must come before narrowing: 257 would become day 1 in a byte,
// 70000 the year 4464 in 16 bits.
TEST(DatumFeld, Faelle) {
  struct Fall {
    const char* name;
    Skript tasten;
    Datum erwartet;
    const char* schirm;
  } faelle[] = {
      {"leeres Jahr lässt das Datum", [](SkriptTastatur& t) { t.Text("1.1.").Enter(); }, D(5, 3, 1999), "1.1."},
      {"Kommas werden Punkte", [](SkriptTastatur& t) { t.Text("3,4,1999").Enter(); }, D(3, 4, 1999), "3.4.1999"},
      {"Tag 32 ungültig", [](SkriptTastatur& t) { t.Text("32.1.1999").Enter(); }, D(5, 3, 1999), "32.1.1999"},
      {"dritter Punkt fällt weg", [](SkriptTastatur& t) { t.Text("1.1.1999.").Enter(); }, D(1, 1, 1999), "1.1.1999"},
      {"31.2. wird angenommen", [](SkriptTastatur& t) { t.Text("31.2.1999").Enter(); }, D(31, 2, 1999), "31.2.1999"},
      {"zweistelliges Jahr bleibt", [](SkriptTastatur& t) { t.Text("1.1.98").Enter(); }, D(1, 1, 98), "1.1.98"},
      {"zehn Zeichen genau", [](SkriptTastatur& t) { t.Text("31.12.1999").Enter(); }, D(31, 12, 1999), "31.12.1999"},
      {"Jahr 70000 nicht in das Jahr gewickelt", [](SkriptTastatur& t) { t.Text("1.1.70000").Enter(); }, D(5, 3, 1999), "1.1.70000"},
      {"Tag 257 nicht in das Tagbyte gewickelt", [](SkriptTastatur& t) { t.Text("257.1.1999").Enter(); }, D(5, 3, 1999), "257.1.1999"},
      {"Monat 0", [](SkriptTastatur& t) { t.Text("1.0.1999").Enter(); }, D(5, 3, 1999), "1.0.1999"},
      {"nur ein Punkt", [](SkriptTastatur& t) { t.Text("1.11999").Enter(); }, D(5, 3, 1999), "1.11999"},
      {"Rücktaste über den Punkt erlaubt wieder zwei",
       [](SkriptTastatur& t) { t.Text("12.5").Rueck().Rueck().Text(".3.2001").Enter(); }, D(12, 3, 2001), "12.3.2001"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    f.tasten(u.tastatur);
    // The starting value doubles as the expected value of the rejected cases, so no accepted case
    // may use 5.3.1999 as its input.
    Datum d = D(5, 3, 1999);
    DatumFeld(u.p.konsole, u.p.tastatur, 8, 6, d);
    EXPECT_EQ(d, f.erwartet);
    EXPECT_EQ(u.Zeile(6, 8), f.schirm);
  }
}

TEST(ZeileAbwarten, EchoBisEnter) {
  Umgebung u;
  // ZeileAbwarten takes no position and echoes from the current cursor, so the test places it
  // first: column 1, row 9.
  u.konsole.CursorSetzen(1, 9);
  u.tastatur.Text("abc").Rueck().Text("d").Enter();
  ZeileAbwarten(u.p.konsole, u.p.tastatur);
  EXPECT_EQ(u.Zeile(9), "abd");
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

// Accepts digits only, up to 32767. The limit applies to the value and not to the number of
// characters: 24 characters with leading zeros still give 42. 65537 would wrap to 1 in 16 bits,
// and twenty nines do not fit into 64 bits either. Failures return 0, so only ok tells them from a
// real "0".
TEST(Umwandlung, ZahlAusText) {
  struct Fall {
    const char* name;
    const char* text;
    int wert;
    bool ok;
  } faelle[] = {
      {"führende Nullen", "0042", 42, true},
      {"Null ist eine Zahl", "0", 0, true},
      {"vier Stellen", "9999", 9999, true},
      {"größter Wert", "32767", 32767, true},
      {"viele führende Nullen", "000000000000000000000042", 42, true},
      {"leer", "", 0, false},
      {"eins zu groß, nicht −32768", "32768", 0, false},
      {"nicht 1 wie nach 16-Bit-Überlauf", "65537", 0, false},
      {"zwanzig Stellen", "99999999999999999999", 0, false},
      {"Buchstabe", "12a", 0, false},
      {"Vorzeichen", "-1", 0, false},
      {"Blank vorn", " 1", 0, false},
      {"Punkt", "1.5", 0, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Starts as the opposite of the expected value, so a call that never writes ok fails the test.
    bool ok = !f.ok;
    EXPECT_EQ(ZahlAusText(CP437(f.text), &ok), f.wert);
    EXPECT_EQ(ok, f.ok);
    EXPECT_EQ(ZahlAusText(CP437(f.text)), f.wert);  // ohne ok dasselbe
  }
}

// Digits may be missing on either side of the point, and even "." alone counts as 0, but an empty
// text and a second point are errors. The comparison has no tolerance: 999.99 must give exactly
// the long double of the literal.
TEST(Umwandlung, BetragAusText) {
  struct Fall {
    const char* text;
    long double wert;
    bool ok;
  } faelle[] = {{"12.", 12, true}, {".5", 0.5L, true}, {".", 0, true},      {"", 0, false},
                {"1.2.3", 0, false}, {"7.5", 7.5L, true}, {"999.99", 999.99L, true}, {"000", 0, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    bool ok = !f.ok;
    EXPECT_EQ(BetragAusText(CP437(f.text), &ok), f.wert);
    EXPECT_EQ(ok, f.ok);
  }
}
