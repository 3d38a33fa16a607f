// Der Listendruck: Kopfzeilen, Kasten und Zeilen je Listenart, alle
// passenden Artikel, die Summenzeilen nach einer Auszahlung und ein
// Druckerfehler, der den ganzen Auftrag verwirft.
#include "artikel/listendruck.h"

#include <gtest/gtest.h>

#include "artikel_hilfe.h"

using namespace artikeltest;

namespace {

// Prints article lists to the test printer and compares the recorded job line by line as UTF-8. A
// test sets up an Umgebung with the fixed date 5.3.2027, gives it a customer with articles, prints
// through Drucken and compares the result with the five header lines from Kopf, joined by
// Verbunden to a drawn table. Drucken expects exactly one job, so it suits an environment whose
// printer holds no earlier one. Where a print is meant to fail, or a second job is wanted, the
// test calls ListeDrucken directly.
std::vector<std::string> Kopf(const std::string& tabellentyp) {
  return {"", "Kunde:        Erika Muster", "Kundennummer: 7", "Stand:        5.3.2027",
          "Tabellentyp:  " + tabellentyp};
}

// The defaults of 0 for betrag and anzahl stand for a print from the menu, which has no total
// lines. The returned lines are those of job 0.
std::vector<std::string> Drucken(Umgebung& u, char art, char typ, long double betrag = 0,
                                 std::int16_t anzahl = 0) {
  ListeDrucken(u.p, art, typ, betrag, anzahl);
  EXPECT_EQ(u.drucker.auftraege.size(), 1u);
  // EXPECT_EQ only records the failure and carries on, so without this return job 0 would be read
  // from an empty list.
  if (u.drucker.auftraege.empty()) return {};
  return u.drucker.AuftragUtf8(0);
}

// Takes a by value, so the header passed in can be extended without changing the caller's copy.
std::vector<std::string> Verbunden(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The same three articles are printed in each list kind, so the expected tables differ only in
// which columns appear: 'e' drops vPreis, 'v' drops eDatum and ePreis.
TEST(ListeDrucken, KastenUndZeilenJeListenart) {
  struct Fall {
    const char* name;
    char listenart;
    std::vector<std::string> tabelle;
  } faelle[] = {
      {"normal", 'b',
       {"╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╗",
        "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║vPreis║    zDatum║",
        "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╣",
        "║  1║              Teekanne║ 1. 1.2026║ 12.50║unverkauft║  0.00║ unbezahlt║",
        "║ 12║BBBBBBBBBBBBBBBBBBBBBB║ 0. 4.2026║999.99║ 9.10.2026║  0.50║31.12.2026║",
        "║999║                      ║ 0. 0.   0║  0.00║unverkauft║  0.00║ 2. 2.2026║",
        "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════╩══════════╝"}},
      {"Einkauf", 'e',
       {"╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════════╗",
        "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║    zDatum║",
        "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════════╣",
        "║  1║              Teekanne║ 1. 1.2026║ 12.50║unverkauft║ unbezahlt║",
        "║ 12║BBBBBBBBBBBBBBBBBBBBBB║ 0. 4.2026║999.99║ 9.10.2026║31.12.2026║",
        "║999║                      ║ 0. 0.   0║  0.00║unverkauft║ 2. 2.2026║",
        "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝"}},
      {"Verkauf", 'v',
       {"╔═══╦══════════════════════╦══════════╦══════╦══════════╗",
        "║Nr.║               Artikel║    vDatum║vPreis║    zDatum║",
        "╠═══╬══════════════════════╬══════════╬══════╬══════════╣",
        "║  1║              Teekanne║unverkauft║  0.00║ unbezahlt║",
        "║ 12║BBBBBBBBBBBBBBBBBBBBBB║ 9.10.2026║  0.50║31.12.2026║",
        "║999║                      ║unverkauft║  0.00║ 2. 2.2026║",
        "╚═══╩══════════════════════╩══════════╩══════╩══════════╝"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u(D(5, 3, 2027));
    // The numbers 1, 12 and 999 fill one, two and three places of the Nr column, and 22 letters B
    // fill the name column to its edge. Missing sale and payment dates become words, while an
    // empty eDatum is printed as " 0. 0.   0". The storage places "R2" and "Kist" appear in none
    // of the tables.
    KundinMit(u, {ArtikelMit(1, "Teekanne", 12.5, 0, D(1, 1, 2026), {}, {}, "R2"),
                  ArtikelMit(12, std::string(22, 'B'), 999.99, 0.5, D(0, 4, 2026), D(9, 10, 2026),
                             D(31, 12, 2026), "Kist"),
                  ArtikelMit(999, "", 0, 0, {}, {}, D(2, 2, 2026))});
    EXPECT_EQ(Drucken(u, f.listenart, 'a'), Verbunden(Kopf("alle Artikel"), f.tabelle));
    // Der Bildschirm bleibt, wie er war.
    EXPECT_EQ(u.Zeile(1), "");
  }
}

// With no articles the bottom edge follows directly on the line under the column heads. The typ
// letter changes just the last header line here.
TEST(ListeDrucken, LeereListeUndTabellentypZeilen) {
  struct Fall {
    char typ;
    const char* zeile;
  } faelle[] = {
      {'a', "alle Artikel"},
      {'u', "unverkaufte Artikel"},
      {'v', "verkaufte Artikel"},
      {'n', "verkaufte aber nicht ausgezahlte Artikel"},
      {'z', "verkaufte und ausgezahlte Artikel"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zeile);
    Umgebung u(D(5, 3, 2027));
    KundinMit(u, {});
    EXPECT_EQ(Drucken(u, 'v', f.typ),
              Verbunden(Kopf(f.zeile),
                        {"╔═══╦══════════════════════╦══════════╦══════╦══════════╗",
                         "║Nr.║               Artikel║    vDatum║vPreis║    zDatum║",
                         "╠═══╬══════════════════════╬══════════╬══════╬══════════╣",
                         "╚═══╩══════════════════════╩══════════╩══════╩══════════╝"}));
  }
}

TEST(ListeDrucken, AllePassendenArtikelAuchJenseitsDesSchirms) {
  Umgebung u(D(5, 3, 2027));
  std::vector<Artikel> artikel = Nummeriert(40);
  // Sells the indices 0, 3, 6 … 39, which are the 14 articles numbered 1, 4, 7 … 40. The filter
  // 'u' must therefore start at 2 and end at 39.
  for (std::size_t i = 0; i < artikel.size(); i += 3) artikel[i].SetzevDatum(D(1, 3, 2027));
  KundinMit(u, artikel);
  const auto zeilen = Drucken(u, 'b', 'u');
  // 40 − 14 verkaufte = 26 Zeilen zwischen Kopf (5), Kasten (3) und Boden.
  ASSERT_EQ(zeilen.size(), 5u + 3u + 26u + 1u);
  // substr counts bytes: "║" takes three in UTF-8, so six bytes are the border plus the three
  // places of the number.
  EXPECT_EQ(zeilen[8].substr(0, 6), "║  2");
  EXPECT_EQ(zeilen[8 + 25].substr(0, 6), "║ 39");
  // Checks the rows in between as well, since the row count and the two ends would not show a sold
  // article in the middle.
  for (std::size_t i = 8; i < 8 + 26; ++i) EXPECT_NE(zeilen[i].find("unverkauft"), std::string::npos);
}

// The amount alone decides about the total lines: 0 with three articles prints none, 0.50 with no
// articles prints both.
TEST(ListeDrucken, SummenNurBeiEinemBetrag) {
  struct Fall {
    const char* name;
    long double betrag;
    std::int16_t anzahl;
    std::vector<std::string> summen;
  } faelle[] = {
      {"aus dem Menü", 0, 0, {}},
      {"Auszahlung mit Betrag 0", 0, 3, {}},
      {"Auszahlung", 12.5, 2, {"Ausgezahlte Artikel: 2", "Ausgezahlter Betrag: 12.50"}},
      {"große Summe", 1234.5, 17, {"Ausgezahlte Artikel: 17", "Ausgezahlter Betrag: 1234.50"}},
      {"Betrag ohne Artikelzahl", 0.5, 0, {"Ausgezahlte Artikel: 0", "Ausgezahlter Betrag: 0.50"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u(D(5, 3, 2027));
    KundinMit(u, {ArtikelMit(1, "Vase", 2, 3, D(1, 1, 2026), D(2, 1, 2026), D(5, 3, 2027))});
    const auto zeilen = Drucken(u, 'e', 'a', f.betrag, f.anzahl);
    // Five header lines and five table lines (top, heads, separator, one article, bottom) put the
    // bottom edge at index 9, so totals can start at index 10.
    ASSERT_EQ(zeilen.size(), 5u + 5u + f.summen.size());
    EXPECT_EQ(zeilen[9], "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝");
    EXPECT_EQ(std::vector<std::string>(zeilen.begin() + 10, zeilen.end()), f.summen);
  }
}

TEST(ListeDrucken, DruckerfehlerVerwirftDenAuftrag) {
  Umgebung u(D(5, 3, 2027));
  KundinMit(u, Nummeriert(3));
  u.drucker.fehlerAbSchreiben = 4;  // mitten im Kopf
  // Called directly, because Drucken would report the missing job as a failure.
  ListeDrucken(u.p, 'b', 'a', 0, 0);
  EXPECT_TRUE(u.drucker.auftraege.empty());
  // Der nächste Ausdruck beginnt von vorn und ist vollständig.
  u.drucker.fehlerAbSchreiben = 0;
  // The count of attempts goes back together with the failure threshold, so that the next job is
  // counted from its first write.
  u.drucker.schreibversuche = 0;
  const auto zeilen = Drucken(u, 'b', 'a');
  ASSERT_EQ(zeilen.size(), 5u + 3u + 3u + 1u);
  EXPECT_EQ(zeilen[0], "");
  EXPECT_EQ(zeilen[1], "Kunde:        Erika Muster");

  // Auch eine misslungene Abgabe hinterlässt nichts für den nächsten.
  u.drucker.fehlendeAbgaben = 1;
  // The single failed submission hits this 'b' print; the 'v' print after it gets through. With
  // the complete job from before, two are recorded.
  ListeDrucken(u.p, 'b', 'a', 0, 0);
  ListeDrucken(u.p, 'v', 'a', 0, 0);
  ASSERT_EQ(u.drucker.auftraege.size(), 2u);
  EXPECT_EQ(u.drucker.auftraege[1].size(), 5u + 3u + 3u + 1u);
  // Both kinds give 12 lines for three articles, so the length cannot tell them apart. The
  // narrower top edge shows that job 1 is the 'v' print.
  EXPECT_EQ(u.drucker.AuftragUtf8(1)[5], "╔═══╦══════════════════════╦══════════╦══════╦══════════╗");
}
