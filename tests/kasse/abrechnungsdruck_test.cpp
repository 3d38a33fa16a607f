// Der Text der Abrechnung in "rechen.dat", sein Ausdruck und die Fehler
// von Arbeitsdatei und Drucker.
#include "kasse/abrechnungsdruck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kasse/abrechnung_hilfe.h"
#include "support/abbruch_erwarten.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"

using abrechnungstest::GestoerteUmgebung;

namespace {

// Rahmenzeile aus rohen CP437-Bytes, ohne den Umwandler des Programms.
std::string Rahmen(char links, char mitte, char rechts) {
  // Each column contributes its fill plus one junction character, so a line is 1 +
  // (5+5+22+13+13+13) + 6 = 78 bytes long. The widths must match the headings in kKopf, for
  // example 22 for the right-aligned "Artikel".
  const char waagrecht = '\xCD';  // ═
  std::string z(1, links);
  for (int breite : {5, 5, 22, 13, 13, 13}) {
    z.append(static_cast<std::size_t>(breite), waagrecht);
    z += mitte;
  }
  // The loop also puts a junction after the last column. It is overwritten, not followed by the
  // corner, otherwise the line would be 79 bytes long.
  z.back() = rechts;
  return z;
}

const std::string kOben = Rahmen('\xC9', '\xCB', '\xBB');   // ╔ ╦ ╗
const std::string kMitte = Rahmen('\xCC', '\xCE', '\xB9');  // ╠ ╬ ╣
const std::string kUnten = Rahmen('\xC8', '\xCA', '\xBC');  // ╚ ╩ ╝
// The literals are split after each \xBA because a hex escape takes in every hex digit that
// follows: "\xBAA.Nr." or "\xBAEinkaufspreis" would swallow the A or the E.
const std::string kKopf =
    "\xBA" "Kunde" "\xBA" "A.Nr." "\xBA" "               Artikel" "\xBA" "Einkaufspreis" "\xBA"
    "Verkaufspreis" "\xBA" "Verkaufsdatum" "\xBA";

// Die Zeilen der Arbeitsdatei, getrennt an CR LF (ein einzelnes CR oder LF
// bliebe in der Zeile stehen).
std::vector<std::string> CrLfZeilen(const std::string& bytes) { return TextZeilen(bytes, "\r\n"); }

}  // namespace

// Pins the whole file byte by byte: blank line, title, top border, headings, middle border, bottom
// border, three totals and a closing blank line make ten. The other tests rely on these positions.
TEST(AbrechnungDruck, OhneVerkaeufeGenauZehnZeilenInCp437MitCrLf) {
  Umgebung u;
  // Checks the helper itself first, so that a wrong border in the test is not mistaken for a wrong
  // file.
  ASSERT_EQ(kOben.size(), 78u);
  ASSERT_TRUE(AbrechnungKopf(u.p, D(1, 7, 2026), D(31, 12, 2026)));
  ASSERT_TRUE(AbrechnungFuss(u.p, {}));
  const std::string erwartet = std::string("\r\n") +
                               "Abrechnung vom 1.7.2026 bis zum 31.12.2026\r\n" +
                               kOben + "\r\n" + kKopf + "\r\n" + kMitte + "\r\n" + kUnten + "\r\n" +
                               "Gesamteinnahmen: 0.00\r\n"
                               "Gesamtausgaben:  0.00\r\n"
                               "Gesamtgewinn:    0.00\r\n"
                               "\r\n";
  EXPECT_EQ(u.ordner.Lesen("rechen.dat"), erwartet);

  ASSERT_TRUE(AbrechnungDrucken(u.p));
  ASSERT_EQ(u.drucker.auftraege.size(), 1u);
  const std::vector<std::string> gedruckt = u.drucker.auftraege[0];
  // The printed job must hold the same ten lines without their CR LF, including the empty first
  // and last one.
  EXPECT_EQ(gedruckt, CrLfZeilen(erwartet));
  // A successful print uses up the working file; a new one starts with AbrechnungKopf.
  EXPECT_FALSE(u.ordner.Existiert("rechen.dat"));
  EXPECT_EQ(u.tastatur.gewartetMs, 1000);
}

TEST(AbrechnungDruck, EineAlteArbeitsdateiWirdErsetzt) {
  Umgebung u;
  // The old content is far longer than the new. If it were overwritten in place without being cut
  // off, the leftover x characters would form an eleventh line; if it were appended to, the title
  // would not be at index 1.
  u.ordner.Schreiben("rechen.dat", std::string(5000, 'x') + "\r\n");
  ASSERT_TRUE(AbrechnungKopf(u.p, D(1, 1, 2026), D(2, 1, 2026)));
  ASSERT_TRUE(AbrechnungFuss(u.p, {}));
  const std::vector<std::string> zeilen = CrLfZeilen(u.ordner.Lesen("rechen.dat"));
  ASSERT_EQ(zeilen.size(), 10u);
  EXPECT_EQ(zeilen[1], "Abrechnung vom 1.1.2026 bis zum 2.1.2026");
}

TEST(AbrechnungDruck, Artikelzeilen) {
  Artikel steuer = ArtikelMit(3, "", 1, 2, {}, D(9, 10, 2026));
  // The description is set from raw bytes so that CR, LF and 0x01 reach the row unconverted. Each
  // must become one space, which keeps the column at 22 characters.
  steuer.SetzeBezeichnung(Cp437Text::AusBytes("a\rb\nc\x01"));
  // The expected rows are UTF-8 and are compared after converting the file's CP437 bytes. Amounts
  // are rounded to two decimals (1234.567 gives 1234.57), day and month are padded to two places
  // and the year to four. The amount 12345678901.50 needs 14 places in a column of 13, so that row
  // grows by one character and nothing is cut off.
  struct Fall {
    const char* name;
    int kunde;
    Artikel artikel;
    const char* zeile;
  } faelle[] = {
      {"Kunde 7, Artikel 12, verkauft am 3. Juli", 7, ArtikelMit(12, "Lampe", 12.5, 20, {}, D(3, 7, 2026)),
       "║    7║   12║                 Lampe║        12.50║        20.00║    3. 7.2026║"},
      {"22 Zeichen füllen die Spalte", 1234,
       ArtikelMit(999, "Kaffeemühle mit Deckel", 0.5, 1234.567, {}, D(31, 12, 1999)),
       "║ 1234║  999║Kaffeemühle mit Deckel║         0.50║      1234.57║   31.12.1999║"},
      {"leere Bezeichnung", 2, ArtikelMit(1, "", 0, 99999.99, {}, D(1, 1, 98)),
       "║    2║    1║                      ║         0.00║     99999.99║    1. 1.  98║"},
      {"Steuercodes werden Leerzeichen", 5, steuer,
       "║    5║    3║                a b c ║         1.00║         2.00║    9.10.2026║"},
      {"zu breiter Betrag schiebt die Zeile", 6, ArtikelMit(4, "Haus", 12345678901.5, 1, {}, D(2, 2, 2026)),
       "║    6║    4║                  Haus║12345678901.50║         1.00║    2. 2.2026║"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    ASSERT_TRUE(AbrechnungKopf(u.p, D(1, 1, 2026), D(31, 12, 2026)));
    ASSERT_TRUE(AbrechnungZeile(u.p, static_cast<std::int16_t>(f.kunde), f.artikel));
    ASSERT_TRUE(AbrechnungFuss(u.p, {}));
    const std::vector<std::string> zeilen = CrLfZeilen(u.ordner.Lesen("rechen.dat"));
    // Ten fixed lines plus one article row. The row takes index 5, where the bottom border stands
    // in an empty statement, and pushes the border to index 6.
    ASSERT_EQ(zeilen.size(), 11u);
    EXPECT_EQ(Cp437NachUtf8(Cp437Text::AusBytes(zeilen[5])), f.zeile);
    EXPECT_EQ(zeilen[6], kUnten);
  }
}

TEST(AbrechnungDruck, Summen) {
  struct Fall {
    const char* name;
    long double einnahmen, ausgaben;
    const char *e, *a, *g;
  } faelle[] = {
      {"Gewinn", 30.5L, 10.25L, "30.50", "10.25", "20.25"},
      {"Verlust", 10, 25.5L, "10.00", "25.50", "-15.50"},
      {"große Summen", 1234567.891L, 0.004L, "1234567.89", "0.00", "1234567.89"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    ASSERT_TRUE(AbrechnungKopf(u.p, D(1, 1, 2026), D(31, 12, 2026)));
    // Only income and expenses are passed in; the profit is worked out by the footer, for example
    // 10 - 25.5 = -15.50.
    ASSERT_TRUE(AbrechnungFuss(u.p, {0, f.einnahmen, f.ausgaben}));
    const std::vector<std::string> zeilen = CrLfZeilen(u.ordner.Lesen("rechen.dat"));
    ASSERT_EQ(zeilen.size(), 10u);
    EXPECT_EQ(zeilen[6], std::string("Gesamteinnahmen: ") + f.e);
    EXPECT_EQ(zeilen[7], std::string("Gesamtausgaben:  ") + f.a);
    EXPECT_EQ(zeilen[8], std::string("Gesamtgewinn:    ") + f.g);
    EXPECT_EQ(zeilen[9], "");
  }
}

// Drucker und Lesen der Arbeitsdatei scheitern einige Male: mit wenigen
// Fehlern wird der Auftrag doch gedruckt, mit beliebig vielen endet der
// Druck nach einer begrenzten Zahl von Versuchen. Die Datei ist danach
// immer gelöscht.
TEST(AbrechnungDruck, WiederholungenSindBegrenzt) {
  struct Fall {
    const char* name;
    // A zero in one of these three fields switches that disturbance off, so each case tests a
    // single kind of failure.
    int abgelehnteAuftraege;
    int zeilenfehlerAb;
    int lesefehler;
    bool gedruckt;
  } faelle[] = {
      {"ein Auftrag abgelehnt", 1, 0, 0, true},
      {"zwei Aufträge abgelehnt", 2, 0, 0, true},
      {"jeder Auftrag abgelehnt", 1000, 0, 0, false},
      {"jede Zeile ab der dritten abgelehnt", 0, 3, 0, false},
      {"einmal nicht lesbar", 0, 0, 1, true},
      {"nie lesbar", 0, 0, 1000, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    GestoerteUmgebung g;
    g.u.drucker.fehlendeAbgaben = f.abgelehnteAuftraege;
    g.u.drucker.fehlerAbSchreiben = f.zeilenfehlerAb;
    if (f.lesefehler > 0) g.stoer.Regel({Dateiaufruf::kLesen, kLesefehler, "rechen.dat", 1, f.lesefehler});
    ASSERT_TRUE(AbrechnungKopf(g.p, D(1, 1, 2026), D(31, 12, 2026)));
    ASSERT_TRUE(AbrechnungFuss(g.p, {0, 1, 2}));
    EXPECT_EQ(AbrechnungDrucken(g.p), f.gedruckt);
    // A job that is refused or breaks off at a line must not count as printed, and a retry that
    // succeeds must not leave a second job behind.
    ASSERT_EQ(g.u.drucker.auftraege.size(), f.gedruckt ? 1u : 0u);
    if (f.gedruckt) {
      EXPECT_EQ(g.u.drucker.auftraege[0].size(), 10u);
    }
    if (f.abgelehnteAuftraege == 1000) {
      // The printer counts fehlendeAbgaben down with each refused job, so the difference from 1000
      // is the number of attempts.
      const int versuche = 1000 - g.u.drucker.fehlendeAbgaben;
      // The bounds demand at least one retry and an end after five attempts at most, but leave the
      // exact number open.
      EXPECT_GT(versuche, 1);
      EXPECT_LE(versuche, 5);
    }
    if (f.lesefehler == 1000) {
      // Attempts are counted by how often the file is opened for reading, since every read of it
      // fails in this case.
      const int gelesen = g.stoer.Aufrufe(Dateiaufruf::kOeffnenLesen, "rechen.dat");
      EXPECT_GT(gelesen, 1);
      EXPECT_LE(gelesen, 5);
    }
    EXPECT_FALSE(g.u.ordner.Existiert("rechen.dat"));
  }
}

TEST(AbrechnungDruck, EinMisslungenesSchreibenWirdWiederholt) {
  const Artikel a = ArtikelMit(1, "Lampe", 1, 2, {}, D(1, 1, 2026));
  {
    SCOPED_TRACE("einmal gescheitert: die Zeile steht genau einmal in der Datei");
    GestoerteUmgebung g;
    ASSERT_TRUE(AbrechnungKopf(g.p, D(1, 1, 2026), D(31, 12, 2026)));
    // Set only after the header has been written, so that the failure hits the article row.
    g.AnfuegenScheitert(1, 1);
    ASSERT_TRUE(AbrechnungZeile(g.p, 1, a));
    ASSERT_TRUE(AbrechnungFuss(g.p, {0, 2, 1}));
    const std::vector<std::string> zeilen = CrLfZeilen(g.u.ordner.Lesen("rechen.dat"));
    // A row written twice by the retry would give twelve lines.
    ASSERT_EQ(zeilen.size(), 11u);
    EXPECT_EQ(Cp437NachUtf8(Cp437Text::AusBytes(zeilen[5])),
              "║    1║    1║                 Lampe║         1.00║         2.00║    1. 1.2026║");
  }
  {
    SCOPED_TRACE("immer gescheitert: nach wenigen Versuchen nicht geschrieben");
    GestoerteUmgebung g;
    ASSERT_TRUE(AbrechnungKopf(g.p, D(1, 1, 2026), D(31, 12, 2026)));
    // Earlier appends are subtracted below, so that only the attempts for this one row count.
    const int vorher = g.Anfuegungen();
    g.AnfuegenScheitert(1);
    EXPECT_FALSE(AbrechnungZeile(g.p, 1, a));
    EXPECT_GT(g.Anfuegungen() - vorher, 1);
    EXPECT_LE(g.Anfuegungen() - vorher, 5);
    // After a failed row the statement is abandoned without printing, so the working file has to
    // be removed by this call.
    AbrechnungVerwerfen(g.p);
    EXPECT_FALSE(g.u.ordner.Existiert("rechen.dat"));
  }
}

TEST(AbrechnungDruck, AnlegenOderLoeschenUnmoeglichEndetImAbbruch) {
  {
    // A directory with the file's name makes creating the file impossible. This needs a real
    // folder, because std::filesystem creates the directory on disk.
    Umgebung u{Aufbau().EchterOrdner()};  // ein Ordner im Datenordner
    std::filesystem::create_directory(u.ordner.Pfad() / "rechen.dat");
    ErwarteAbbruch(kZugriffVerweigert, "AbrechnungKopf rechen.dat",
                   [&] { AbrechnungKopf(u.p, D(1, 1, 2026), D(31, 12, 2026)); });
  }
  {
    GestoerteUmgebung g;
    // Header and footer still succeed; the failure shows up only when AbrechnungDrucken removes
    // the file. Unlike a refused print job, which returns false, it ends in an abort.
    g.stoer.Regel({Dateiaufruf::kLoeschen, kZugriffVerweigert, "rechen.dat", 1, 0});
    ASSERT_TRUE(AbrechnungKopf(g.p, D(1, 1, 2026), D(31, 12, 2026)));
    ASSERT_TRUE(AbrechnungFuss(g.p, {}));
    ErwarteAbbruch(kZugriffVerweigert, "AbrechnungDrucken rechen.dat", [&] { AbrechnungDrucken(g.p); });
  }
}
