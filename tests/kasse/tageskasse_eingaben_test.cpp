// Die Tageskasse mit falschen Nummern, mit einer anderen Kundin als der
// gewählten (Fußzeile, Zurückladen) und mit Esc, das nur im Kundenfeld
// wirkt.
#include "kasse/tageskasse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artikel/artikelliste.h"
#include "kasse/tageskasse_hilfe.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"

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
    // Selects the customer in place 1, Anna with number 5. The cases therefore cover both the
    // selected customer and another one, Eva with number 8, who has no articles.
    Laden laden(u, 1);
    const auto vorher = u.ordner.Abbild();
    SkriptTastatur& t = u.tastatur;
    t.Text(f.kunde).Enter().Text(f.artikel).Enter();
    // The check is queued between the keys and runs in the middle of Kassieren, when the script
    // reaches it. Nothing happens on the screen before Kassieren is called below.
    t.Pruefen([&] {
      // Keine Preisfrage: gleich die Frage nach dem nächsten Artikel, JA
      // (cyan) vorgewählt.
      EXPECT_EQ(Bildtext(u.konsole, 9, 21), R"(

Diesen Artikel gibt es nicht!







Wollen Sie einen weiteren Artikel als verkauft deklarieren?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀
)");
      EXPECT_EQ(Hintergrundkarte(u.konsole, 9, 21), R"(











         3333330   6666660

)");
      EXPECT_EQ(Vordergrundkarte(u.konsole, 9, 21), R"(

FFFFFF FFFFFFF FFFF FF FFFFFF







FFFFFF FFF FFFFF FFFFFFFF FFFFFFF FFF FFFFFFFF FFFFFFFFFFFF

           FF  1    FFFF 1
          000000    000000
)");
      // A failed lookup must not add anything to the total.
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
  // Das Bild wie zu Anfang (tageskasse_test): das Feld leer, keine Meldung;
  // nichts geladen.
  std::string anfang, anfangGrund;
  // Records the untouched screen when the till first waits for input; the later checks compare
  // against it.
  t.Pruefen([&] {
    anfang = Bildtext(u.konsole);
    anfangGrund = Hintergrundkarte(u.konsole);
  });
  auto leeresFeld = [&] {
    EXPECT_EQ(Bildtext(u.konsole), anfang);
    EXPECT_EQ(Hintergrundkarte(u.konsole), anfangGrund);
    EXPECT_EQ(u.konsole.CursorSpalte(), 17);
    EXPECT_EQ(u.konsole.CursorZeile(), 5);
    // The refusal is decided without any file access; files are read only once a number is
    // accepted.
    EXPECT_TRUE(u.protokoll.empty());
  };
  // An unknown number, zero and an empty input all lead back to the same empty field.
  t.Text("99").Enter().Pruefen(leeresFeld);
  t.Text("0").Enter().Pruefen(leeresFeld);
  t.Enter().Pruefen(leeresFeld);
  // Vier Ziffern höchstens, andere Tasten und Pfeile zählen nicht,
  // Rückschritt nimmt zurück: "0005" ist Kundin 5.
  t.Text("x00").Sonder(taste::Hoch).Text("09").Rueck().Text("57").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 5, 5), R"(
 Kundennummer:  0005▀                            Gesamt: 0.00 DM
)");
    // The accepted number triggers exactly one load, customers first and then the article file.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 5.dat"}));
  });
  t.Text("1").Enter().Enter();
  Schluss(t);
  Kassieren(u);
  // The expected file is built from the test's own copy: only the sale date changes, as the price
  // was confirmed with Enter.
  laden.anna[0].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}

TEST(Tageskasse, AndereKundinLaesstAuswahlUndFusszeileUndLaedtZurueck) {
  Umgebung u;
  Laden laden(u, 1);
  SkriptTastatur& t = u.tastatur;
  t.Text("7").Enter().Text("1").Enter();
  t.Pruefen([&] {
    // The selection stays on Anna although the table holds Clara's articles at this moment. Saving
    // under the selected customer now would write Clara's articles into Anna's file, which is why
    // the till has to load Anna's back before it returns.
    EXPECT_EQ(u.bestand.AktuellerKunde, 1);
    EXPECT_EQ(Bildtext(u.konsole, 25, 25), R"(
**************************** Kunde: Anna Berg   5 *****************************
)");
    // Die Tabelle hält gerade Claras Artikel.
    EXPECT_EQ(Bildtext(u.konsole, 10, 10), R"(
Preis: 20.00 DM   Ist dies korrekt?
)");
  });
  t.Enter();
  Schluss(t);
  Kassieren(u);

  EXPECT_EQ(u.bestand.AktuellerKunde, 1);
  EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(laden.anna));
  // The reload must be the last thing in the log, after the sale has been saved.
  const std::vector<std::string> schluss(u.protokoll.end() - 2, u.protokoll.end());
  EXPECT_EQ(schluss, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 5.dat"}));
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"),
            KundenBytes({KundeMit(5, "Anna", "Berg"), KundeMit(7, "Clara", "Dorn"), KundeMit(8, "Eva", "Falk")}));

  // Die Liste, die danach geöffnet wird, zeigt und schreibt nur Annas Artikel.
  SkriptTastatur& liste = u.tastatur;
  // The empty row after Vase shows that none of Clara's articles are left in the table.
  liste.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 4, 8), R"(
║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║vPreis║zDatum    ║wo  ║
╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╬════╣
║  1║Lampe                 ║ 1.12.2026║  6.00║unverkauft║ 12.50║ unbezahlt║A1  ║
║  2║Vase                  ║ 2.12.2026║  1.50║10.12.2026║  3.00║15.12.2026║B2  ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
)");
  }).Esc();
  Artikelliste(u.p, 'b', 'a', 0, 0);
  EXPECT_EQ(liste.Uebrig(), 0u);
  // Opening and closing the list must leave Anna's file as it was, even after the sale to another
  // customer.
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
    // Digits already typed are dropped by Esc and are not looked up as a customer number.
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
  // This Esc falls on the question about another article and leaves it open. The total already
  // shows the new price of 4.00 instead of the stored 12.50.
  t.Esc().Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 4.00 DM"); });
  Schluss(t);
  Kassieren(u);
  laden.anna[0].SetzevDatum(kHeute);
  // The changed price is saved with the article, not just added to the total.
  laden.anna[0].SetzevPreis(4);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}

TEST(Tageskasse, EscNachVerkaufFuerAndereKundinLaesstDieGewaehlteHeil) {
  Umgebung u;
  Laden laden(u, 1);
  SkriptTastatur& t = u.tastatur;
  Verkauf(t, "7", "3");
  Weiter(t);
  // The number typed before Esc must not load customer 7 again; the log below holds only one read
  // of her file.
  t.Text("7").Esc();
  Kassieren(u);

  // Article number 3 is the second entry in Clara's list, hence index 1.
  laden.clara[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
  // Nach dem Verkauf wird nur noch zurückgeladen, nichts geschrieben.
  EXPECT_EQ(u.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 7.dat",
                                                   Gespeichert("7.dat"), "Lesen Kunden.dat",
                                                   "Lesen 5.dat"}));
  // ArtikelSpeichern below gets only a file name and writes what the table holds, so Anna's
  // articles must be back in it by now.
  EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(laden.anna));
  // Jedes spätere Speichern der Gewählten schreibt ihre eigenen Artikel.
  u.bestand.ArtikelSpeichern(u.bestand.KundeIn(u.bestand.AktuellerKunde).Artikeldatei());
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}
