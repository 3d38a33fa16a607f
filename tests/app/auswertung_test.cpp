// Konten und Liegezeiten an einem Stichtag, Byte für Byte: auf dem kleinen
// Laden (Grenzen am Stichtag selbst) und auf einem Laden, der die Folge der
// Liegezeiten zeigt (Gleichstände, unbekannte Liegezeit, --ab als Grenze).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "support/saetze.h"
#include "support/umgebung.h"

using befehlstest::Abbild;
using befehlstest::Aufrufen;
using befehlstest::kBom;

namespace {

// The headers are compared byte for byte, CRLF included, so a column added or moved in the export
// has to change here and in the expected rows together.
const std::string kKontenKopf =
    "Kundennummer;Name;Vorname;im Laden;Wert im Laden;offen;offener Betrag;letzter Verkauf;letzte Auszahlung;"
    "ältester Eingang\r\n";
const std::string kLiegezeitKopf = "Kundennummer;Name;Nr;Bezeichnung;wo;eDatum;Tage;ePreis;vPreis\r\n";

// Stichtag 15.3.2026. Kunde 20 steht in "Kunden.dat" vor Kunde 5.
void LiegeladenSchreiben(const TempOrdner& o) {
  // The order 20 before 5 is deliberate: konten keeps the order of this file, while liegezeit
  // sorts by customer number when ages are equal. The record with number 0 ends the list.
  o.Schreiben("Kunden.dat", KundenBytes({KundeMit(20, "Ida", "Alt"), KundeMit(5, "Udo", "Neu"), KundeMit(0)}));
  // Hut and Schal differ only in the sale day: sold on 15.3. counts as sold on that key date, sold
  // on 16.3. still lies in the shop. Tasche arrives a day too late to count. Bank (30.2.) and
  // Kiste (no date) have no computable age, and "K;1" contains the separator, so its field must
  // come out quoted.
  o.Schreiben("20.dat", ArtikelBytes({
                            ArtikelMit(3, "Korb", 1, 2, D(15, 1, 2026)),
                            ArtikelMit(1, "Stuhl", 1, 2, D(14, 2, 2026), {}, {}, "K;1"),
                            ArtikelMit(2, "Bank", 1, 2, D(30, 2, 2026)),
                            ArtikelMit(4, "Kiste", 1, 2),
                            ArtikelMit(5, "Tasche", 1, 2, D(16, 3, 2026)),
                            ArtikelMit(6, "Hut", 1, 2, D(1, 1, 2026), D(15, 3, 2026)),
                            ArtikelMit(7, "Schal", 1, 2, D(1, 1, 2026), D(16, 3, 2026)),
                        }));
  // Tisch and Lampe share their arrival day with Korb of customer 20, and Nr 9 is stored before Nr
  // 2, so neither file order nor age alone yields the expected sequence.
  o.Schreiben("5.dat", ArtikelBytes({
                           ArtikelMit(9, "Lampe", 3, 4.5, D(15, 1, 2026)),
                           ArtikelMit(2, "Tisch", 1, 2, D(15, 1, 2026)),
                           ArtikelMit(1, "Uhr", 1, 2, D(5, 13, 2025)),
                           ArtikelMit(3, "Bild", 1, 2, D(15, 3, 2026)),
                       }));
}

// Rows in the order expected on 15.3.2026: longest time first, then customer number, then Nr, with
// unknown ages last. Schal has 30 days left in January, 28 in February and 15 in March, so 73. The
// three rows at 59 days follow as 5/2, 5/9, 20/3.
const std::string kLiegend[] = {
    "20;Alt;7;Schal;;01.01.2026;73;1,00;2,00\r\n",   "5;Neu;2;Tisch;;15.01.2026;59;1,00;2,00\r\n",
    "5;Neu;9;Lampe;;15.01.2026;59;3,00;4,50\r\n",    "20;Alt;3;Korb;;15.01.2026;59;1,00;2,00\r\n",
    "20;Alt;1;Stuhl;\"K;1\";14.02.2026;29;1,00;2,00\r\n", "5;Neu;3;Bild;;15.03.2026;0;1,00;2,00\r\n",
    "5;Neu;1;Uhr;;05.13.2025;;1,00;2,00\r\n",      "20;Alt;2;Bank;;30.02.2026;;1,00;2,00\r\n",
    "20;Alt;4;Kiste;;;;1,00;2,00\r\n",
};

// Joins rows of kLiegend by index (0 to 8, unchecked) in the order given, so the list fixes the
// sequence as well as the selection.
std::string Zeilen(std::initializer_list<int> welche) {
  std::string s;
  for (int i : welche) s += kLiegend[i];
  return s;
}

}  // namespace

TEST(Auswertung, KontenAmStichtag) {
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    // Chooses the stock: true for the small shop from befehle_hilfe.h, false for the one written
    // above.
    bool kleinerLaden;
    std::string zeilen;
  } faelle[] = {
      // Am 7.3. ist die Stehlampe verkauft, doch erst am 9.3. ausgezahlt;
      // die Vase hat einen Verkaufstag 0 und liegt noch; Kunde 3 hat keine
      // Artikeldatei.
      {"7.3.", {"7.3.2026"}, true,
       "7;Müller;Jürgen;1;1234,50;2;12,38;07.03.2026;;01.03.2026\r\n"
       "12;\"Weiß; \"\"die Ältere\"\"\";Anna Lena;1;7,00;1;10,00;07.03.2026;;03.02.2026\r\n"
       "3;Groß;Hans;0;0,00;0;0,00;;;\r\n"},
      {"9.3. nach der Auszahlung", {"9.3.2026"}, true,
       "7;Müller;Jürgen;1;1234,50;1;-0,13;07.03.2026;09.03.2026;01.03.2026\r\n"
       "12;\"Weiß; \"\"die Ältere\"\"\";Anna Lena;1;7,00;1;10,00;07.03.2026;;03.02.2026\r\n"
       "3;Groß;Hans;0;0,00;0;0,00;;;\r\n"},
      {"vor allem", {"1.1.2026"}, true,
       "7;Müller;Jürgen;0;0,00;0;0,00;;;\r\n"
       "12;\"Weiß; \"\"die Ältere\"\"\";Anna Lena;0;0,00;0;0,00;;;\r\n"
       "3;Groß;Hans;0;0,00;0;0,00;;;\r\n"},
      // Ohne eDatum liegt ein Artikel, zählt aber nicht als Eingang; der
      // 13. Monat 2025 liegt vor dem Januar 2026.
      {"ältester Eingang", {"15.3.2026"}, false,
       "20;Alt;Ida;5;10,00;1;1,00;15.03.2026;;01.01.2026\r\n"
       "5;Neu;Udo;4;10,50;0;0,00;;;05.13.2025\r\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner daten;
    if (f.kleinerLaden) befehlstest::LadenSchreiben(daten);
    else LiegeladenSchreiben(daten);
    // Taken before the command runs, so the comparison at the end shows that the export neither
    // changes a file nor leaves one behind.
    const auto vorher = Abbild(daten.Pfad());
    std::vector<std::string> argumente = {"export", "konten"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    const befehlstest::Lauf l = Aufrufen(argumente, daten.Pfad());
    EXPECT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(l.err, "");
    EXPECT_EQ(l.aus, kBom + kKontenKopf + f.zeilen);
    EXPECT_EQ(Abbild(daten.Pfad()), vorher);
  }
}

// Rows of unknown age pass whatever limit --ab sets. "060" must be read as decimal 60: read as
// octal it would be 48 and let the 59-day rows through. The oversized number must act as a limit
// above the known ages, not as an error. On 1.1.2025 only Kiste remains, because it has no arrival
// date that could lie later.
TEST(Auswertung, LiegezeitFolgeUndGrenze) {
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    std::string zeilen;
  } faelle[] = {
      {"alle im Laden", {"15.3.2026"}, Zeilen({0, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"--ab 0", {"--ab", "0", "15.3.2026"}, Zeilen({0, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"--ab 59: der Tag selbst zählt", {"15.3.2026", "--ab", "59"}, Zeilen({0, 1, 2, 3, 6, 7, 8})},
      {"--ab 60", {"15.3.2026", "--ab", "060"}, Zeilen({0, 6, 7, 8})},
      {"--ab übergroß", {"15.3.2026", "--ab", "99999999999999999999999"}, Zeilen({6, 7, 8})},
      {"vor allen Eingängen", {"1.1.2025"}, Zeilen({8})},
  };
  // One folder serves all cases, since the export only reads it; a case that wrote to it would
  // distort those after it.
  TempOrdner daten;
  LiegeladenSchreiben(daten);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> argumente = {"export", "liegezeit"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    const befehlstest::Lauf l = Aufrufen(argumente, daten.Pfad());
    EXPECT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(l.err, "");
    EXPECT_EQ(l.aus, kBom + kLiegezeitKopf + f.zeilen);
  }
}

// Ohne Stichtag gilt das Datum der Uhr (hier mittags, in jeder Zeitzone
// derselbe Tag); -o schreibt dasselbe in die Datei, nie auf eine Datei des
// Datenordners.
TEST(Auswertung, HeuteUndNachDatei) {
  TempOrdner daten, ziel;
  befehlstest::LadenSchreiben(daten);
  // Divided by 86400 this gives 20521.5 days since the epoch; the half day is noon UTC.
  const std::time_t neunterMaerzMittags = 1773057600;
  for (const char* art : {"konten", "liegezeit"}) {
    SCOPED_TRACE(art);
    const befehlstest::Lauf heute = Aufrufen({"export", art}, daten.Pfad(), neunterMaerzMittags);
    // Runs with the default clock, which stands on another day, so equal output means that the
    // date came from the clock in one run and from the argument in the other.
    const befehlstest::Lauf neunter = Aufrufen({"export", art, "9.3.2026"}, daten.Pfad());
    // The clock says 9.3. but the argument 7.3.; output different from today's shows that the
    // argument wins.
    const befehlstest::Lauf siebter = Aufrufen({"export", art, "7.3.2026"}, daten.Pfad(), neunterMaerzMittags);
    EXPECT_EQ(heute.status, 0) << heute.err;
    EXPECT_EQ(heute.aus, neunter.aus);
    EXPECT_NE(heute.aus, siebter.aus);

    const std::string pfad = ziel.Name(std::string(art) + ".csv");
    const befehlstest::Lauf datei = Aufrufen({"export", art, "-o", pfad, "9.3.2026"}, daten.Pfad());
    EXPECT_EQ(datei.status, 0) << datei.err;
    // With -o the rows go only to the file; standard output must stay empty.
    EXPECT_EQ(datei.aus, "");
    EXPECT_EQ(ziel.Lesen(std::string(art) + ".csv"), neunter.aus);

    const auto vorher = Abbild(daten.Pfad());
    // The folder holds "7.dat", so the refusal has to ignore upper and lower case in the name.
    const befehlstest::Lauf schutz = Aufrufen({"export", art, "-o", daten.Name("7.DAT")}, daten.Pfad());
    EXPECT_EQ(schutz.status, 5);
    EXPECT_EQ(schutz.err, "bestand: " + daten.Name("7.DAT") +
                              " ist eine Datei des Datenordners und wird nicht überschrieben (Fehler 5).\n");
    // Also rules out that a new "7.DAT" was created beside "7.dat" before the command gave up.
    EXPECT_EQ(Abbild(daten.Pfad()), vorher);
  }
}
