// Die Abrechnung als Bildschirm: Zeitraum, ungültiger Zeitraum, Drucker-
// frage, Reihenfolge der Zeilen, Umgang mit dem Bestand, Fehlschläge.
#include "kasse/abrechnung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kasse/abrechnung_hilfe.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"

using abrechnungstest::GestoerteUmgebung;
using abrechnungstest::Tabellennummern;
using abrechnungstest::Zeilennummern;

namespace {

using Nummern = std::vector<std::pair<int, int>>;

// Zeitraum, Enter an der Druckerfrage.
void Abrechnen(Umgebung& u, std::string_view von, std::string_view bis) {
  // All keys are queued before the screen runs: both dates with an Enter each, and a third Enter
  // that answers the printer question. A script that ends too early would surface as SkriptLeer.
  u.tastatur.Text(von).Enter().Text(bis).Enter().Enter();
  Abrechnung(u.p);
  // A key left over would mean the screen returned earlier than the script assumes, so the checks
  // that follow would look at a different run than intended.
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

// Entries are compared as whole strings, so counting "Lesen 30.dat" counts the recorded reads of
// exactly that file.
long Anzahl(const std::vector<std::string>& protokoll, const std::string& eintrag) {
  return std::count(protokoll.begin(), protokoll.end(), eintrag);
}

// Drei Kunden in der Dateireihenfolge 30, 10, 20: der erste verkaufte am
// 5., der zweite am 2., der dritte am 5. Juli; nur geschrieben …
void DreiKundenSchreiben(Umgebung& u) {
  // Number and place differ on purpose: place 1 holds customer 30, place 2 customer 10, place 3
  // customer 20. A mix-up of the two, or sorting by number, therefore shows up in the expected
  // rows.
  u.Kunden({KundeMit(30), KundeMit(10), KundeMit(20)});
  // The article numbers are out of order too (4, 9, 2, 5, 7), so the expected rows 4, 2, 7 can
  // only come from file order. Article 9 has no sale date and never appears. Article 5 counts only
  // when the period reaches 11 July, and article 7 counts although it is already paid out.
  u.Artikel(30, {
                    ArtikelMit(4, "Vase", 5, 12, {}, D(5, 7, 2026)),
                    ArtikelMit(9, "unverkauft", 1, 2),
                    ArtikelMit(2, "Tisch", 20, 45.5, {}, D(5, 7, 2026)),
                    ArtikelMit(5, "nach Bis", 1, 1, {}, D(11, 7, 2026)),
                    ArtikelMit(7, "ausgezahlt", 3, 4, {}, D(5, 7, 2026), D(6, 7, 2026)),
                });
  u.Artikel(10, {
                    ArtikelMit(1, "Stuhl", 2.5, 6, {}, D(2, 7, 2026)),
                    ArtikelMit(3, "vor Von", 1, 1, {}, D(30, 6, 2026)),
                });
  // Sold below cost, 10 against 8, so this row lowers the profit by 2.
  u.Artikel(20, {ArtikelMit(1, "Uhr", 10, 8, {}, D(5, 7, 2026))});
}

// … oder geladen, der auf platz gewählt.
void DreiKunden(Umgebung& u, int platz = 0) {
  // Writing and loading are separate steps because GestoerteUmgebung does its own loading over the
  // fault-injecting file system.
  DreiKundenSchreiben(u);
  u.Laden(platz);
}

// Die Frage nach dem Zeitraum: zwei Eingabekästen (braun, Schatten rechts
// und darunter).
const char* const kZeitraum = R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
********************************* Abrechnung **********************************



 von:            ▀
        ▀▀▀▀▀▀▀▀▀▀
 bis:            ▀
        ▀▀▀▀▀▀▀▀▀▀















************************ Kunde: kein Kunde ausgewählt! ************************
)";
// Blank cells stand for the blue background, 6 for the brown field, 0 for black. The shadow below
// a field is missing here because it is drawn in the foreground colour only.
const char* const kZeitraumGrund = R"(





       66666666660

       66666666660

















)";

}  // namespace

TEST(Abrechnung, ZeitraumBildschirm) {
  Umgebung u;
  // With no key scripted, the first request for input throws SkriptLeer. That freezes the console
  // at the date prompt, so the picture can be examined.
  EXPECT_THROW(Abrechnung(u.p), SkriptLeer);
  EXPECT_EQ(Bildtext(u.konsole), kZeitraum);
  EXPECT_EQ(Hintergrundkarte(u.konsole), kZeitraumGrund);
  // The shadow to the right is a ▀ with blue foreground (1) on black, which darkens only its lower
  // half. The one below is a ▀ with black foreground (0) on blue, which darkens only the upper
  // half.
  EXPECT_EQ(Vordergrundkarte(u.konsole, 1, 9), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF



 FFFF            1
        0000000000
 FFFF            1
        0000000000
)");
  // Column 8 in row 6 is the first cell of the "von" field.
  EXPECT_EQ(u.konsole.CursorSpalte(), 8);
  EXPECT_EQ(u.konsole.CursorZeile(), 6);
}

TEST(Abrechnung, UngueltigesDatumWirdOhneMeldungNeuGefragt) {
  Umgebung u;
  // Had day 32 been accepted, the run would have stopped in the "bis" field in row 8 with the date
  // still visible. The unchanged picture and the cursor in row 6 rule that out.
  u.tastatur.Text("32.7.2026").Enter();
  EXPECT_THROW(Abrechnung(u.p), SkriptLeer);
  // Dasselbe Feld, wieder leer, und keine Meldung: das Bild wie zu Anfang.
  EXPECT_EQ(Bildtext(u.konsole), kZeitraum);
  EXPECT_EQ(Hintergrundkarte(u.konsole), kZeitraumGrund);
  EXPECT_EQ(u.konsole.CursorSpalte(), 8);
  EXPECT_EQ(u.konsole.CursorZeile(), 6);

  // A fresh environment shows that the prompt stays usable after a refusal: month 13 is dropped,
  // and the next date typed becomes the start of the period. An empty stock still produces a print
  // job.
  Umgebung v;
  v.tastatur.Text("1.13.2026").Enter();
  Abrechnen(v, "3.7.2026", "4.7.2026");
  ASSERT_EQ(v.drucker.auftraege.size(), 1u);
  EXPECT_EQ(v.drucker.auftraege[0][1], "Abrechnung vom 3.7.2026 bis zum 4.7.2026");
}

TEST(Abrechnung, ReihenfolgeSummenUndDurchlaeufeJeZeitraum) {
  struct Fall {
    const char* name;
    const char* von;
    const char* bis;
    Nummern zeilen;
    const char* einnahmen;
    const char* ausgaben;
    const char* gewinn;
    long durchlaeufe;  // so oft wird jede Artikeldatei gelesen
  } faelle[] = {
      // Durchläufe für den 1., den 2. und den 5.; der 11. liegt nach Bis.
      {"nach Verkaufstag, dann Kunde, dann Datei", "1.7.2026", "10.7.2026",
       {{10, 1}, {30, 4}, {30, 2}, {30, 7}, {20, 1}}, "75.50", "40.50", "35.00", 3},
      {"ein Tag als Zeitraum", "5.7.2026", "5.7.2026", {{30, 4}, {30, 2}, {30, 7}, {20, 1}}, "69.50",
       "38.00", "31.50", 1},
  };
  // Passes follow the days with sales, not the calendar. For 1 to 10 July the first pass covers
  // the start day although nothing was sold then, the next ones jump to the 2nd and the 5th, and
  // the 3rd and 4th cost no pass.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    DreiKunden(u);
    Abrechnen(u, f.von, f.bis);
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const std::vector<std::string>& z = u.drucker.auftraege[0];
    EXPECT_EQ(Zeilennummern(z), f.zeilen);
    // The totals are found by counting from the end, since the number of article rows varies. For
    // the long period the takings are 6 + 12 + 45.50 + 4 + 8 = 75.50 and the costs 2.50 + 5 + 20 +
    // 3 + 10 = 40.50, leaving 35.00.
    EXPECT_EQ(z[z.size() - 4], std::string("Gesamteinnahmen: ") + f.einnahmen);
    EXPECT_EQ(z[z.size() - 3], std::string("Gesamtausgaben:  ") + f.ausgaben);
    EXPECT_EQ(z[z.size() - 2], std::string("Gesamtgewinn:    ") + f.gewinn);
    // No customer is selected, so restoring the table afterwards adds no article read and the
    // count equals the number of passes.
    EXPECT_EQ(Anzahl(u.protokoll, "Lesen 30.dat"), f.durchlaeufe);
    EXPECT_EQ(Anzahl(u.protokoll, "Lesen 20.dat"), f.durchlaeufe);
  }
}

TEST(Abrechnung, BisVorVonGibtDieAuswahl) {
  struct Fall {
    const char* name;
    bool neuerVersuch;
  } faelle[] = {{"zum Hauptmenü", false}, {"neuer Versuch", true}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    DreiKunden(u);
    const auto vorher = u.ordner.Abbild();
    u.tastatur.Text("6.7.2026").Enter().Text("5.7.2026").Enter();
    // The choice starts on "neuer Versuch", so one step to the right reaches "zum Hauptmenü".
    // Without it, the next Enter confirms a new attempt.
    if (!f.neuerVersuch) u.tastatur.Rechts();
    u.tastatur.Enter();
    // Both dates are asked again. Equal dates are valid and mean a single day; only an end before
    // the start is refused.
    if (f.neuerVersuch) u.tastatur.Text("5.7.2026").Enter().Text("5.7.2026").Enter().Enter();
    Abrechnung(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    if (f.neuerVersuch) {
      ASSERT_EQ(u.drucker.auftraege.size(), 1u);
      EXPECT_EQ(u.drucker.auftraege[0][1], "Abrechnung vom 5.7.2026 bis zum 5.7.2026");
    } else {
      EXPECT_TRUE(u.drucker.auftraege.empty());
      // Nothing was read or written after loading, so the period is checked before any file is
      // touched.
      EXPECT_TRUE(u.protokoll.empty());
      EXPECT_EQ(u.ordner.Abbild(), vorher);
      // "zum Hauptmenü" gewählt (cyan); das ganze Bild zeigt der Test
      // DieAuswahlBeginntMitNeuerVersuch.
      EXPECT_EQ(Bildtext(u.konsole, 12, 16), R"(
Der angegebene Zeitraum ist ungültig.
Wollen Sie einen neuen eingeben, oder zum Hauptmenü zurück?

         neuer Versuch▀      zum Hauptmenü▀
          ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀
)");
      EXPECT_EQ(Hintergrundkarte(u.konsole, 12, 16), R"(



         66666666666660      33333333333330

)");
    }
  }
}

TEST(Abrechnung, DieAuswahlBeginntMitNeuerVersuch) {
  Umgebung u;
  u.tastatur.Text("6.7.2026").Enter().Text("5.7.2026").Enter();
  // The same dates as in the test above but no key for the choice, so the run stops with the
  // initial selection on screen.
  EXPECT_THROW(Abrechnung(u.p), SkriptLeer);
  // Unter dem Zeitraum die Meldung und zwei Knöpfe mit Schatten,
  // "neuer Versuch" gewählt (cyan).
  EXPECT_EQ(Bildtext(u.konsole, 5, 17), R"(

 von:  6.7.2026  ▀
        ▀▀▀▀▀▀▀▀▀▀
 bis:  5.7.2026  ▀
        ▀▀▀▀▀▀▀▀▀▀


Der angegebene Zeitraum ist ungültig.
Wollen Sie einen neuen eingeben, oder zum Hauptmenü zurück?

         neuer Versuch▀      zum Hauptmenü▀
          ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀

)");
  EXPECT_EQ(Hintergrundkarte(u.konsole, 5, 17), R"(

       66666666660

       66666666660






         33333333333330      66666666666660


)");
  EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 17), R"(

 FFFF  FFFFFFFF  1
        0000000000
 FFFF  FFFFFFFF  1
        0000000000


FFF FFFFFFFFFF FFFFFFFF FFF FFFFFFFFF
FFFFFF FFF FFFFF FFFFF FFFFFFFFF FFFF FFF FFFFFFFFF FFFFFFF

         FFFFF FFFFFFF1      FFF FFFFFFFFF1
          0000000000000       0000000000000

)");
}

TEST(Abrechnung, DruckerfrageVerwirftVorausgetippteTastenUndEscBrichtAb) {
  Umgebung u;
  DreiKunden(u);
  const auto vorher = u.ordner.Abbild();
  // Any ordinary key would start the printing. If "xy" survived until the question, the run would
  // go on to print instead of throwing, so the exception itself proves that the keys were
  // discarded.
  u.tastatur.Text("1.7.2026").Enter().Text("31.7.2026").Enter().Voraus("xy");
  EXPECT_THROW(Abrechnung(u.p), SkriptLeer);
  // Ein neues Bild, nur Text auf Blau.
  EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
***************************** Abrechnung drucken ******************************







Schalten Sie nun ihren Drucker ein!
Wenn dieser bereit ist, drücken Sie eine Taste.
Oder drücken Sie Esc, wenn sie nun doch nicht drucken wollen.












************************ Kunde: kein Kunde ausgewählt! ************************
)");
  // One leading line break, as in the raw strings, plus one for each of the 25 rows, all without a
  // colour digit.
  EXPECT_EQ(Hintergrundkarte(u.konsole), std::string(26, '\n'));
  EXPECT_EQ(Vordergrundkarte(u.konsole, 10, 12), R"(
FFFFFFFF FFF FFF FFFFF FFFFFFF FFFF
FFFF FFFFFF FFFFFF FFFF FFFFFFF FFF FFFF FFFFFF
FFFF FFFFFFF FFF FFFF FFFF FFF FFF FFFF FFFFF FFFFFFF FFFFFFF
)");

  // The second run uses the same environment, so the checks below cover both runs: until the
  // question is answered, not even the working file is created.
  u.tastatur.Text("1.7.2026").Enter().Text("31.7.2026").Enter().Esc();
  Abrechnung(u.p);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_TRUE(u.drucker.auftraege.empty());
  EXPECT_TRUE(u.protokoll.empty());
  EXPECT_EQ(u.ordner.Abbild(), vorher);
}

TEST(Abrechnung, RechenbildschirmZaehltUndMeldetDenDruck) {
  struct Fall {
    const char* name;
    const char* von;
    const char* bis;
    const char* bild;  // Zeilen 10–14
    int cursorzeile;
  } faelle[] = {
      {"mit Zeilen", "1.7.2026", "10.7.2026", R"(
Die Abrechnung wird errechnet
Artikel sortiert: 5

Die Abrechnung wird gedruckt

)",
       14},
      {"ohne Zeilen", "1.8.2026", "10.8.2026", R"(
Die Abrechnung wird errechnet

Die Abrechnung wird gedruckt


)",
       13},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    DreiKunden(u);
    Abrechnen(u, f.von, f.bis);
    EXPECT_EQ(Bildtext(u.konsole, 10, 14), f.bild);
    // Without rows the counter line is missing, so the print message moves up from row 13 to row
    // 12 and the cursor from 14 to 13.
    EXPECT_EQ(u.konsole.CursorZeile(), f.cursorzeile);
    EXPECT_EQ(u.tastatur.gewartetMs, 1000);
    EXPECT_FALSE(u.ordner.Existiert("rechen.dat"));
  }
}

// Ladezähler beginnt bei 1 und zählt über die Durchläufe weiter: beim
// Laden, das ihn über 70 bringt, wird der ganze Bestand neu geladen.
TEST(Abrechnung, NeuLadenBeimSiebzigstenUndJedemEinundsiebzigsten) {
  struct Fall {
    const char* name;
    int kunden;
    bool zweiterTag;  // ein Verkauf am zweiten Tag gibt einen zweiten Durchlauf
    std::vector<std::pair<int, int>> neuLaden;  // (Durchlauf, Kunde)
  } faelle[] = {
      {"150 Kunden, ein Durchlauf", 150, false, {{1, 70}, {1, 141}}},
      {"50 Kunden, zwei Durchläufe", 50, true, {{2, 20}}},
  };
  // Starting at 1, the counter reaches 71 with the 70th load and triggers the reload. It then
  // needs 71 further loads, which gives 70 + 71 = 141. With 50 customers the 70th load is customer
  // 20 of the second pass.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    std::vector<Kunde> kunden;
    for (int n = 1; n <= f.kunden; ++n) kunden.push_back(KundeMit(n));
    u.Kunden(kunden);
    // The sale belongs to the last customer, so the first pass, for 1 July, runs through all files
    // before the second one for 2 July begins.
    if (f.zweiterTag) u.Artikel(f.kunden, {ArtikelMit(1, "x", 1, 1, {}, D(2, 7, 2026))});
    u.Laden();
    Abrechnen(u, "1.7.2026", "31.7.2026");

    // Die Arbeitsdatei zuerst, dann die Durchläufe, das Neuladen am Ende
    // und der Druck aus der Arbeitsdatei.
    std::vector<std::string> erwartet = {"Ersetzen rechen.dat"};
    const int durchlaeufe = f.zweiterTag ? 2 : 1;
    for (int d = 1; d <= durchlaeufe; ++d) {
      for (int k = 1; k <= f.kunden; ++k) {
        const bool neu = std::find(f.neuLaden.begin(), f.neuLaden.end(), std::make_pair(d, k)) !=
                         f.neuLaden.end();
        // The reload comes before the article file of the customer whose load triggered it, not
        // after.
        if (neu) erwartet.push_back("Lesen Kunden.dat");
        erwartet.push_back("Lesen " + std::to_string(k) + ".dat");
      }
    }
    erwartet.insert(erwartet.end(), {"Lesen Kunden.dat", "Lesen rechen.dat", "Loeschen rechen.dat"});
    // Comparing the whole log also catches additional, missing or reordered file accesses.
    EXPECT_EQ(u.protokoll, erwartet);
  }
}

TEST(Abrechnung, DanachHaeltDieTabelleDieArtikelDesGewaehltenKunden) {
  struct Fall {
    const char* name;
    int platz;
    std::vector<int> tabelle;
    std::vector<std::string> schluss;  // das Ende des Protokolls
  } faelle[] = {
      {"Kunde 10 gewählt",
       2,
       {1, 3},
       {"Lesen Kunden.dat", "Lesen 10.dat", "Lesen rechen.dat", "Loeschen rechen.dat"}},
      {"kein Kunde gewählt",
       0,
       {},
       {"Lesen 20.dat", "Lesen Kunden.dat", "Lesen rechen.dat", "Loeschen rechen.dat"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // Place 2 is customer 10. The expected table {1, 3} includes the article sold before the
    // period, so it is the customer's full file and not the selection. With place 0 the table must
    // end up empty, although 20.dat was the last one loaded.
    DreiKunden(u, f.platz);
    Abrechnen(u, "1.7.2026", "31.7.2026");
    EXPECT_EQ(Tabellennummern(u.bestand), f.tabelle);
    EXPECT_EQ(u.bestand.AktuellerKunde, f.platz);
    // Der letzte Durchlauf endet mit dem Neuladen und, wenn gewählt, den
    // Artikeln der Kundin; erst dann wird gedruckt.
    ASSERT_GE(u.protokoll.size(), f.schluss.size());
    // The size check above keeps this iterator from landing before the beginning of the log.
    const auto schluss = u.protokoll.end() - static_cast<long>(f.schluss.size());
    EXPECT_EQ(std::vector<std::string>(schluss, u.protokoll.end()), f.schluss);
  }
}

TEST(Abrechnung, DruckerLehntImmerAbMeldungUndNichtsVeraendert) {
  Umgebung u;
  DreiKunden(u, 3);
  const auto vorher = u.ordner.Abbild();
  // Enough refusals to outlast every attempt in both runs below, as the empty job list confirms.
  u.drucker.fehlendeAbgaben = 1000;
  u.tastatur.Text("1.7.2026").Enter().Text("31.7.2026").Enter().Enter();
  EXPECT_THROW(Abrechnung(u.p), SkriptLeer);
  // Six articles instead of five, because this period runs to 31 July and takes in the sale of the
  // 11th. The calculation is complete here; only the printing fails.
  EXPECT_EQ(Bildtext(u.konsole, 10, 18), R"(
Die Abrechnung wird errechnet
Artikel sortiert: 6

Die Abrechnung wird gedruckt


Die Abrechnung konnte nicht gedruckt werden.
Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.

)");
  // The additional 'x' acknowledges the failure message, which the first run left waiting for a
  // key.
  u.tastatur.Text("1.7.2026").Enter().Text("31.7.2026").Enter().Enter().Code('x');
  Abrechnung(u.p);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_TRUE(u.drucker.auftraege.empty());
  EXPECT_FALSE(u.ordner.Existiert("rechen.dat"));
  EXPECT_EQ(u.ordner.Abbild(), vorher);
  // Place 3 is customer 20, whose file holds just article 1. The selected customer's table is
  // restored even when printing fails.
  EXPECT_EQ(Tabellennummern(u.bestand), (std::vector<int>{1}));
}

// Eine Zeile, die sich nicht schreiben lässt, beendet die Durchläufe: nach
// erschöpften Wiederholungen, und ebenso, wenn ein halb geschriebener Teil
// sich nicht zurücknehmen lässt (dann wird nichts mehr angefügt).
TEST(Abrechnung, SchreibfehlerBeendetDieDurchlaeufe) {
  for (const bool zuruecknehmenScheitert : {false, true}) {
    SCOPED_TRACE(zuruecknehmenScheitert ? "Zurücknehmen misslungen" : "Wiederholungen erschöpft");
    // Each case gets its own environment, so neither the fault rules nor the call counts carry
    // over.
    GestoerteUmgebung g;
    DreiKundenSchreiben(g.u);
    g.Laden(3);
    const auto vorher = g.u.ordner.Abbild();
    // Fünf Kopfzeilen, dann die erste Zeile (Kunde 10 im zweiten Durchlauf);
    // die zweite (Kunde 30 im dritten) lässt sich nicht schreiben.
    if (zuruecknehmenScheitert) {
      // Write 7 is the second article row: five header lines, one successful row, then this one.
      // It fails only once, so a retry would succeed; the failing truncation is what has to
      // prevent it.
      g.AnfuegenScheitert(7, 1);
      g.stoer.Regel({Dateiaufruf::kKuerzen, kSchreibfehler, "rechen.dat"});
    } else {
      // Without a limit, every write from the seventh on fails, so the retries run out.
      g.AnfuegenScheitert(7);
    }
    g.u.tastatur.Text("1.7.2026").Enter().Text("31.7.2026").Enter().Enter().Code('x');
    Abrechnung(g.p);
    EXPECT_EQ(g.u.tastatur.Uebrig(), 0u);
    // Der Druck beginnt nicht: nach dem Zähler gleich die Meldung.
    EXPECT_EQ(Bildtext(g.u.konsole, 10, 18), R"(
Die Abrechnung wird errechnet
Artikel sortiert: 1




Die Abrechnung konnte nicht gedruckt werden.
Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.

)");
    EXPECT_TRUE(g.u.drucker.auftraege.empty());
    EXPECT_FALSE(g.u.ordner.Existiert("rechen.dat"));
    EXPECT_EQ(g.u.ordner.Abbild(), vorher);
    // Six writes succeed in both cases. With retries, attempts 7, 8 and 9 fail, which makes 9;
    // when the truncation fails, it stops at 7.
    EXPECT_EQ(g.Anfuegungen(), zuruecknehmenScheitert ? 7 : 9) << "nach dem Zurücknehmen kein Versuch mehr";
    // Nach dem gescheiterten Kunden 30 wird kein weiterer geladen, nur noch
    // der Bestand wiederhergestellt.
    // (Die Arbeitsdatei wird danach verworfen.)
    ASSERT_GE(g.u.protokoll.size(), 4u);
    // Customer 30 is first in the file, so the third pass ends before 10.dat and 20.dat. The
    // 20.dat read here belongs to restoring the selected customer at place 3.
    const std::vector<std::string> ende(g.u.protokoll.end() - 4, g.u.protokoll.end());
    EXPECT_EQ(ende, (std::vector<std::string>{"Lesen 30.dat", "Lesen Kunden.dat", "Lesen 20.dat",
                                              "Loeschen rechen.dat"}));
    // One read for each pass: 1 July, 2 July, and 5 July, where the write fails.
    EXPECT_EQ(std::count(g.u.protokoll.begin(), g.u.protokoll.end(), "Lesen 30.dat"), 3);
    EXPECT_EQ(Tabellennummern(g.bestand), (std::vector<int>{1}));
  }
}
