// Die Regeln der CSV-Ausfuhr als Tabellen: Felder, Texte aus CP437,
// Daten, Beträge und ganze Zeilen.
#include "app/csv.h"

#include <gtest/gtest.h>

#include <string>

#include "plattform/cp437.h"
#include "support/saetze.h"

// Pins the rules of the CSV output from single values up to a finished stream. Four tables feed
// CsvFeld, CsvText, CsvDatum and CsvBetrag one value at a time, with a trace naming the case that
// failed. The last test drives CsvZiel over an in-memory TextSenke in the order Kopf, Zeile,
// Abschliessen and compares the collected bytes.
TEST(Csv, Felder) {
  struct Fall {
    const char* name;
    // A semicolon, a quotation mark or a line end forces quotes, while a comma or outer blanks do
    // not. A lone quotation mark becomes four: it is doubled, then enclosed.
    std::string feld, soll;
  } faelle[] = {
      {"schlicht", "Stehlampe", "Stehlampe"},
      {"leer", "", ""},
      {"Semikolon", "Uhr;golden", "\"Uhr;golden\""},
      {"Anführungszeichen verdoppelt", "Tisch \"alt\"", "\"Tisch \"\"alt\"\"\""},
      {"nur ein Anführungszeichen", "\"", "\"\"\"\""},
      {"Zeilenende", "a\r\nb", "\"a\r\nb\""},
      {"Komma und Leerzeichen bleiben", " 1,5 m ", " 1,5 m "},
      {"Umlaut", "Weiß", "Weiß"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(CsvFeld(f.feld), f.soll);
  }
}

TEST(Csv, TexteAusCp437) {
  struct Fall {
    const char* name;
    Cp437Text cp437;
    // The control code case passes its length of 10, as a plain literal would end at the NUL. CR
    // and LF give one blank each, hence two before the e.
    std::string soll;
  } faelle[] = {
      {"ASCII", CP437("Hauptstr. 5"), "Hauptstr. 5"},
      {"Umlaute und ß", CP437("Müller Weiß Ärger"), "Müller Weiß Ärger"},
      {"Code 0 und 1–31 als Leerzeichen", Cp437Text::AusBytes(std::string("a\0b\x01" "c\x1f" "d\r\ne", 10)),
       "a b c d  e"},
      {"Code 127 als seine Glyphe", Cp437Text::AusBytes("\x7f"), "⌂"},
      {"Rahmenzeichen", Cp437Text::AusBytes("\xc9\xcd"), "╔═"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(CsvText(f.cp437), f.soll);
  }
}

TEST(Csv, Daten) {
  struct Fall {
    const char* name;
    // Day 0 alone means "not set" and gives an empty field; month 0 is still printed as 00.
    Datum d;
    const char* soll;
  } faelle[] = {
      {"einstellig aufgefüllt", D(5, 3, 2026), "05.03.2026"},
      {"zweistellig", D(31, 12, 1999), "31.12.1999"},
      {"nicht gesetzt", D(0, 3, 2026), ""},
      {"kurzes Jahr aufgefüllt", D(1, 1, 26), "01.01.0026"},
      {"Monat 0 aus einem Satz", D(7, 0, 2026), "07.00.2026"},
      {"negatives Jahr aus einem Satz", D(1, 2, -5), "01.02.-0005"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(CsvDatum(f.d), f.soll);
  }
}

TEST(Csv, BetraegeWieAmBildschirmMitKomma) {
  struct Fall {
    const char* name;
    // 0.125 and 0.375 are exact in binary, so they are true ties and show rounding away from zero.
    long double x;
    const char* soll;
  } faelle[] = {
      {"zwei Stellen", 1234.5L, "1234,50"},
      {"keine Tausendertrennung", 1234567.25L, "1234567,25"},
      {"null", 0, "0,00"},
      {"Hälfte aufgerundet", 0.125L, "0,13"},
      {"Hälfte negativ vom Nullpunkt weg", -0.125L, "-0,13"},
      {"0.375 wird 0,38", 0.375L, "0,38"},
      // 1.005 liegt binär knapp darunter: auf dem genauen Wert gerundet.
      {"knapp unter der Hälfte", 1.005L, "1,00"},
      {"negativ klein, wie am Schirm", -0.001L, "-0,00"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(CsvBetrag(f.x), f.soll);
  }
}

TEST(Csv, DateiMitByteOrderMarkUndCrLf) {
  TextSenke senke;
  CsvZiel csv(senke);
  ASSERT_EQ(csv.Kopf({"Kundennummer", "Name"}), kOk);
  ASSERT_EQ(csv.Zeile({Tabellenzelle::AusZahl(-7), Tabellenzelle::AusText("Weiß; \"die Ältere\"")}), kOk);
  // An unset date and an empty text leave just the separator, without quotes.
  ASSERT_EQ(csv.Zeile({Tabellenzelle::AusDatum(Datum{}), Tabellenzelle::AusText("")}), kOk);
  ASSERT_EQ(csv.Abschliessen(), kOk);
  EXPECT_EQ(senke.text,
            "\xEF\xBB\xBF"
            "Kundennummer;Name\r\n"
            "-7;\"Weiß; \"\"die Ältere\"\"\"\r\n"
            ";\r\n");
}
