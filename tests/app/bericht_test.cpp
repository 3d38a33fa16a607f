// Die Übersicht (bestand bericht): ihre Summen gegen die gedruckte
// Abrechnung und die Ausfuhr desselben Zeitraums auf einem erzeugten
// Bestand, Balken und Hinweis gegen die Summen, die Wahl der Abschnitte
// nach der Länge des Zeitraums, Daten ohne Kalendertag, das Maskieren und
// die Befehlszeile.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "app/bericht.h"
#include "app/html.h"
#include "bench/erzeuger.h"
#include "kasse/abrechnung.h"
#include "kasse/abrechnungsdruck.h"
#include "plattform/dateien.h"
#include "store/bestandsabzug.h"
#include "support/saetze.h"
#include "support/umgebung.h"
#include "ui/zahlformat.h"

namespace {

// Checks the report by reaching the same figures in several ways and comparing them. Lesen takes a
// Bestandsabzug from a folder, BerichtErrechnen turns it and a period into Berichtszahlen, and
// BerichtHtml makes the page from both; against these stand the printed settlement and the CSV
// export of the same files. Amounts are mostly compared in whole Pfennige, through Pf and
// PfAusText, so that small errors of floating-point sums do not matter. Further tests cover the
// division into days, weeks or months, dates that no calendar has, masking in HTML, and the calls
// of bericht.
long long Pf(long double x) { return std::llround(x * 100); }

// Ein Betrag der Ausfuhr oder des Ausdrucks ("-12,30", "4.50") in Pfennigen.
long long PfAusText(std::string t) {
  // std::stold reads a point as the decimal sign in the C locale and would stop at a comma:
  // „-12,30“ would become -12. With the point it is -12.30, and rounding gives -1230, where
  // cutting off could lose a Pfennig.
  for (char& c : t)
    if (c == ',') c = '.';
  return std::llround(std::stold(t) * 100);
}

// Day and month get no leading zeros, so D(5, 3, 2026) gives „5.3.2026“, a form the command line
// accepts.
std::string Datumstext(Datum d) {
  return std::to_string(d.Tag) + "." + std::to_string(d.Monat) + "." + std::to_string(d.Jahr);
}

// The checks are EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand
// in a function that returns one. After a failure the caller goes on with whatever abzug holds,
// and the test is marked as failed.
Bestandsabzug Lesen(const std::filesystem::path& ordner) {
  const std::unique_ptr<Dateisystem> fs = OrdnerDateisystemFuer(ordner.string());
  // fs stands before daten, which works on it, and is therefore destroyed after it.
  Dateien daten(*fs);
  Bestandsabzug abzug;
  EXPECT_EQ(daten.Oeffnen(), kOk);
  EXPECT_EQ(BestandAbziehen(daten, abzug), kOk);
  return abzug;
}

// Σ der Balken und des Hinweises: Zahl und Pfennige.
template <class Feld>
std::pair<long, long long> Aufsummiert(const std::vector<Balken>& balken, const Balken& ohne, Feld feld) {
  // The sum starts with the articles that have no bar, so the result covers all of them and can be
  // held against the totals of the report.
  long zahl = ohne.zahl;
  long double summe = feld(ohne.betrag, ohne.zweiter);
  for (const Balken& b : balken) {
    zahl += b.zahl;
    summe += feld(b.betrag, b.zweiter);
  }
  // Rounding comes once, at the end. Three bars of 0.004 DM add up to 0.012 and give 1 Pfennig;
  // rounded singly they would give 0.
  return {zahl, Pf(summe)};
}

}  // namespace

TEST(Bericht, SummenWieDieGedruckteAbrechnungUndDieAusfuhr) {
  Erzeugerwahl w;
  w.kunden = 60;
  w.artikel = 30;
  w.tage = 400;
  w.samen = 20;
  w.beginn = D(1, 1, 2026);
  std::vector<ErzeugterKunde> bestand = BestandErzeugen(w);
  // Daten aus alten oder beschädigten Sätzen: ein 30.2., ein 33. Januar,
  // Monat 13 (zwischen Dezember und Januar) und Monat 0, auch ausgezahlt.
  ErzeugterKunde eigen;
  eigen.kunde = KundeMit(1999, "Eva", "Sonderbar");
  eigen.artikel = {ArtikelMit(1, "30.2.", 1.1L, 2.2L, D(1, 1, 2026), D(30, 2, 2026), D(30, 2, 2026)),
                   ArtikelMit(2, "33.1.", 1, 3.5L, {}, D(33, 1, 2026)),
                   ArtikelMit(3, "Monat 13", 2, 5, D(1, 1, 2025), D(5, 13, 2025), D(6, 13, 2025)),
                   ArtikelMit(4, "Monat 0", 2, 7.25L, {}, D(9, 0, 2026), D(9, 0, 2026))};
  // The odd customer stands among the generated ones, not at the end. begin() + 7 needs at least
  // seven customers before it; w.kunden asks for 60.
  bestand.insert(bestand.begin() + 7, eigen);
  // A real folder, because the program in u and the commands run through Aufrufen must read the
  // same files.
  Umgebung u{Aufbau().EchterOrdner()};
  BestandSchreiben(u.ordner.Pfad(), bestand);
  // Loading comes after BestandSchreiben, so that the printed settlement rests on the stock just
  // written.
  u.Laden();
  const Bestandsabzug abzug = Lesen(u.ordner.Pfad());

  struct Fall {
    const char* name;
    Datum von, bis;
    Raster raster;
  } faelle[] = {
      {"mehr als ein Jahr, je Monat", D(15, 12, 2025), D(31, 1, 2027), Raster::Monat},
      {"zwei Monate, je Woche", D(1, 1, 2026), D(2, 3, 2026), Raster::Woche},
      {"ein Monat, je Tag", D(1, 2, 2026), D(3, 3, 2026), Raster::Tag},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Die gedruckte Abrechnung: die drei letzten Zeilen vor der leeren.
    ASSERT_TRUE(AbrechnungErrechnen(u.p, f.von, f.bis));
    ASSERT_TRUE(AbrechnungDrucken(u.p));
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const std::vector<std::string> druck = u.drucker.auftraege[0];
    // The next case again expects exactly one job, at index 0.
    u.drucker.auftraege.clear();
    // The sizes are unsigned: with fewer than four lines, size() - 4 would wrap round to a huge
    // index.
    ASSERT_GE(druck.size(), 4u);
    // Takings, expenses and profit, in this order. The first 17 characters of these lines are cut
    // off, which leaves the bare amount for the comparison as text.
    const std::string gedruckt[3] = {druck[druck.size() - 4].substr(17), druck[druck.size() - 3].substr(17),
                                     druck[druck.size() - 2].substr(17)};

    const Berichtszahlen z = BerichtErrechnen(abzug, f.von, f.bis);
    EXPECT_EQ(z.raster, f.raster);
    EXPECT_EQ(BetragText(z.verkauft.einnahmen, 0, 2).Bytes(), gedruckt[0]);
    EXPECT_EQ(BetragText(z.verkauft.ausgaben, 0, 2).Bytes(), gedruckt[1]);
    EXPECT_EQ(BetragText(z.verkauft.Gewinn(), 0, 2).Bytes(), gedruckt[2]);

    // Die Ausfuhr desselben Zeitraums: Zeilen, Σ vPreis, Σ ePreis, und je
    // Kunde die Einnahmen für die zehn besten.
    const befehlstest::Lauf l =
        befehlstest::Aufrufen({"export", "abrechnung", Datumstext(f.von), Datumstext(f.bis)}, u.ordner.Pfad());
    ASSERT_EQ(l.status, 0) << l.err;
    long zeilen = 0;
    long long vPf = 0, ePf = 0;
    std::map<int, std::pair<long, long long>> jeKunde;
    // The first row holds the headings. Skipping past its line end, two characters long, puts
    // anfang on the first row of data.
    std::size_t anfang = l.aus.find("\r\n") + 2;
    // A row counts when its line end is found, so a last row without \r\n would be missing from
    // the sums and show up as a difference.
    for (std::size_t ende; (ende = l.aus.find("\r\n", anfang)) != std::string::npos; anfang = ende + 2) {
      std::vector<std::string> feld;
      const std::string zeile = l.aus.substr(anfang, ende - anfang);
      // Splits at semicolons and keeps empty fields; the last field is what remains when no
      // further semicolon comes. Quotes are not understood, so a semicolon inside a quoted name
      // would give seven fields and stop the test at the next check.
      for (std::size_t a = 0, b; ; a = b + 1) {
        b = zeile.find(';', a);
        feld.push_back(zeile.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
      }
      ASSERT_EQ(feld.size(), 6u) << zeile;
      ++zeilen;
      ePf += PfAusText(feld[4]);
      vPf += PfAusText(feld[5]);
      // The map creates a pair of zeros for a customer number seen for the first time; first
      // counts the articles, second adds up the takings.
      ++jeKunde[std::stoi(feld[1])].first;
      jeKunde[std::stoi(feld[1])].second += PfAusText(feld[5]);
    }
    // Guards the comparisons: with an empty period they would agree at zero and prove nothing.
    EXPECT_GT(zeilen, 20);
    EXPECT_EQ(z.verkauft.zahl, zeilen);
    EXPECT_EQ(Pf(z.verkauft.einnahmen), vPf);
    EXPECT_EQ(Pf(z.verkauft.ausgaben), ePf);

    std::vector<std::pair<long long, int>> rangfolge;  // (−Einnahmen, Kundennummer)
    // Takings are negated so that ascending order puts the highest first and, where they are
    // equal, the lower customer number. With 2500 for customer 7 and 1000 each for 9 and 5 the
    // order is 7, 5, 9.
    for (const auto& [nummer, werte] : jeKunde) rangfolge.push_back({-werte.second, nummer});
    std::sort(rangfolge.begin(), rangfolge.end());
    // With fewer than ten customers the list is shorter and is not filled up.
    ASSERT_EQ(z.beste.size(), std::min<std::size_t>(10, rangfolge.size()));
    for (std::size_t i = 0; i < z.beste.size(); ++i) {
      EXPECT_EQ(z.beste[i].kundennummer, rangfolge[i].second) << "Platz " << i + 1;
      EXPECT_EQ(Pf(z.beste[i].summen.einnahmen), -rangfolge[i].first);
      EXPECT_EQ(z.beste[i].summen.zahl, jeKunde[rangfolge[i].second].first);
    }

    // Balken und Hinweis ergeben die Summen; ebenso die Auszahlungen und
    // die Liegezeiten den Bestand am letzten Tag.
    const auto [uZahl, uPf] = Aufsummiert(z.umsatz, z.umsatzOhne, [](long double b, long double) { return b; });
    EXPECT_EQ(uZahl, z.verkauft.zahl);
    EXPECT_EQ(uPf, Pf(z.verkauft.einnahmen));
    // In the bars of umsatz, betrag holds the takings and zweiter the profit, so the same bars are
    // added up a second time with the other value.
    EXPECT_EQ(Aufsummiert(z.umsatz, z.umsatzOhne, [](long double, long double g) { return g; }).second,
              Pf(z.verkauft.Gewinn()));
    const auto [aZahl, aPf] =
        Aufsummiert(z.auszahlungen, z.auszahlungenOhne, [](long double b, long double) { return b; });
    EXPECT_EQ(aZahl, z.ausgezahlt);
    EXPECT_EQ(aPf, Pf(z.ausgezahltBetrag));
    EXPECT_GT(z.ausgezahlt, 0);
    long liegend = 0;
    long double wert = 0;
    // No separate remainder is added here: articles whose time in the shop is unknown have a bar
    // of their own in liegezeit, so the bars alone must give the whole stock.
    for (const Balken& b : z.liegezeit) liegend += b.zahl, wert += b.betrag;
    EXPECT_EQ(liegend, z.amEnde.imLaden);
    EXPECT_EQ(Pf(wert), Pf(z.amEnde.imLadenWert));

    // Die Seite nennt die gedruckten Summen in deutscher Form.
    const befehlstest::Lauf seite =
        befehlstest::Aufrufen({"bericht", Datumstext(f.von), Datumstext(f.bis)}, u.ordner.Pfad());
    ASSERT_EQ(seite.status, 0) << seite.err;
    // Joins the two halves of the test: the page from the command is the one made from the figures
    // checked above, character for character.
    EXPECT_EQ(seite.aus, BerichtHtml(abzug, z));
    // summe is a copy, because the point is changed to a comma in it.
    for (std::string summe : gedruckt) {
      for (char& c : summe)
        if (c == '.') c = ',';
      // The brackets on both sides make the amount fill its element: „2,50“ is not found inside
      // „12,50“.
      EXPECT_NE(seite.aus.find(">" + summe + " DM<"), std::string::npos) << summe;
    }
  }
}

// Both ends of the period count. Up to 31 days give days, 32 to 92 give weeks (1.3. to 31.5. is 31
// + 30 + 31 = 92), and 93 give months.
TEST(Bericht, AbschnitteNachDerLaengeDesZeitraums) {
  struct Fall {
    Datum von, bis;
    Raster raster;
    std::size_t balken;
    // The outer edges of the bars, which may lie outside the period, as weeks and months are
    // whole. From 1.3. to 1.4.2026 the weeks run from Monday 23.2. to Sunday 5.4., which is 42
    // days and so six bars.
    Datum ersterTag, letzterTag;
  } faelle[] = {
      {D(1, 3, 2026), D(1, 3, 2026), Raster::Tag, 1, D(1, 3, 2026), D(1, 3, 2026)},
      {D(1, 3, 2026), D(31, 3, 2026), Raster::Tag, 31, D(1, 3, 2026), D(31, 3, 2026)},
      // 32 Tage: Wochen; der 1.3.2026 ist ein Sonntag, der 1.4. ein Mittwoch.
      {D(1, 3, 2026), D(1, 4, 2026), Raster::Woche, 6, D(23, 2, 2026), D(5, 4, 2026)},
      {D(1, 3, 2026), D(31, 5, 2026), Raster::Woche, 14, D(23, 2, 2026), D(31, 5, 2026)},
      // 93 Tage: Monate, auch über den Jahreswechsel.
      {D(1, 3, 2026), D(1, 6, 2026), Raster::Monat, 4, D(1, 3, 2026), D(30, 6, 2026)},
      {D(20, 10, 2027), D(10, 2, 2028), Raster::Monat, 5, D(1, 10, 2027), D(29, 2, 2028)},
  };
  // An empty stock is enough, since the bars follow from the period and exist without any sale.
  const Bestandsabzug leer;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Datumstext(f.von) + "–" + Datumstext(f.bis));
    const Berichtszahlen z = BerichtErrechnen(leer, f.von, f.bis);
    EXPECT_EQ(z.raster, f.raster);
    // ASSERT, because front() and back() must not be called on an empty vector.
    ASSERT_EQ(z.umsatz.size(), f.balken);
    EXPECT_EQ(z.umsatz.front().erster, f.ersterTag);
    EXPECT_EQ(z.umsatz.back().letzter, f.letzterTag);
    // Lückenlos: jeder Abschnitt beginnt am Tag nach dem Ende des vorigen.
    for (std::size_t i = 1; i < z.umsatz.size(); ++i)
      EXPECT_EQ(Kalender::TagNummer(z.umsatz[i].erster.Tag, z.umsatz[i].erster.Monat, z.umsatz[i].erster.Jahr),
                Kalender::TagNummer(z.umsatz[i - 1].letzter.Tag, z.umsatz[i - 1].letzter.Monat,
                                    z.umsatz[i - 1].letzter.Jahr) + 1);
    if (f.raster == Raster::Woche) {
      for (const Balken& b : z.umsatz) {  // Montag bis Sonntag
        // Gives 0 for a Monday. Its day number leaves 4 when divided by 7, and 4 + 7 + 3 = 14
        // leaves 0; a Sunday leaves 3, and 13 leaves 6. The added 7 keeps the value from going
        // negative for negative day numbers.
        EXPECT_EQ(((Kalender::TagNummer(b.erster.Tag, b.erster.Monat, b.erster.Jahr) % 7) + 7 + 3) % 7, 0);
      }
    }
  }
}

// Ein Laden mit Daten ohne Kalendertag: je ein Verkauf am 30.2., am 33.1.,
// in Monat 13 und ein gewöhnlicher; gezeigt im Zeitraum 1.12.2025–2.3.2026
// (Wochen).
TEST(Bericht, DatenOhneKalendertagImBalkenIhresMonatsOderImHinweis) {
  TempOrdner o;
  // The surname holds the characters that HTML must mask. Customer 0 has no article file in this
  // folder, and Lesen still expects kOk.
  o.Schreiben("Kunden.dat", KundenBytes({KundeMit(4, "Ida", "Weiß <&\"b>"), KundeMit(0)}));
  o.Schreiben("4.dat", ArtikelBytes({
                           ArtikelMit(1, "Krug <&\"> alt", 1, 10, D(1, 11, 2025), D(30, 2, 2026)),
                           ArtikelMit(2, "Korb", 1, 20, D(1, 11, 2025), D(33, 1, 2026)),
                           ArtikelMit(3, "Uhr", 1, 40, D(1, 11, 2025), D(5, 13, 2025), D(6, 13, 2025)),
                           ArtikelMit(4, "Bild", 1, 80, D(1, 11, 2025), D(2, 12, 2025), D(3, 12, 2025)),
                           ArtikelMit(5, "Tisch", 1, 160, D(30, 2, 2026)),
                       }));
  const Bestandsabzug abzug = Lesen(o.Pfad());
  const Berichtszahlen z = BerichtErrechnen(abzug, D(1, 12, 2025), D(2, 3, 2026));
  // The map below is keyed by Mondays and makes sense for weeks only.
  ASSERT_EQ(z.raster, Raster::Woche);
  std::map<long, long double> woche;  // Tagnummer des Montags → Einnahmen
  // Weeks without a sale are left out, so an article put into a wrong week shows up as an
  // additional or missing key.
  for (const Balken& b : z.umsatz)
    if (b.zahl > 0) woche[Kalender::TagNummer(b.erster.Tag, b.erster.Monat, b.erster.Jahr)] = b.betrag;
  // 30.2. zählt zum 28.2. (Woche ab 23.2.), 33.1. zum 31.1. (ab 26.1.),
  // der 2.12. in seiner Woche (ab 1.12.); Monat 13 in keinen Balken.
  const std::map<long, long double> erwartet = {{Kalender::TagNummer(23, 2, 2026), 10},
                                                {Kalender::TagNummer(26, 1, 2026), 20},
                                                {Kalender::TagNummer(1, 12, 2025), 80}};
  EXPECT_EQ(woche, erwartet);
  // This is the „Uhr“, sold on 5.13.2025 for 40 DM. It counts in the totals of the period but has
  // no bar.
  EXPECT_EQ(z.umsatzOhne.zahl, 1);
  EXPECT_EQ(Pf(z.umsatzOhne.betrag), 4000);
  EXPECT_EQ(z.auszahlungenOhne.zahl, 1);
  // „Uhr“ and „Bild“ are paid out; the first of them on 6.13.2025, which again fits no bar and is
  // counted in auszahlungenOhne.
  EXPECT_EQ(z.ausgezahlt, 2);
  // Der Tisch ist mit dem Eingang am 30.2. im Laden, seine Liegezeit
  // unbekannt; ebenso nichts anderes.
  EXPECT_EQ(z.amEnde.imLaden, 1);
  // The last step takes the articles whose time cannot be reckoned, here the „Tisch“.
  EXPECT_EQ(z.liegezeit[kLiegestufen - 1].zahl, 1);

  const std::string seite = BerichtHtml(abzug, z);
  EXPECT_NE(seite.find("Ohne Balken: 1 Artikel mit einem Verkaufsdatum in Monat 0 oder ab 13, 40,00 DM."),
            std::string::npos);
  EXPECT_NE(seite.find("Ida Weiß &lt;&amp;&quot;b&gt;"), std::string::npos);
  EXPECT_EQ(seite.find("Weiß <"), std::string::npos);
  // The page must stand alone: no script and nothing that would be loaded from elsewhere.
  EXPECT_EQ(seite.find("<script"), std::string::npos);
  EXPECT_EQ(seite.find("http"), std::string::npos);
  EXPECT_EQ(seite.find("url("), std::string::npos);
  // The literal is split after \x01 because a hex escape takes in all hex digits that follow, and
  // „a“ is one. The control character comes out as a space, hence the two spaces before „alt“.
  EXPECT_EQ(HtmlText(CP437("Krug <&\"'> \x01" "alt")), "Krug &lt;&amp;&quot;&#39;&gt;  alt");
}

TEST(Bericht, Befehlszeile) {
  struct Fall {
    std::vector<std::string> argumente;
    const char* meldung;
  } faelle[] = {
      {{"bericht"}, "bericht braucht VON und BIS."},
      {{"bericht", "1.1.2026"}, "bericht braucht VON und BIS."},
      {{"bericht", "1.1.2026", "2.1.2026", "3.1.2026"}, "bericht braucht VON und BIS."},
      {{"bericht", "2.1.2026", "1.1.2026"}, "Der angegebene Zeitraum ist ungültig."},
      {{"bericht", "30.2.2026", "1.3.2026"}, "„30.2.2026“ ist kein Tag des Kalenders."},
      {{"bericht", "1.1.2026", "1.x.2026"}, "„1.x.2026“ ist kein gültiges Datum (T.M.JJJJ)."},
      {{"bericht", "1.1.2026", "2.1.2026", "--format", "csv"}, "bericht schreibt nur HTML und nimmt kein --format."},
      {{"bericht", "1.1.2026", "2.1.2026", "-o"}, "nach -o fehlt der Dateiname."},
      {{"bericht", "1.1.2026", "2.1.2026", "--ab", "3"}, "unbekannte Option „--ab“."},
  };
  TempOrdner daten;
  befehlstest::LadenSchreiben(daten);
  // Names and contents before the first call; compared after the wrong calls and again after the
  // refused targets.
  const auto vorher = befehlstest::Abbild(daten.Pfad());
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.meldung);
    const befehlstest::Lauf l = befehlstest::Aufrufen(f.argumente, daten.Pfad());
    EXPECT_EQ(l.status, 64);
    EXPECT_EQ(l.aus, "");
    // Only the first line is compared; if there were no line end, find gives npos and substr takes
    // the whole text.
    EXPECT_EQ(l.err.substr(0, l.err.find('\n')), std::string("bestand: ") + f.meldung);
  }
  EXPECT_EQ(befehlstest::Abbild(daten.Pfad()), vorher);

  // -o: dieselbe Seite wie auf der Standardausgabe; nie auf eine Datei des
  // Datenordners; ohne Bestand kein Ziel.
  const befehlstest::Lauf aus = befehlstest::Aufrufen({"bericht", "1.3.2026", "31.3.2026"}, daten.Pfad());
  ASSERT_EQ(aus.status, 0) << aus.err;
  TempOrdner ziel;
  const befehlstest::Lauf datei = befehlstest::Aufrufen(
      {"bericht", "-o", (ziel.Pfad() / "b.html").string(), "1.3.2026", "31.3.2026"}, daten.Pfad());
  ASSERT_EQ(datei.status, 0) << datei.err;
  EXPECT_EQ(datei.aus, "");
  // The whole folder is compared, so a temporary file left beside b.html fails the test as well as
  // a different page.
  EXPECT_EQ(befehlstest::Abbild(ziel.Pfad()), (std::map<std::string, std::string>{{"b.html", aus.aus}}));
  for (const char* name : {"Kunden.dat", "12.dat"}) {
    const befehlstest::Lauf l =
        befehlstest::Aufrufen({"bericht", "1.3.2026", "31.3.2026", "-o", (daten.Pfad() / name).string()}, daten.Pfad());
    // The comparison of the data folder after the loop shows that the refusal came before anything
    // was overwritten or created.
    EXPECT_EQ(l.status, 5) << name;
  }
  EXPECT_EQ(befehlstest::Abbild(daten.Pfad()), vorher);
  TempOrdner ohneBestand, leeresZiel;
  const befehlstest::Lauf l = befehlstest::Aufrufen(
      {"bericht", "1.3.2026", "31.3.2026", "-o", (leeresZiel.Pfad() / "b.html").string()}, ohneBestand.Pfad());
  // Without a stock the command ends with 2 and must not leave even an empty b.html.
  EXPECT_EQ(l.status, 2);
  EXPECT_TRUE(leeresZiel.Namen().empty());
}
