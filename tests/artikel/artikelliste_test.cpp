// Artikelmenü, Listenauswahl und Artikelliste: Sperre ohne Kundin, die
// Wege zu Listenart und Filter und das Schreiben der Artikeldatei beim
// Verlassen.
#include "artikel/artikelliste.h"

#include <gtest/gtest.h>

#include "artikel/artikelmenue.h"
#include "artikel_hilfe.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"

using namespace artikeltest;

namespace {

// Reads screen row 2 without its frame of stars and blanks. Blanks inside the title stay, so "A R
// T I K E L M E N Ü" comes back whole.
std::string Ueberschrift(Umgebung& u) {
  std::string z = u.Zeile(2);
  const auto a = z.find_first_not_of("* ");
  const auto e = z.find_last_not_of("* ");
  // A row of nothing but stars and blanks has no first character to find; substr from npos would
  // throw, so the title is then empty.
  return a == std::string::npos ? "" : z.substr(a, e - a + 1);
}

}  // namespace

// The one scripted key must be used up by the notice itself: a menu waiting behind it would ask
// for a second key.
TEST(Artikelmenue, OhneKundinNurDieSperre) {
  Umgebung u;
  u.Kunden({KundeMit(7, "Erika", "Muster")});
  u.Laden(0);
  u.tastatur.Code('x');
  Artikelmenue(u.p);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_EQ(Ueberschrift(u), "A R T I K E L M E N Ü");
  EXPECT_EQ(u.Zeile(5), "Sie sollten erst einen Kunden auswählen!");
  EXPECT_EQ(u.Zeile(7), "DRÜCKEN SIE EINE TASTE UM ZUM HAUPTMENÜ ZURÜCKZUKEHREN!");
  EXPECT_EQ(u.ZelleAn(1, 7), (Zelle{'D', 15, 1, false}));
  // Row 8 is where the first menu button stands (2 * 1 + 6); blue background there means only the
  // notice was drawn.
  EXPECT_EQ(u.ZelleAn(24, 8).hg, 1);  // kein Knopf
  EXPECT_EQ(u.Zeile(8), "");
  EXPECT_TRUE(u.protokoll.empty());
}

// The button in the article menu decides which price columns appear, the one in the list selection
// decides the filter. Each case walks both menus with its own environment, so neither cursor nor
// log carries over.
TEST(Artikelmenue, WegZuListenartUndFilter) {
  struct Fall {
    const char* name;
    int menueKnopf, auswahlKnopf;  // Runter-Schritte vom ersten Knopf aus
    const char* auswahl;
    const char* liste;
    const char* koepfe40;  // was Zeile 4 ab Spalte 40 zeigt (6 Zeichen)
    const char* koepfe58;
  } faelle[] = {
      {"normal, alle", 0, 0, "Liste editieren Ein-u.Verkauf", "Liste aller Artikel  ESC to Exit",
       "ePreis", "vPreis"},
      {"Einkauf, unverkauft", 1, 1, "Liste editieren Einkauf",
       "Liste unverkaufter Artikel  ESC to Exit", "ePreis", "      "},
      {"Verkauf, verkauft", 2, 2, "Liste editieren Verkauf",
       "Liste verkaufter Artikel  ESC to Exit", "      ", "vPreis"},
      {"Knopf 4 ist n", 0, 3, "Liste editieren Ein-u.Verkauf",
       "Liste verkaufter aber nicht ausgezahlter Artikel  ESC to Exit", "ePreis", "vPreis"},
      {"Knopf 5 ist z", 0, 4, "Liste editieren Ein-u.Verkauf",
       "Liste verkaufter und ausgezahlter Artikel  ESC to Exit", "ePreis", "vPreis"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, {});
    SkriptTastatur& t = u.tastatur;
    // Filled while the script runs, because each later screen overwrites row 2 and the column
    // heads.
    std::string auswahl, liste, k40, k58;
    for (int i = 0; i < f.menueKnopf; ++i) t.Sonder(taste::Runter);
    t.Enter();
    for (int i = 0; i < f.auswahlKnopf; ++i) t.Sonder(taste::Runter);
    t.Pruefen([&] { auswahl = Ueberschrift(u); }).Enter();
    t.Pruefen([&] {
      liste = Ueberschrift(u);
      k40 = u.Zeile(4, 40, 6);
      k58 = u.Zeile(4, 58, 6);
    });
    // Esc verlässt Liste, Listenauswahl und Artikelmenü.
    t.Esc().Esc().Esc();
    Artikelmenue(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
    EXPECT_EQ(auswahl, f.auswahl);
    EXPECT_EQ(liste, f.liste);
    EXPECT_EQ(k40, f.koepfe40);
    EXPECT_EQ(k58, f.koepfe58);
    EXPECT_EQ(Ueberschrift(u), "A R T I K E L M E N Ü");
    EXPECT_EQ(u.Zeile(14, 26, 20), "zurück zum Hauptmenü");
    // Exactly one save, although the table is empty and three screens are left: only leaving the
    // list writes.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("7.dat")}));
  }
}

TEST(Artikelmenue, MenueKommtMitDemselbenKnopfZurueck) {
  Umgebung u;
  KundinMit(u, {});
  SkriptTastatur& t = u.tastatur;
  int cyanMenue = 0, cyanAuswahl = 0;
  // Finds the highlighted button by its cyan background: button k stands on row 2 * k + 6, so
  // button 4 is on row 14. 0 means none is highlighted.
  auto cyan = [&] {
    for (int k = 1; k <= 8; ++k)
      if (u.ZelleAn(24, 2 * k + 6).hg == 3) return k;
    return 0;
  };
  t.Sonder(taste::Runter).Sonder(taste::Runter).Enter();                       // Verkaufliste
  t.Sonder(taste::Runter).Enter().Esc();                            // unverkauft, Liste gleich verlassen
  t.Pruefen([&] { cyanAuswahl = cyan(); }).Esc();     // zurück zum Artikelmenü
  // The menu returns on button 3, so three steps up go 2, 1 and then round to 4, which leads out.
  t.Pruefen([&] { cyanMenue = cyan(); }).Sonder(taste::Hoch).Sonder(taste::Hoch).Sonder(taste::Hoch).Enter();  // Knopf 4
  Artikelmenue(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(cyanAuswahl, 2);
  EXPECT_EQ(cyanMenue, 3);
}

// The file is deleted after loading, so its return with the same bytes proves a write from memory
// and not just an untouched file.
TEST(Artikelliste, EscSchreibtDieDateiAuchOhneAenderung) {
  Umgebung u;
  KundinMit(u, Nummeriert(3));
  const std::string bytes = u.ordner.Lesen("7.dat");
  u.ordner.Loeschen("7.dat");
  u.tastatur.Esc();
  Artikelliste(u.p, 'b', 'a', 0, 0);
  EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("7.dat")}));
  ASSERT_TRUE(u.ordner.Existiert("7.dat"));
  EXPECT_EQ(u.ordner.Lesen("7.dat"), bytes);
}

TEST(Artikelliste, DateiNachEinerSitzung) {
  Umgebung u;
  std::vector<Artikel> artikel = {ArtikelMit(1, "Tasse", 2, 4, D(1, 1, 2026)),
                                  ArtikelMit(2, "Teller", 3, 6, D(1, 1, 2026)),
                                  ArtikelMit(3, "Krug", 5, 9, D(1, 1, 2026))};
  // Bytes hinter der Textlänge sind nicht Sache der Liste und bleiben.
  artikel[0].bytes[20] = 0x5A;
  KundinMit(u, artikel);

  // The keys are relative to the start on row 1, column 2; another start or column order would put
  // the later entries into other fields.
  u.tastatur.Code('v');                                    // Tasse verkauft heute
  u.tastatur.Runter().Entf();                              // Teller entfernt
  // With Teller gone, Krug is row 2 and the empty row is 3. That gives the file order Tasse, Krug,
  // Lampe.
  u.tastatur.Runter().Enter().Text("Lampe").Enter();       // neu auf der leeren Zeile
  u.tastatur.Rechts().Rechts().Enter().Text("8,5").Enter();  // ePreis
  u.tastatur.Rechts().Rechts().Rechts().Rechts().Enter().Text("B1").Enter();  // wo
  u.tastatur.Hoch().Code('Z').Code('z');                   // Krug ausgezahlt heute
  u.tastatur.Esc();
  Artikelliste(u.p, 'b', 'a', 0, 0);

  // The expected records start as copies of the input, so the stray byte 20 behind "Tasse" is
  // compared too.
  Artikel tasse = artikel[0];
  tasse.SetzevDatum(D(22, 12, 2026));
  // Only zDatum changes: paying out leaves the unset vDatum alone.
  Artikel krug = artikel[2];
  krug.SetzezDatum(D(22, 12, 2026));
  Artikel lampe;
  lampe.SetzeNr(2);  // die freigewordene Nummer
  // Only name, price and place were typed; number and eDatum must come from the list itself.
  lampe.SetzeBezeichnung(CP437("Lampe"));
  lampe.SetzeeDatum(D(22, 12, 2026));
  lampe.SetzeePreis(8.5);
  lampe.Setzewo(CP437("B1"));
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes({tasse, krug, lampe}));
}

// The "v" typed ahead would mark article 1 as sold if it were still read; day 0 shows that the
// date stayed unset.
TEST(Artikelliste, VorausgetippteTastenVerfallenUndStart) {
  Umgebung u;
  KundinMit(u, Nummeriert(3));
  u.tastatur.Voraus("v").Esc();
  Artikelliste(u.p, 'v', 'u', 0, 0);
  EXPECT_EQ(u.bestand.ArtikelIn(1).vDatum().Tag, 0);
  EXPECT_EQ(Ueberschrift(u), "Liste unverkaufter Artikel  ESC to Exit");
  // Start auf Zeile 1, Spalte 2.
  EXPECT_EQ(u.ZelleAn(6, 6).hg, 6);
  EXPECT_EQ(u.Zeile(6, 6, 9), "Artikel 1");
}

// The last two arguments, amount and count, come out as two extra lines below the printed table.
TEST(Artikelliste, AusDerAuszahlungMitDenSummenImDruck) {
  Umgebung u;
  KundinMit(u, Nummeriert(2));
  u.tastatur.Code('d').Esc();
  Artikelliste(u.p, 'e', 'a', 4.5, 2);
  EXPECT_EQ(Ueberschrift(u), "Liste aller Artikel  ESC to Exit");
  EXPECT_EQ(u.Zeile(4, 58, 6), "      ");  // Einkaufliste: ohne vPreis
  ASSERT_EQ(u.drucker.auftraege.size(), 1u);
  const auto zeilen = u.drucker.AuftragUtf8(0);
  // Five header lines, three for box top, column heads and separator, two articles, the box bottom
  // and two sums make 13. So the box starts at index 5 and the sums at 11.
  ASSERT_EQ(zeilen.size(), 5u + 3u + 2u + 1u + 2u);
  EXPECT_EQ(zeilen[5], "╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════════╗");
  EXPECT_EQ(zeilen[11], "Ausgezahlte Artikel: 2");
  EXPECT_EQ(zeilen[12], "Ausgezahlter Betrag: 4.50");
}
