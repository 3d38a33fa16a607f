// Artikel löschen: welche Artikel als abgerechnet gelten, das Zurück-
// schreiben jeder Artikeldatei, die Eingabe des Datums und die Meldung.
#include "kasse/artikel_loeschen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kasse/abrechnung_hilfe.h"
#include "support/bildpruefung.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"

using abrechnungstest::Tabellennummern;

namespace {

// Tag, Monat, Jahr, je mit Enter.
void DatumTippen(Umgebung& u, const char* tag, const char* monat, const char* jahr) {
  // Answers just the three date fields. The closing message waits for one more key, which the
  // caller has to queue itself.
  u.tastatur.Text(tag).Enter().Text(monat).Enter().Text(jahr).Enter();
}

// Leaving out ausgezahlt means unpaid, and an empty verkauft means unsold. Description and prices
// follow from the number (3 gives "Artikel 3", 3 and 6), so a mixed-up record shows in the byte
// comparison.
Artikel Verkauft(int nr, Datum verkauft, Datum ausgezahlt = {}) {
  return ArtikelMit(nr, "Artikel " + std::to_string(nr), nr, 2 * nr, D(1, 1, 2025), verkauft, ausgezahlt, "A1");
}

// Returns the articles whose numbers are in bleiben, in the order of alle: 7, 3, 5, 4, 1 with {7,
// 4, 1} gives 7, 4, 1. A number listed twice in bleiben would return its article twice.
std::vector<Artikel> Ohne(const std::vector<Artikel>& alle, const std::vector<int>& bleiben) {
  std::vector<Artikel> rest;
  for (const Artikel& a : alle)
    for (int nr : bleiben)
      if (a.Nr() == nr) rest.push_back(a);
  return rest;
}

// Die Frage nach dem Datum: drei Eingabekästen (braun, Schatten rechts und
// darunter).
const char* const kDatumsfrage = R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
******************************* Artikel löschen *******************************

Geben Sie das Datum ein, für das die Artikel, die bis zu diesem
Datum verkauft und ausgezahlt wurden, gelöscht werden.

 Tag:        ▀
          ▀▀▀▀
 Monat:      ▀
          ▀▀▀▀
 Jahr:       ▀
          ▀▀▀▀












************************ Kunde: kein Kunde ausgewählt! ************************
)";
// One character per screen cell: 6 is the brown field and 0 its shadow on the right, while the
// blue ground stays blank. Each field covers columns 10 to 13, with the shadow in column 14.
const char* const kDatumsfrageGrund = R"(






         66660

         66660

         66660














)";

}  // namespace

TEST(ArtikelLoeschen, Bildschirm) {
  Umgebung u;
  // No key is queued, so the first read throws SkriptLeer and leaves the screen as it stood at the
  // first question.
  EXPECT_THROW(ArtikelLoeschen(u.p), SkriptLeer);
  EXPECT_EQ(Bildtext(u.konsole), kDatumsfrage);
  EXPECT_EQ(Hintergrundkarte(u.konsole), kDatumsfrageGrund);
  EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFF FFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF

FFFFF FFF FFF FFFFF FFFF FFF FFF FFF FFFFFFFF FFF FFF FF FFFFFF
FFFFF FFFFFFFF FFF FFFFFFFFFF FFFFFFF FFFFFFFF FFFFFFF

 FFFF        1
          0000
 FFFFFF      1
          0000
 FFFFF       1
          0000












FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
  FeldOffen(u, 10, 7);
}

TEST(ArtikelLoeschen, AbgerechneteArtikel) {
  struct Fall {
    const char* name;
    const char *tag, *monat, *jahr;
    std::vector<Artikel> artikel;
    // Numbers of the articles that must survive. In these cases an article goes when it has both a
    // sale and a payout date and the payout is not after the limit. With the limit 30.1.2026, a
    // payout on 31.12.2025 goes although its day and month are larger, and one on 1.2.2026 stays
    // although its day is smaller. Years are compared as entered, so 1998 lies after 98.
    std::vector<int> bleiben;
  } faelle[] = {
      {"am Tag ausgezahlt gelöscht, am Tag danach nicht", "15", "6", "2026",
       {Verkauft(1, D(1, 6, 2026), D(15, 6, 2026)), Verkauft(2, D(1, 6, 2026), D(16, 6, 2026))},
       {2}},
      {"verkauft und unbezahlt, bezahlt und unverkauft bleiben", "15", "6", "2026",
       {Verkauft(1, D(1, 6, 2026)), Verkauft(2, {}, D(1, 6, 2026))},
       {1, 2}},
      {"zwei nebeneinander, die anderen in ihrer Reihenfolge", "15", "6", "2026",
       {Verkauft(7, {}), Verkauft(3, D(1, 6, 2026), D(2, 6, 2026)), Verkauft(5, D(1, 6, 2026), D(3, 6, 2026)),
        Verkauft(4, D(1, 6, 2026), D(1, 7, 2026)), Verkauft(1, {})},
       {7, 4, 1}},
      {"der letzte Artikel des Kunden", "15", "6", "2026", {Verkauft(1, D(1, 6, 2026), D(2, 6, 2026))}, {}},
      {"31.2. wirkt als Grenze", "31", "2", "2026",
       {Verkauft(1, D(1, 2, 2026), D(28, 2, 2026)), Verkauft(2, D(1, 2, 2026), D(1, 3, 2026))},
       {2}},
      {"Jahr 98 wird genommen, wie es ist", "31", "12", "98",
       {Verkauft(1, D(1, 1, 1998), D(1, 1, 1998)), Verkauft(2, D(1, 5, 98), D(5, 5, 98))},
       {1}},
      {"erst Jahr, dann Monat, dann Tag", "30", "1", "2026",
       {Verkauft(1, D(1, 12, 2025), D(31, 12, 2025)), Verkauft(2, D(1, 1, 2026), D(1, 2, 2026))},
       {2}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    u.Kunden({KundeMit(4)});
    u.Artikel(4, f.artikel);
    u.Laden();
    DatumTippen(u, f.tag, f.monat, f.jahr);
    // Confirms the closing message; without this key the call would end in SkriptLeer.
    u.tastatur.Code('x');
    ArtikelLoeschen(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    // Die übrigen Sätze Byte für Byte, in ihrer Reihenfolge.
    EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(Ohne(f.artikel, f.bleiben)));
    // This works only if bleiben names existing articles, each of them once.
    const std::size_t geloescht = f.artikel.size() - f.bleiben.size();
    // Die Meldung unter den Kästen, weiß auf blau.
    const std::string meldung = "Es wurden " + std::to_string(geloescht) + " Artikel gelöscht.";
    // The first line break belongs to the format of Bildtext, the next four are the empty rows 14
    // to 17, so the message must stand in row 18.
    EXPECT_EQ(Bildtext(u.konsole, 14, 20), "\n\n\n\n\n" + meldung + R"(
Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.

)");
    // One leading line break plus one for each of the seven rows 14 to 20: no coloured cell may be
    // left there.
    EXPECT_EQ(Hintergrundkarte(u.konsole, 14, 20), std::string(8, '\n'));
    EXPECT_EQ(Vordergrundkarte(u.konsole, 18, 19).find_first_not_of("F \n"), std::string::npos);
  }
}

TEST(ArtikelLoeschen, JederKundeWirdGeladenUndZurueckgeschrieben) {
  struct Fall {
    const char* name;
    // Place in the customer list counted from 1, not the customer number: place 2 is customer 3.
    // Zero means that nobody is selected.
    int platz;
    std::vector<int> tabelle;
  } faelle[] = {
      {"Kunde auf Platz 2 gewählt: seine übrigen Artikel", 2, {2}},
      {"kein Kunde gewählt: die des zuletzt bearbeiteten", 0, {9}},
  };
  // Covers a customer who loses everything (8), two who keep one article each (3 and 5) and one
  // without articles (6).
  const std::vector<Artikel> artikel8 = {Verkauft(1, D(1, 6, 2026), D(2, 6, 2026))};
  const std::vector<Artikel> artikel3 = {Verkauft(1, D(1, 6, 2026), D(2, 6, 2026)), Verkauft(2, {})};
  const std::vector<Artikel> artikel5 = {Verkauft(9, {}), Verkauft(3, D(1, 6, 2026), D(9, 6, 2026))};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    u.Kunden({KundeMit(8), KundeMit(3), KundeMit(6), KundeMit(5)});
    u.Artikel(8, artikel8);
    u.Artikel(3, artikel3);
    u.Artikel(5, artikel5);
    u.Laden(f.platz);
    const std::string kunden = u.ordner.Lesen("Kunden.dat");
    DatumTippen(u, "30", "6", "2026");
    // Vorausgetippt: die Meldung wartet trotzdem auf eine neue Taste.
    u.tastatur.Voraus("ab");
    // SkriptLeer shows that the keys typed ahead were dropped and the message asked for a new one.
    // Saving and reloading must therefore be finished before that wait, since everything checked
    // below has already happened.
    EXPECT_THROW(ArtikelLoeschen(u.p), SkriptLeer);
    EXPECT_EQ(u.Zeile(18), "Es wurden 3 Artikel gelöscht.");

    // Jeder Kunde mit "Kunden.dat" neu geladen; gespeichert wird im
    // Stapel: die Umbenennungen zuletzt, in der Folge der Kunden.
    std::vector<std::string> erwartet;
    // Customer 6 has nothing to delete but is loaded and saved like the others.
    for (int n : {8, 3, 6, 5})
      erwartet.insert(erwartet.end(), {"Lesen Kunden.dat", "Lesen " + std::to_string(n) + ".dat"});
    for (int n : {8, 3, 6, 5}) erwartet.push_back(Gespeichert(std::to_string(n) + ".dat"));
    // With a selected customer the table has to be filled again at the end, as it still holds the
    // articles of customer 5. This reload reads only the article file, not "Kunden.dat".
    if (f.platz != 0) erwartet.push_back("Lesen 3.dat");
    EXPECT_EQ(u.protokoll, erwartet);
    EXPECT_EQ(u.ordner.Lesen("8.dat"), "");
    EXPECT_EQ(u.ordner.Lesen("3.dat"), ArtikelBytes(Ohne(artikel3, {2})));
    EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(Ohne(artikel5, {9})));
    EXPECT_EQ(u.ordner.Lesen("6.dat"), "");
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), kunden);
    // The run goes through all customers but must not move the selection.
    EXPECT_EQ(u.bestand.AktuellerKunde, f.platz);
    EXPECT_EQ(Tabellennummern(u.bestand), f.tabelle);
  }
}

TEST(ArtikelLoeschen, WerteAusserhalbDerGrenzenWerdenNeuGefragt) {
  Umgebung u;
  // Day 32 is refused; the script then runs dry at the repeated question, which freezes the screen
  // for comparison.
  u.tastatur.Text("32").Enter();
  EXPECT_THROW(ArtikelLoeschen(u.p), SkriptLeer);
  // Dasselbe Feld, wieder leer, ohne Meldung: das Bild wie zu Anfang.
  EXPECT_EQ(Bildtext(u.konsole), kDatumsfrage);
  EXPECT_EQ(Hintergrundkarte(u.konsole), kDatumsfrageGrund);
  // Column 10, row 7 is the start of the day field, so the input has not moved on to the month.
  EXPECT_EQ(u.konsole.CursorSpalte(), 10);
  EXPECT_EQ(u.konsole.CursorZeile(), 7);

  Umgebung v;
  const std::vector<Artikel> artikel = {Verkauft(1, D(1, 6, 2026), D(15, 6, 2026)),
                                        Verkauft(2, D(1, 6, 2026), D(16, 6, 2026))};
  v.Kunden({KundeMit(1)});
  v.Artikel(1, artikel);
  v.Laden();
  // Day: 0, 32 and an empty input are refused, 15 is taken. Month: 13 and 0 are refused, 6 is
  // taken. Year: 0 and an empty input are refused, 2026 is taken. The limit is 15.6.2026, so
  // article 1, paid on that day, goes and article 2, paid a day later, stays.
  v.tastatur.Text("0").Enter().Text("32").Enter().Enter().Text("15").Enter();
  v.tastatur.Text("13").Enter().Text("0").Enter().Text("6").Enter();
  v.tastatur.Text("0").Enter().Enter().Text("2026").Enter();
  v.tastatur.Code('x');
  ArtikelLoeschen(v.p);
  // No key left over means that each refused value cost exactly one question and did not restart
  // the date.
  EXPECT_EQ(v.tastatur.Uebrig(), 0u);
  EXPECT_EQ(v.ordner.Lesen("1.dat"), ArtikelBytes(Ohne(artikel, {2})));
  EXPECT_EQ(v.Zeile(18), "Es wurden 1 Artikel gelöscht.");
}

TEST(ArtikelLoeschen, OhneKundenNullUndKeineDatei) {
  Umgebung u;
  u.Kunden({});
  u.Laden();
  // Taken after loading, so that the comparison covers only what the deletion itself does to the
  // folder.
  const auto vorher = u.ordner.Abbild();
  DatumTippen(u, "1", "1", "2026");
  u.tastatur.Code('x');
  ArtikelLoeschen(u.p);
  EXPECT_EQ(u.Zeile(18), "Es wurden 0 Artikel gelöscht.");
  EXPECT_EQ(u.ordner.Abbild(), vorher);
  // Without customers there is not even a read of "Kunden.dat".
  EXPECT_TRUE(u.protokoll.empty());
}
