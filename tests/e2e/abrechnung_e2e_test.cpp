// Das gebaute Programm im Terminal: eine Abrechnung über einen erzeugten
// Bestand, gedruckt über einen eigenen "lp", Zeile für Zeile mit dem
// Bericht verglichen, den der Test selbst aus den Sätzen baut; und Artikel
// löschen mit der Zahl auf dem Bildschirm und den Dateien danach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/bedienung.h"
#include "bench/erzeuger.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

// ---- eigene Formatierung des Tests, unabhängig vom Programm ----

std::string Rechts(std::string s, std::size_t breite) {
  // Text that already has the width stays uncut. The test before the subtraction also matters
  // because the sizes are unsigned and would wrap round.
  if (s.size() < breite) s.insert(0, breite - s.size(), ' ');
  return s;
}

// Takes the sign off first and puts it back at the front: -5 becomes "-0.05", where the whole part
// 0 alone would lose the minus. The remainder is padded to two digits, so 1205 gives "12.05".
std::string Pfennig(long long p) {
  const long long b = p < 0 ? -p : p;
  std::string rest = std::to_string(b % 100);
  if (rest.size() < 2) rest.insert(0, 1, '0');
  std::string text = p < 0 ? "-" : "";
  return text.append(std::to_string(b / 100)).append(".").append(rest);
}

// Rounds to whole pfennigs, 12.5 to 1250, so that the totals are added as integers and gather no
// rounding errors.
long long Pfennige(long double betrag) { return std::llround(betrag * 100); }

// Die Zeichen, die der Erzeuger benutzt: ASCII und die Umlaute in CP437.
std::string NachUtf8(const std::string& cp437) {
  static const std::map<unsigned char, std::string> umlaute = {
      {132, "ä"}, {148, "ö"}, {129, "ü"}, {142, "Ä"}, {153, "Ö"}, {154, "Ü"}, {225, "ß"}};
  std::string s;
  for (const char zeichen : cp437) {
    // char may be signed; without the cast the umlaut bytes above 127 could be negative and would
    // pass as ASCII in the comparison below.
    const auto c = static_cast<unsigned char>(zeichen);
    if (c < 128) {
      s += static_cast<char>(c);
    } else {
      const auto it = umlaute.find(c);
      EXPECT_NE(it, umlaute.end()) << "unerwartetes Zeichen " << int(c);
      // EXPECT_NE does not stop the function, so an unknown character gets a "?" instead of
      // reading through the end iterator.
      s += it != umlaute.end() ? it->second : "?";
    }
  }
  return s;
}

// Repeats a whole string, because "═" has three bytes in UTF-8 and the fill constructor of
// std::string repeats only a single char.
std::string Laenge(const std::string& mitte, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += mitte;
  return s;
}

std::string Rahmen(const char* l, const char* m, const char* r) {
  return std::string(l) + Laenge("═", 5) + m + Laenge("═", 5) + m + Laenge("═", 22) + m + Laenge("═", 13) +
         m + Laenge("═", 13) + m + Laenge("═", 13) + r;
}

// Year, month and day in this order make the tuple comparison chronological. With the day in
// front, 1.3. would come before 27.2.
std::tuple<int, int, int> Schluessel(Datum d) { return {d.Jahr, d.Monat, d.Tag}; }

// Der erwartete Bericht: jeder Artikel, dessen Verkaufstag im Zeitraum
// liegt, nach Tag, bei gleichem Tag in der Reihenfolge der Kunden und der
// Datei.
std::vector<std::string> ErwarteterBericht(const std::vector<ErzeugterKunde>& bestand, Datum von, Datum bis) {
  // Holds only a pointer to the article; it stays valid because bestand is not changed while the
  // report is built.
  struct Posten {
    Datum tag;
    int kunde;
    const Artikel* artikel;
  };
  std::vector<Posten> posten;
  for (const auto& ek : bestand)
    for (const Artikel& a : ek.artikel) {
      const Datum v = a.vDatum();
      // Day 0 marks an unsold article. Both ends of the period count, so sales on von and on bis
      // belong to the report.
      if (v.Tag != 0 && Schluessel(v) >= Schluessel(von) && Schluessel(v) <= Schluessel(bis))
        posten.push_back({v, ek.kunde.Kundennummer(), &a});
    }
  // The items were collected by customer and file order, and stable_sort keeps that order within a
  // day. std::sort would not guarantee it.
  std::stable_sort(posten.begin(), posten.end(),
                   [](const Posten& x, const Posten& y) { return Schluessel(x.tag) < Schluessel(y.tag); });

  std::vector<std::string> z = {
      "",
      "Abrechnung vom " + SollDatumKurz(von) + " bis zum " + SollDatumKurz(bis),
      Rahmen("╔", "╦", "╗"),
      "║Kunde║A.Nr.║               Artikel║Einkaufspreis║Verkaufspreis║Verkaufsdatum║",
      Rahmen("╠", "╬", "╣"),
  };
  long long einnahmen = 0, ausgaben = 0;
  for (const Posten& p : posten) {
    const Artikel& a = *p.artikel;
    // Still CP437, one byte per character, so 22 minus the size is the number of blanks needed.
    // After NachUtf8 an umlaut would count twice. Names must not exceed 22 bytes.
    const std::string bez = a.Bezeichnung().Bytes();
    einnahmen += Pfennige(a.vPreis());
    // Only articles sold in the period reach this loop, so the expenses are their purchase prices
    // and not those of the whole stock.
    ausgaben += Pfennige(a.ePreis());
    z.push_back("║" + Rechts(std::to_string(p.kunde), 5) + "║" + Rechts(std::to_string(a.Nr()), 5) + "║" +
                std::string(22 - bez.size(), ' ') + NachUtf8(bez) + "║" + Rechts(Pfennig(Pfennige(a.ePreis())), 13) +
                "║" + Rechts(Pfennig(Pfennige(a.vPreis())), 13) + "║" + Rechts(std::to_string(p.tag.Tag), 5) + "." +
                Rechts(std::to_string(p.tag.Monat), 2) + "." + Rechts(std::to_string(p.tag.Jahr), 4) + "║");
  }
  z.push_back(Rahmen("╚", "╩", "╝"));
  z.push_back("Gesamteinnahmen: " + Pfennig(einnahmen));
  z.push_back("Gesamtausgaben:  " + Pfennig(ausgaben));
  // Can be negative when goods were sold below their purchase price; Pfennig then writes the
  // minus.
  z.push_back("Gesamtgewinn:    " + Pfennig(einnahmen - ausgaben));
  z.push_back("");
  return z;
}

// Zurück im Hauptmenü: Esc beendet.
void Beenden(Tmux& t) {
  // Esc is sent only after the main menu has appeared. A failure here ends this helper, not the
  // calling test.
  ASSERT_NO_FATAL_FAILURE(HauptmenueAbwarten(t));
  MitEscBeenden(t);
}

}  // namespace

// The period from 27.2. to 3.3. crosses a month end, so selection and sorting by the day number
// alone would give a different report.
TEST(AbrechnungE2e, BerichtUeberLpWieAusDenSaetzenErwartet) {
  TempOrdner daten, bin;
  const Erzeugerwahl w{.kunden = 5, .artikel = 8, .tage = 12, .samen = 11, .beginn = D(24, 2, 2026)};
  const auto bestand = BestandErzeugenIn(daten.Pfad(), w);
  ASSERT_NO_FATAL_FAILURE(ErsatzLp(bin, bin.Pfad() / "druck.txt"));
  const Datum von = D(27, 2, 2026), bis = D(3, 3, 2026);
  const std::vector<std::string> erwartet = ErwarteterBericht(bestand, von, bis);
  // Ten lines are there even without sales: five at the top, the bottom edge, three totals and the
  // empty line. More than 12 means at least three sales.
  ASSERT_GT(erwartet.size(), 12u) << "der Zeitraum braucht Verkäufe";
  // Taken before the program starts, as the report must leave the data files unchanged.
  const auto vorher = daten.Abbild();

  Tmux t({.ordner = daten.Pfad(), .pfadVorne = bin.Pfad()});
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 5));
  ASSERT_TRUE(t.Warten(" von:", 1, 6)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "27.2.2026", 8, 6));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "3.3.2026", 8, 8));
  ASSERT_TRUE(t.Warten("Schalten Sie nun ihren Drucker ein!", 1, 10)) << t.BildText();
  t.Taste("Enter");
  // The program is back in the main menu and then ended before the printed file is read.
  Beenden(t);

  ASSERT_TRUE(bin.Existiert("druck.txt"));
  const std::vector<std::string> gedruckt = TextZeilen(bin.Lesen("druck.txt"));
  // Stops on a different length, since the loop uses the same index for both lists.
  ASSERT_EQ(gedruckt.size(), erwartet.size());
  for (std::size_t i = 0; i < erwartet.size(); ++i) EXPECT_EQ(gedruckt[i], erwartet[i]) << "Zeile " << i + 1;
  EXPECT_FALSE(daten.Existiert("rechen.dat"));
  EXPECT_EQ(daten.Abbild(), vorher);
}

// The expected files are built from the generated records with the test's own rule and compared
// byte by byte with what the program leaves behind.
TEST(AbrechnungE2e, ArtikelLoeschenZeigtDieZahlUndSchreibtDieDateien) {
  TempOrdner daten;
  const Erzeugerwahl w{
      .kunden = 4, .artikel = 10, .tage = 20, .samen = 5, .beginn = D(20, 2, 2026), .ausgezahltProzent = 60};
  const auto bestand = BestandErzeugenIn(daten.Pfad(), w);
  const Datum grenze = D(1, 3, 2026);
  long erwartet = 0;
  std::map<std::string, std::string> dateien;
  for (const auto& ek : bestand) {
    std::string rest;
    for (const Artikel& a : ek.artikel) {
      const Datum z = a.zDatum();
      // Deleted is what was both sold and paid out, with a payment date up to and including the
      // limit.
      if (z.Tag != 0 && a.vDatum().Tag != 0 && Schluessel(z) <= Schluessel(grenze)) {
        ++erwartet;
      } else {
        // Kept records are appended unchanged and in their old order, so the comparison also
        // notices a reordered file.
        rest.append(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size());
      }
    }
    dateien[ek.kunde.Artikeldatei().Bytes()] = rest;
  }
  // Without a single deletion the test would pass for a program that does nothing.
  ASSERT_GT(erwartet, 0);
  const std::string kunden = daten.Lesen("Kunden.dat");

  Tmux t({.ordner = daten.Pfad()});
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 4));
  ASSERT_TRUE(t.Warten(" Tag:", 1, 7)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "1", 10, 7));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "3", 10, 9));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "2026", 10, 11));
  ASSERT_TRUE(t.Warten("Es wurden " + std::to_string(erwartet) + " Artikel gelöscht.", 1, 18)) << t.BildText();
  EXPECT_EQ(t.Zeile(19), "Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.");
  // Read while the program still waits for a key, so the files must be complete once the message
  // is on the screen.
  for (const auto& [name, inhalt] : dateien) EXPECT_EQ(daten.Lesen(name), inhalt) << name;
  EXPECT_EQ(daten.Lesen("Kunden.dat"), kunden);
  t.Text("x");
  Beenden(t);
}
