// Die Tageskasse mit falschen Nummern, mit einer anderen Kundin als der
// gewählten (Fußzeile, Zurückladen) und mit Esc, das nur im Kundenfeld
// wirkt.
#include "kasse/tageskasse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artikel/artikelliste.h"
#include "kasse/tageskasse_hilfe.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using namespace tageskassetest;

TEST(Tageskasse, UnbekannterArtikelMeldetUndAendertKeineDatei) {
  struct Fall {
    const char* name;
    const char* kunde;
    const char* artikel;
  } faelle[] = {
      {"Artikel 0", "5", "0"},
      {"leere Eingabe", "5", ""},
      {"Nummer, die es nicht gibt", "5", "3"},
      {"Kundin ohne Artikel", "8", "1"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    Laden laden(u, 1);
    const auto vorher = u.ordner.Abbild();
    SkriptTastatur& t = u.tastatur;
    t.Text(f.kunde).Enter().Text(f.artikel).Enter();
    t.Pruefen([&] {
      EXPECT_EQ(u.Zeile(10), "Diesen Artikel gibt es nicht!");
      EXPECT_EQ(u.ZelleAn(1, 10), (Zelle{'D', 15, 1, false}));
      // Keine Preisfrage: gleich die Frage nach dem nächsten Artikel.
      EXPECT_EQ(u.Zeile(12), "");
      EXPECT_EQ(u.Zeile(18), "Wollen Sie einen weiteren Artikel als verkauft deklarieren?");
      EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 0.00 DM");
    });
    Schluss(t);
    Kassieren(u);
    EXPECT_EQ(u.ordner.Abbild(), vorher);
    for (const auto& e : u.protokoll) EXPECT_EQ(e.rfind("ArtikelSpeichern", 0), std::string::npos) << e;
  }
}

TEST(Tageskasse, UnbekannteKundennummerWirdStillNeuGefragt) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  auto leeresFeld = [&] {
    EXPECT_EQ(u.Zeile(5, 17, 5), "    ▀");
    for (int sp = 17; sp <= 20; ++sp) EXPECT_EQ(u.ZelleAn(sp, 5).hg, 6) << sp;
    EXPECT_EQ(u.konsole.CursorSpalte(), 17);
    EXPECT_EQ(u.konsole.CursorZeile(), 5);
    // Keine Meldung, nichts geladen.
    for (int z = 9; z <= 24; ++z) EXPECT_EQ(u.Zeile(z), "") << z;
    EXPECT_TRUE(u.protokoll.empty());
  };
  t.Text("99").Enter().Pruefen(leeresFeld);
  t.Text("0").Enter().Pruefen(leeresFeld);
  t.Enter().Pruefen(leeresFeld);
  // Vier Ziffern höchstens, andere Tasten und Pfeile zählen nicht,
  // Rückschritt nimmt zurück: "0005" ist Kundin 5.
  t.Text("x00").Sonder(taste::Hoch).Text("09").Rueck().Text("57").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(5, 17, 4), "0005");
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 5.dat"}));
  });
  t.Text("1").Enter().Enter();
  Schluss(t);
  Kassieren(u);
  laden.anna[0].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}

TEST(Tageskasse, AndereKundinLaesstAuswahlUndFusszeileUndLaedtZurueck) {
  Umgebung u;
  Laden laden(u, 1);
  SkriptTastatur& t = u.tastatur;
  const Cp437Text fuss = Zentriert(CP437("Kunde: Anna Berg   5"));
  t.Text("7").Enter().Text("1").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.bestand.AktuellerKunde, 1);
    EXPECT_EQ(u.Zeile(25), Cp437NachUtf8(fuss));
    // Die Tabelle hält gerade Claras Artikel.
    EXPECT_EQ(u.Zeile(10), "Preis: 20.00 DM   Ist dies korrekt?");
  });
  t.Enter();
  Schluss(t);
  Kassieren(u);

  EXPECT_EQ(u.bestand.AktuellerKunde, 1);
  EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(laden.anna));
  const std::vector<std::string> schluss(u.protokoll.end() - 2, u.protokoll.end());
  EXPECT_EQ(schluss, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 5.dat"}));
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"),
            KundenBytes({KundeMit(5, "Anna", "Berg"), KundeMit(7, "Clara", "Dorn"), KundeMit(8, "Eva", "Falk")}));

  // Die Liste, die danach geöffnet wird, zeigt und schreibt nur Annas Artikel.
  SkriptTastatur& liste = u.tastatur;
  liste.Pruefen([&] {
    EXPECT_EQ(u.Zeile(6, 2, 9), "  1║Lampe");
    EXPECT_EQ(u.Zeile(7, 2, 8), "  2║Vase");
    EXPECT_EQ(u.Zeile(8, 2, 3), "   ");
  }).Esc();
  Artikelliste(u.p, 'b', 'a', 0, 0);
  EXPECT_EQ(liste.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
  laden.clara[0].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
}

TEST(Tageskasse, EscImKundenfeldOhneKundenKehrtZurueck) {
  struct Fall {
    const char* name;
    const char* vorher;  // vor Esc getippt
  } faelle[] = {{"sofort", ""}, {"nach Ziffern", "12"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    u.Kunden({});
    u.Laden();
    const auto vorher = u.ordner.Abbild();
    SkriptTastatur& t = u.tastatur;
    t.Text(f.vorher).Esc();
    Kassieren(u);
    EXPECT_EQ(u.ordner.Abbild(), vorher);
    EXPECT_TRUE(u.protokoll.empty());
  }
}

TEST(Tageskasse, EscWirktNurImKundenfeld) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  t.Text("5").Enter();
  t.Text("1").Esc().Enter();              // Artikelfeld: Esc zählt nicht
  t.Esc().Rechts().Enter();               // Preisfrage: NEIN
  t.Text("4").Esc().Enter();              // neuer Preis 4
  t.Esc().Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 4.00 DM"); });
  Schluss(t);
  Kassieren(u);
  laden.anna[0].SetzevDatum(kHeute);
  laden.anna[0].SetzevPreis(4);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}

TEST(Tageskasse, EscNachVerkaufFuerAndereKundinLaesstDieGewaehlteHeil) {
  Umgebung u;
  Laden laden(u, 1);
  SkriptTastatur& t = u.tastatur;
  Verkauf(t, "7", "3");
  Weiter(t);
  t.Text("7").Esc();
  Kassieren(u);

  laden.clara[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
  // Nach dem Verkauf wird nur noch zurückgeladen, nichts geschrieben.
  EXPECT_EQ(u.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 7.dat",
                                                   Gespeichert("7.dat"), "Lesen Kunden.dat",
                                                   "Lesen 5.dat"}));
  EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(laden.anna));
  // Jedes spätere Speichern der Gewählten schreibt ihre eigenen Artikel.
  u.bestand.ArtikelSpeichern(u.bestand.KundeIn(u.bestand.AktuellerKunde).Artikeldatei());
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}
