// Die Tageskasse: Bildaufbau, laufende Summe, Preisfrage und neuer Preis,
// auch für schon verkaufte Artikel.
#include "kasse/tageskasse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kasse/tageskasse_hilfe.h"
#include "support/bildpruefung.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/felder.h"

using namespace tageskassetest;

// Follows the till through ordinary sales: the screen as it grows step by step, the running sum,
// the price question and the rules for a new price. Checks queued with Pruefen run between the
// scripted keys once Kassieren is called, which also demands that no key is left over. For the
// stored result, a test changes the records in its Laden copy the way the sale should have changed
// them and compares whole files byte for byte, so an unexpected change in another field or record
// fails too.
TEST(Tageskasse, BildaufbauMitPreisfrageUndNeuemPreis) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  t.Pruefen([&] {
    // The title line spans 79 columns: 33 stars, 12 characters for the title with its blanks, and
    // 34 stars. The footer below comes to the same width with 24 + 31 + 24.
    EXPECT_EQ(u.Zeile(2), std::string(33, '*') + " Tageskasse " + std::string(34, '*'));
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 0.00 DM");
    EXPECT_EQ(u.ZelleAn(50, 5), (Zelle{'G', 15, 1, false}));
    // Column 63 is the D of "DM" behind "0.00"; together with column 50 it shows that both ends of
    // the sum have the frame's colours.
    EXPECT_EQ(u.ZelleAn(63, 5), (Zelle{'D', 15, 1, false}));
    EXPECT_EQ(u.Zeile(5, 1, 16), " Kundennummer:  ");
    EXPECT_EQ(u.ZelleAn(2, 5), (Zelle{'K', 15, 1, false}));
    EXPECT_EQ(u.Zeile(7, 1, 16), " Artikelnummer: ");
    EXPECT_EQ(u.ZelleAn(2, 7), (Zelle{'A', 15, 1, false}));
    KastenPruefen(u, 17, 5, 4);
    KastenPruefen(u, 17, 7, 4);
    EXPECT_EQ(u.Zeile(25), std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*'));
    FeldOffen(u, 17, 5);
  });
  t.Text("5").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.ZelleAn(17, 5), (Zelle{'5', 15, 6, false}));
    EXPECT_EQ(u.konsole.CursorSpalte(), 17);
    EXPECT_EQ(u.konsole.CursorZeile(), 7);
  });
  t.Text("1").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.ZelleAn(17, 7), (Zelle{'1', 15, 6, false}));
    EXPECT_EQ(u.Zeile(10), "Preis: 12.50 DM   Ist dies korrekt?");
    EXPECT_EQ(u.ZelleAn(1, 10), (Zelle{'P', 15, 1, false}));
    // JA is highlighted first, so a plain Enter accepts the stored price; the helper Verkauf
    // relies on this.
    KnopfPruefen(u, 10, 12, "  JA  ", 3);
    KnopfPruefen(u, 20, 12, " NEIN ", 6);
    EXPECT_EQ(u.Zeile(15), "");
  });
  t.Rechts().Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(15, 1, 13), " neuer Preis:");
    EXPECT_EQ(u.ZelleAn(2, 15), (Zelle{'n', 15, 1, false}));
    KastenPruefen(u, 17, 15, 6);
    FeldOffen(u, 17, 15);
  });
  t.Text("8").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.ZelleAn(17, 15), (Zelle{'8', 15, 6, false}));
    // The sum takes the newly entered 8 and not the stored 12.50.
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 8.00 DM");
    EXPECT_EQ(u.ZelleAn(50, 5), (Zelle{'G', 15, 1, false}));
    EXPECT_EQ(u.Zeile(18), "Wollen Sie einen weiteren Artikel als verkauft deklarieren?");
    EXPECT_EQ(u.ZelleAn(1, 18), (Zelle{'W', 15, 1, false}));
    KnopfPruefen(u, 10, 20, "  JA  ", 3);
    KnopfPruefen(u, 20, 20, " NEIN ", 6);
  });
  Schluss(t);
  Kassieren(u);
}

TEST(Tageskasse, SummeUeberZweiVerkaeufeUndNeuerBesuchBeginntBeiNull) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  Verkauf(t, "5", "1");
  Weiter(t);
  t.Pruefen([&] {
    // Neuer Gang: das Bild ist neu, nur die Summe bleibt.
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 12.50 DM");
    EXPECT_EQ(u.Zeile(5, 17, 4), "    ");
    EXPECT_EQ(u.Zeile(10), "");
    EXPECT_EQ(u.Zeile(18), "");
  });
  Verkauf(t, "7", "3");
  // 12.50 from the first sale plus 3.00 for Clara's article 3, so the sum runs on across different
  // customers.
  t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 15.50 DM"); });
  Schluss(t);
  Kassieren(u);

  laden.anna[0].SetzevDatum(kHeute);
  laden.clara[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
  EXPECT_FALSE(Protokolliert(u, Gespeichert("Kunden.dat")));
  // Ohne gewählten Kunden wird am Ende nichts geladen.
  EXPECT_EQ(u.protokoll.back(), Gespeichert("7.dat"));

  SkriptTastatur& t2 = u.tastatur;
  // The keyboard is empty again after the first call and simply gets a new script. A second call
  // starts from 0.00, so the sum lives no longer than one visit.
  t2.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 0.00 DM"); }).Esc();
  Kassieren(u);
}

TEST(Tageskasse, NeinUndKommaSpeichertSiebenFuenfMitHeutigemVerkaufsdatum) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  t.Text("5").Enter().Text("1").Enter().Rechts().Enter().Text("7,5").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(15, 17, 6), "7.5   ");
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 7.50 DM");
  });
  Schluss(t);
  Kassieren(u);

  const std::string datei = u.ordner.Lesen("5.dat");
  ASSERT_EQ(datei.size(), 2u * Artikel::kGroesse);
  // vPreis 7.5 als Real48 an Versatz 31, vDatum 22.12.2026 an Versatz 41.
  EXPECT_EQ(datei.substr(Artikel::kvPreis, 6), std::string("\x83\0\0\0\0\x70", 6));
  // The day, the month and a two-byte year with the low byte first: 0x07ea is 2026. The explicit
  // length in these comparisons matters for the price, whose zero bytes would otherwise end the
  // string early.
  EXPECT_EQ(datei.substr(Artikel::kvDatum, 4), std::string("\x16\x0c\xea\x07", 4));
  // Sonst ist kein Byte anders.
  laden.anna[0].SetzevDatum(kHeute);
  laden.anna[0].SetzevPreis(7.5);
  EXPECT_EQ(datei, ArtikelBytes(laden.anna));
}

TEST(Tageskasse, NeuerPreisNachDenRegelnDesBetragsfelds) {
  struct Fall {
    const char* name;
    std::vector<const char*> eingaben;  // jede mit Enter; nur die letzte gilt
    const char* gespeichert;            // Text, wie BetragAusText ihn liest
    const char* summe;
  } faelle[] = {
      {"Punkt am Ende", {"12."}, "12.", "12.00"},
      {"Punkt am Anfang", {".05"}, ".05", "0.05"},
      {"nur ein Punkt ist 0", {"."}, ".", "0.00"},
      {"sechs Ziffern ohne Obergrenze", {"999999"}, "999999", "999999.00"},
      {"siebtes Zeichen fällt weg", {"1234567"}, "123456", "123456.00"},
      {"leer wird neu gefragt", {"", "5"}, "5", "5.00"},
      {"zweiter Punkt wird neu gefragt", {"1.2.3", "4"}, "4", "4.00"},
      // Die Summe zählt den gespeicherten Real48-Wert: getippt wäre .005
      // unter einem halben Pfennig, gespeichert liegt es darüber.
      {"gespeicherter Wert zählt, aufwärts", {".005"}, ".005", "0.01"},
      {"gespeicherter Wert zählt, abwärts", {"1.115"}, "1.115", "1.11"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    Laden laden(u);
    SkriptTastatur& t = u.tastatur;
    t.Text("7").Enter().Text("1").Enter().Rechts().Enter();
    for (std::size_t i = 0; i < f.eingaben.size(); ++i) {
      // The check is queued here but runs later, inside Kassieren, when this loop is long over. It
      // may therefore refer to u and laden, which live until the end of the case, but must not
      // capture i by reference.
      if (i > 0) {
        // Neu gefragt: das Feld ist wieder leer, gespeichert ist noch nichts.
        t.Pruefen([&] {
          // Six empty places plus the shadow: the rejected text is gone and the cursor is back at
          // the start of the field.
          EXPECT_EQ(u.Zeile(15, 17, 7), "      ▀");
          EXPECT_EQ(u.konsole.CursorSpalte(), 17);
          EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
        });
      }
      t.Text(f.eingaben[i]).Enter();
    }
    t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), std::string("Gesamt: ") + f.summe + " DM"); });
    Schluss(t);
    Kassieren(u);

    bool gueltig = false;
    // The expected price goes through the same parser and setter as the fixture records, so
    // rounding on storage is the same on both sides. The sum is checked separately against a
    // literal text.
    laden.clara[0].SetzevPreis(BetragAusText(CP437(f.gespeichert), &gueltig));
    ASSERT_TRUE(gueltig);
    laden.clara[0].SetzevDatum(kHeute);
    EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
  }
}

TEST(Tageskasse, VerkaufterOderAusgezahlterArtikelWirdNochmalVerkauft) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  // Article 2 already has a sale date of 10.12. and a payout date of 15.12.; both sales go through
  // at 3.00, which gives 6.00.
  Verkauf(t, "5", "2");
  Weiter(t);
  Verkauf(t, "5", "2");
  t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 6.00 DM"); });
  Schluss(t);
  Kassieren(u);

  // vDatum wird heute, zDatum bleibt der 15.12.
  laden.anna[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}
