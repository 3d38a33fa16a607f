// Die Tageskasse: Bildaufbau, laufende Summe, neuer Preis, Verkauf an jeden
// Kunden und das Zurückladen der Artikel des gewählten Kunden.
#include "kasse/tageskasse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "artikel/artikelliste.h"
#include "support/bildpruefung.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"

namespace {

const Datum kHeute = D(22, 12, 2026);

// Kundin 5 (Platz 1), Kundin 7 (Platz 2) und Kundin 8 ohne Artikel.
struct Laden {
  std::vector<Artikel> anna = {
      ArtikelMit(1, "Lampe", 6, 12.5, D(1, 12, 2026), {}, {}, "A1"),
      ArtikelMit(2, "Vase", 1.5, 3, D(2, 12, 2026), D(10, 12, 2026), D(15, 12, 2026), "B2"),
  };
  std::vector<Artikel> clara = {
      ArtikelMit(1, "Stuhl", 10, 20, D(3, 12, 2026)),
      ArtikelMit(3, "Tisch", 2, 3, D(4, 12, 2026)),
  };

  explicit Laden(Umgebung& u, int gewaehlt = 0) {
    u.Kunden({KundeMit(5, "Anna", "Berg"), KundeMit(7, "Clara", "Dorn"), KundeMit(8, "Eva", "Falk")});
    u.Artikel(5, anna);
    u.Artikel(7, clara);
    u.Laden(gewaehlt);
  }
};

// Kundennummer und Artikelnummer tippen; der Preis wird bestätigt.
void Verkauf(SkriptTastatur& t, const char* kunde, const char* artikel) {
  t.Text(kunde).Enter().Text(artikel).Enter().Enter();
}
void Weiter(SkriptTastatur& t) { t.Enter(); }
void Schluss(SkriptTastatur& t) { t.Rechts().Enter(); }

bool Protokolliert(const Umgebung& u, const std::string& eintrag) {
  for (const auto& e : u.protokoll)
    if (e == eintrag) return true;
  return false;
}

}  // namespace

TEST(Tageskasse, BildaufbauMitPreisfrageUndNeuemPreis) {
  Umgebung u;
  Laden laden(u);
  SkriptTastatur& t = u.tastatur;
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(2), std::string(33, '*') + " Tageskasse " + std::string(34, '*'));
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 0.00 DM");
    EXPECT_EQ(u.ZelleAn(50, 5), (Zelle{'G', 15, 1, false}));
    EXPECT_EQ(u.ZelleAn(63, 5), (Zelle{'D', 15, 1, false}));
    EXPECT_EQ(u.Zeile(5, 1, 16), " Kundennummer:  ");
    EXPECT_EQ(u.ZelleAn(2, 5), (Zelle{'K', 15, 1, false}));
    EXPECT_EQ(u.Zeile(7, 1, 16), " Artikelnummer: ");
    EXPECT_EQ(u.ZelleAn(2, 7), (Zelle{'A', 15, 1, false}));
    KastenPruefen(u, 17, 5, 4);
    KastenPruefen(u, 17, 7, 4);
    EXPECT_EQ(u.Zeile(25), std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*'));
    EXPECT_EQ(u.konsole.CursorSpalte(), 17);
    EXPECT_EQ(u.konsole.CursorZeile(), 5);
    EXPECT_EQ(u.konsole.Vordergrund(), 15);
    EXPECT_EQ(u.konsole.Hintergrund(), 6);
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
    EXPECT_EQ(u.Zeile(12, 10, 17), "  JA  ▀    NEIN ▀");
    EXPECT_EQ(u.ZelleAn(10, 12).hg, 3);
    EXPECT_EQ(u.ZelleAn(20, 12).hg, 6);
    EXPECT_EQ(u.Zeile(13, 11, 16), "▀▀▀▀▀▀    ▀▀▀▀▀▀");
    EXPECT_EQ(u.Zeile(15), "");
  });
  t.Rechts().Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(15, 1, 13), " neuer Preis:");
    EXPECT_EQ(u.ZelleAn(2, 15), (Zelle{'n', 15, 1, false}));
    KastenPruefen(u, 17, 15, 6);
    EXPECT_EQ(u.konsole.CursorSpalte(), 17);
    EXPECT_EQ(u.konsole.CursorZeile(), 15);
    EXPECT_EQ(u.konsole.Vordergrund(), 15);
    EXPECT_EQ(u.konsole.Hintergrund(), 6);
  });
  t.Text("8").Enter();
  t.Pruefen([&] {
    EXPECT_EQ(u.ZelleAn(17, 15), (Zelle{'8', 15, 6, false}));
    EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 8.00 DM");
    EXPECT_EQ(u.ZelleAn(50, 5), (Zelle{'G', 15, 1, false}));
    EXPECT_EQ(u.Zeile(18), "Wollen Sie einen weiteren Artikel als verkauft deklarieren?");
    EXPECT_EQ(u.ZelleAn(1, 18), (Zelle{'W', 15, 1, false}));
    EXPECT_EQ(u.Zeile(20, 10, 17), "  JA  ▀    NEIN ▀");
    EXPECT_EQ(u.ZelleAn(10, 20).hg, 3);
    EXPECT_EQ(u.ZelleAn(20, 20).hg, 6);
    EXPECT_EQ(u.Zeile(21, 11, 16), "▀▀▀▀▀▀    ▀▀▀▀▀▀");
  });
  Schluss(t);
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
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
  t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 15.50 DM"); });
  Schluss(t);
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);

  laden.anna[0].SetzevDatum(kHeute);
  laden.clara[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
  EXPECT_FALSE(Protokolliert(u, Gespeichert("Kunden.dat")));
  // Ohne gewählten Kunden wird am Ende nichts geladen.
  EXPECT_EQ(u.protokoll.back(), Gespeichert("7.dat"));

  SkriptTastatur& t2 = u.tastatur;
  t2.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 0.00 DM"); }).Esc();
  Tageskasse(u.p);
  EXPECT_EQ(t2.Uebrig(), 0u);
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
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);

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
          EXPECT_EQ(u.Zeile(15, 17, 7), "      ▀");
          EXPECT_EQ(u.konsole.CursorSpalte(), 17);
          EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
        });
      }
      t.Text(f.eingaben[i]).Enter();
    }
    t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), std::string("Gesamt: ") + f.summe + " DM"); });
    Schluss(t);
    Tageskasse(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);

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
  Verkauf(t, "5", "2");
  Weiter(t);
  Verkauf(t, "5", "2");
  t.Pruefen([&] { EXPECT_EQ(u.Zeile(5, 50), "Gesamt: 6.00 DM"); });
  Schluss(t);
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);

  // vDatum wird heute, zDatum bleibt der 15.12.
  laden.anna[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}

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
    Tageskasse(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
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
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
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
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);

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
    Tageskasse(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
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
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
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
  Tageskasse(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);

  laden.clara[1].SetzevDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("7.dat"), ArtikelBytes(laden.clara));
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
  // Nach dem Verkauf wird nur noch zurückgeladen, nichts geschrieben.
  EXPECT_EQ(u.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 7.dat",
                                                   Gespeichert("7.dat"), "Lesen Kunden.dat",
                                                   "Lesen 5.dat"}));
  EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(laden.anna));
  // Jedes spätere Speichern der Gewählten schreibt ihre eigenen Artikel.
  u.bestand.ArtikelSpeichern(u.bestand.KundeIn(u.bestand.AktuellerKunde).Artikeldatei().Bytes());
  EXPECT_EQ(u.ordner.Lesen("5.dat"), ArtikelBytes(laden.anna));
}
