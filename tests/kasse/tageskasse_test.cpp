// Die Tageskasse: Bildaufbau, laufende Summe, Preisfrage und neuer Preis,
// auch für schon verkaufte Artikel.
#include "kasse/tageskasse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kasse/tageskasse_hilfe.h"
#include "support/bildpruefung.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/felder.h"

using namespace tageskassetest;

TEST(Tageskasse, BildaufbauMitPreisfrageUndNeuemPreis) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  // Zwei Eingabekästen (braun, Schatten rechts und darunter), die Summe
  // rechts, der Cursor im ersten Kasten.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
********************************* Tageskasse **********************************


 Kundennummer:      ▀                            Gesamt: 0.00 DM
                 ▀▀▀▀
 Artikelnummer:     ▀
                 ▀▀▀▀
















************************ Kunde: kein Kunde ausgewählt! ************************
)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 1, 9), R"(




                66660

                66660


)");
    EXPECT_EQ(Vordergrundkarte(u.konsole, 1, 9), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF


 FFFFFFFFFFFFF      1                            FFFFFFF FFFF FF
                 0000
 FFFFFFFFFFFFFF     1
                 0000

)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 10, 25), std::string(17, '\n'));
    FeldOffen(u, 17, 5);
  });
  t.Text("5").Enter();
  // Die Nummer bleibt weiß auf braun stehen, weiter im zweiten Kasten.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 5, 6), R"(
 Kundennummer:  5   ▀                            Gesamt: 0.00 DM
                 ▀▀▀▀
)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 5, 5), R"(
                66660
)");
    EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 5), R"(
 FFFFFFFFFFFFF  F   1                            FFFFFFF FFFF FF
)");
    FeldOffen(u, 17, 7);
  });
  t.Text("1").Enter();
  // Die Preisfrage, JA (cyan) vorgewählt; darunter noch nichts.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 7, 16), R"(
 Artikelnummer: 1   ▀
                 ▀▀▀▀

Preis: 12.50 DM   Ist dies korrekt?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀



)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 7, 16), R"(
                66660




         3333330   6666660




)");
    EXPECT_EQ(Vordergrundkarte(u.konsole, 7, 16), R"(
 FFFFFFFFFFFFFF F   1
                 0000

FFFFFF FFFFF FF   FFF FFFF FFFFFFFF

           FF  1    FFFF 1
          000000    000000



)");
  });
  t.Rechts().Enter();
  // NEIN: ein Kasten für den neuen Preis, sechs Zeichen breit.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 15, 17), R"(
 neuer Preis:         ▀
                 ▀▀▀▀▀▀

)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 15, 17), R"(
                6666660


)");
    EXPECT_EQ(Vordergrundkarte(u.konsole, 15, 17), R"(
 FFFFF FFFFFF         1
                 000000

)");
    FeldOffen(u, 17, 15);
  });
  t.Text("8").Enter();
  // Das ganze Bild danach zeigt tageskasse_bild_test; hier zählt die Summe
  // den neuen Preis.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 5, 5), R"(
 Kundennummer:  5   ▀                            Gesamt: 8.00 DM
)");
    EXPECT_EQ(Bildtext(u.konsole, 15, 18), R"(
 neuer Preis:   8     ▀
                 ▀▀▀▀▀▀

Wollen Sie einen weiteren Artikel als verkauft deklarieren?
)");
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
  // Neuer Gang auf frischem Bild (tageskasse_bild_test), nur die Summe
  // bleibt.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 5, 5), R"(
 Kundennummer:      ▀                            Gesamt: 12.50 DM
)");
  });
  Verkauf(t, "7", "3");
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
  t2.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 0.00 DM"); }).Esc();
  Kassieren(u);
}

TEST(Tageskasse, NeinUndKommaSpeichertSiebenFuenfMitHeutigemVerkaufsdatum) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  t.Text("5").Enter().Text("1").Enter().Rechts().Enter().Text("7,5").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 15, 15), R"(
 neuer Preis:   7.5   ▀
)");
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 7.50 DM");
  });
  Schluss(t);
  Kassieren(u);

  const std::string datei = u.ordner.Lesen("5.dat");
  ASSERT_EQ(datei.size(), 2u * Artikel::kGroesse);
  // vPreis 7.5 als Real48 an Versatz 31, vDatum 22.12.2026 an Versatz 41.
  EXPECT_EQ(datei.substr(Artikel::kvPreis, 6), std::string("\x83\0\0\0\0\x70", 6));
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
      if (i > 0) {
        // Neu gefragt: das Feld ist wieder leer, gespeichert ist noch nichts.
        t.Pruefen([&] {
          EXPECT_EQ(Bildtext(u.konsole, 15, 15), R"(
 neuer Preis:         ▀
)");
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
