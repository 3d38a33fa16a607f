// Kunde bearbeiten: das Untermenü, die drei Textänderungen und der Wechsel
// der Kundennummer samt Umzug der Artikel, auch bei einem Abbruch mittendrin.
#include "app/menuetexte.h"
#include "kunden/kunde_bearbeiten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "kunden/kunden_hilfe.h"
#include "support/bildpruefung.h"
#include "support/stromausfall_dateisystem.h"
#include "store/fehler.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using kundentest::KundenAufPlatte;

namespace {

Kunde Anna() {
  Kunde k = KundeMit(5, "Anna", "Zeller");
  k.SetzeStrasse(CP437("Lindenstraße 4"));
  k.SetzePlzOrt(CP437("12345 Nord"));
  k.SetzeTelefon(CP437("0815"));
  // Reserviert muss unverändert zurück in die Datei.
  k.bytes[300] = 0xAB;
  return k;
}

const std::vector<Artikel> kAnnasArtikel = {ArtikelMit(1, "Lampe", 10, 20, D(1, 2, 2026)),
                                             ArtikelMit(4, "Tisch", 5.5, 9, D(3, 4, 2026), D(5, 4, 2026))};

// Kunden 3, 5 (Anna, Platz 2, gewählt) und 9, jeder mit Artikeln.
void DreiKunden(TempOrdner& ordner) {
  ordner.Schreiben("Kunden.dat", KundenBytes({KundeMit(3, "Otto", "Mahler"), Anna(), KundeMit(9, "Eva", "Ost")}));
  ordner.Schreiben("3.dat", ArtikelBytes({ArtikelMit(1, "Stuhl")}));
  ordner.Schreiben("5.dat", ArtikelBytes(kAnnasArtikel));
  ordner.Schreiben("9.dat", ArtikelBytes({ArtikelMit(2, "Uhr")}));
}

void AnnaGewaehlt(Umgebung& u) {
  DreiKunden(u.ordner);
  u.Laden(2);
}

}  // namespace

TEST(Textaenderung, GetippterTextErsetztDenAltenUndLeertMitEnter) {
  struct Fall {
    const char* name;
    std::function<void(Programm&)> bildschirm;
    const char* ueberschrift;
    std::vector<int> zeilen;
    std::vector<const char*> eingaben;
    // Vorname, Name, Straße, PLZ und Ort, Telefon danach (UTF-8).
    std::vector<const char*> soll;
  } faelle[] = {
      {"Name", NameAendern, "Name ändern", {5, 7}, {"", "Weiß"},
       {"", "Weiß", "Lindenstraße 4", "12345 Nord", "0815"}},
      {"Adresse", AdresseAendern, "Adresse ändern", {9, 11}, {"Gärtnerweg 3", "98765 Öhringen"},
       {"Anna", "Zeller", "Gärtnerweg 3", "98765 Öhringen", "0815"}},
      {"Telefon leer", TelefonnummerAendern, "Telefonnummer ändern", {13}, {""},
       {"Anna", "Zeller", "Lindenstraße 4", "12345 Nord", ""}},
  };
  const int alleZeilen[] = {5, 7, 9, 11, 13};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    AnnaGewaehlt(u);
    const auto vorher = KundenAufPlatte(u.ordner);
    for (const char* e : f.eingaben) u.tastatur.Text(e).Enter();
    f.bildschirm(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_NE(u.Zeile(2).find(std::string(" ") + f.ueberschrift + " "), std::string::npos);
    // Nur die Zeilen dieses Bildschirms; die Kästen zeigen den getippten
    // Text, nie den alten Wert.
    for (std::size_t i = 0; i < 5; ++i) {
      const int zeile = alleZeilen[i];
      const bool hier = std::find(f.zeilen.begin(), f.zeilen.end(), zeile) != f.zeilen.end();
      if (!hier) {
        EXPECT_EQ(u.Zeile(zeile), "") << zeile;
        continue;
      }
      const std::size_t j = static_cast<std::size_t>(std::find(f.zeilen.begin(), f.zeilen.end(), zeile) - f.zeilen.begin());
      const std::string getippt = f.eingaben[j];
      EXPECT_EQ(u.Zeile(zeile, 17, 30), getippt + std::string(30 - CP437(getippt).size(), ' ')) << zeile;
      KastenPruefen(u, 17, zeile, 30);
    }
    const auto platte = KundenAufPlatte(u.ordner);
    ASSERT_EQ(platte.size(), 3u);
    EXPECT_EQ(platte[0].bytes, vorher[0].bytes);
    EXPECT_EQ(platte[2].bytes, vorher[2].bytes);
    const Kunde& k = platte[1];
    EXPECT_EQ(k.Vorname(), CP437(f.soll[0]));
    EXPECT_EQ(k.Name(), CP437(f.soll[1]));
    EXPECT_EQ(k.Strasse(), CP437(f.soll[2]));
    EXPECT_EQ(k.PlzOrt(), CP437(f.soll[3]));
    EXPECT_EQ(k.Telefon(), CP437(f.soll[4]));
    // Nummer, Artikeldatei und Reserviert bleiben Byte für Byte.
    EXPECT_TRUE(std::equal(k.bytes.begin() + Kunde::kKundennummer, k.bytes.end(),
                           vorher[1].bytes.begin() + Kunde::kKundennummer));
    // Die Fußzeile zeigt die neuen Namen.
    Bildschirmrahmen(u.p, CP437("x"));
    const std::string fuss = std::string("Kunde: ") + f.soll[0] + " " + f.soll[1] + "   5";
    EXPECT_NE(u.Zeile(25).find(" " + fuss + " "), std::string::npos) << u.Zeile(25);
  }
}

TEST(KundeBearbeiten, UntermenueFuehrtZuDenBildschirmenUndZurueck) {
  Umgebung u;
  AnnaGewaehlt(u);
  // Knopf 1: Name; danach Knopf 3: Telefon; Esc zurück.
  u.tastatur.Enter().Text("Eva").Enter().Text("Ost").Enter();
  u.tastatur.Runter().Runter().Enter().Text("112").Enter().Esc();
  KundeBearbeiten(u.p);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_EQ(u.Zeile(2), std::string(30, '*') + " Kunde bearbeiten " + std::string(31, '*'));
  const char* texte[] = {"Name ändern", "Adresse ändern", "Telefonnummer ändern", "Kundennummer ändern",
                         "zurück zum Kundenmenü"};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(texte[k - 1]);
    EXPECT_EQ(u.Zeile(2 * k + 6, 26, static_cast<int>(CP437(texte[k - 1]).size())), texte[k - 1]);
    // Nach dem Telefon ist Knopf 3 noch gewählt (Esc zeichnet nicht neu).
    EXPECT_EQ(u.ZelleAn(24, 2 * k + 6).hg, k == 3 ? 3 : 6);
  }
  const auto platte = KundenAufPlatte(u.ordner);
  EXPECT_EQ(platte[1].Vorname(), CP437("Eva"));
  EXPECT_EQ(platte[1].Name(), CP437("Ost"));
  EXPECT_EQ(platte[1].Telefon(), CP437("112"));
  EXPECT_EQ(platte[1].Strasse(), CP437("Lindenstraße 4"));
}

TEST(KundennummerAendern, ArtikelZiehenInDieDateiDerNeuenNummer) {
  struct Fall {
    const char* name;
    const char* eingabe;
  } faelle[] = {{"7", "7"}, {"mit Nullen", "0007"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    AnnaGewaehlt(u);
    const auto vorher = KundenAufPlatte(u.ordner);
    const std::string artikel = u.ordner.Lesen("5.dat");
    u.tastatur.Text(f.eingabe).Enter();
    KundennummerAendern(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_EQ(u.ordner.Lesen("7.dat"), artikel);
    EXPECT_FALSE(u.ordner.Existiert("5.dat"));
    EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"3.dat", "7.dat", "9.dat", "Kunden.dat"}));
    const auto platte = KundenAufPlatte(u.ordner);
    ASSERT_EQ(platte.size(), 3u);
    EXPECT_EQ(platte[0].bytes, vorher[0].bytes);
    EXPECT_EQ(platte[2].bytes, vorher[2].bytes);
    EXPECT_EQ(platte[1].Kundennummer(), 7);
    EXPECT_EQ(platte[1].Artikeldatei(), CP437("7.dat"));
    EXPECT_EQ(platte[1].Name(), CP437("Zeller"));
    EXPECT_EQ(platte[1].bytes[300], 0xAB);
    EXPECT_EQ(u.bestand.AktuellerKunde, 2);
    EXPECT_EQ(u.bestand.KundenPlatz(7), 2);
    EXPECT_EQ(u.bestand.KundenPlatz(5), 0);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 2);
  }
}

TEST(KundennummerAendern, EigeneNummerSchreibtDieDateiAnOrtUndStelle) {
  Umgebung u;
  AnnaGewaehlt(u);
  const auto vorher = u.ordner.Abbild();
  u.tastatur.Text("5").Enter();
  KundennummerAendern(u.p);
  EXPECT_EQ(u.ordner.Abbild(), vorher);
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 2);
}

TEST(KundennummerAendern, EigeneNummerMitDateiInGrossschreibungVerliertNichts) {
  // Der Satz nennt "5.dat", auf der Platte heißt die Datei "5.DAT": dieselbe
  // Datei, also wird sie neu geschrieben und nicht gelöscht.
  Umgebung u;
  AnnaGewaehlt(u);
  const std::string artikel = u.ordner.Lesen("5.dat");
  std::filesystem::rename(u.ordner.Pfad() / "5.dat", u.ordner.Pfad() / "5.DAT");
  u.tastatur.Text("5").Enter();
  KundennummerAendern(u.p);
  EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"3.dat", "5.DAT", "9.dat", "Kunden.dat"}));
  EXPECT_EQ(u.ordner.Lesen("5.DAT"), artikel);
}

TEST(KundennummerAendern, VergebeneNummerMeldetUndNeinAendertNichts) {
  Umgebung u;
  AnnaGewaehlt(u);
  const auto vorher = u.ordner.Abbild();
  SkriptTastatur& t = u.tastatur;
  t.Pruefen([&] {
     EXPECT_EQ(u.Zeile(2), std::string(29, '*') + " Kundennummer ändern " + std::string(29, '*'));
     EXPECT_EQ(u.Zeile(15, 1, 16), "Kundennummer:   ");
     KastenPruefen(u, 17, 15, 7);
   })
      .Text("9")
      .Enter()
      .Pruefen([&] {
        EXPECT_EQ(u.Zeile(18), "Diese Kundennummer wird bereits von einem anderen Kunden verwendet!");
        EXPECT_EQ(u.Zeile(19), "Neuer Versuch?");
        EXPECT_EQ(u.ZelleAn(1, 19), (Zelle{'N', 15, 1, false}));
        KnopfPruefen(u, 10, 21, "  JA  ", 3);
        KnopfPruefen(u, 20, 21, " NEIN ", 6);
      })
      .Rechts()
      .Enter();
  KundennummerAendern(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Abbild(), vorher);
  EXPECT_EQ(u.bestand.KundeIn(2).Kundennummer(), 5);
}

TEST(KundennummerAendern, NachJaWirdNeuGefragt) {
  Umgebung u;
  AnnaGewaehlt(u);
  SkriptTastatur& t = u.tastatur;
  t.Text("3").Enter().Enter().Pruefen([&] { EXPECT_EQ(u.Zeile(18), ""); }).Text("8").Enter();
  KundennummerAendern(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(KundenAufPlatte(u.ordner)[1].Kundennummer(), 8);
  EXPECT_TRUE(u.ordner.Existiert("8.dat"));
  EXPECT_TRUE(u.ordner.Existiert("3.dat"));
  EXPECT_FALSE(u.ordner.Existiert("5.dat"));
}

TEST(KundennummerAendern, NullOderLeerKehrtOhneAenderungZurueck) {
  const char* eingaben[] = {"", "0", "0000"};
  for (const char* e : eingaben) {
    SCOPED_TRACE(std::string("Eingabe \"") + e + "\"");
    Umgebung u;
    AnnaGewaehlt(u);
    const auto vorher = u.ordner.Abbild();
    u.tastatur.Text(e).Enter();
    KundennummerAendern(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_EQ(u.Zeile(18), "");
    EXPECT_EQ(u.ordner.Abbild(), vorher);
    EXPECT_EQ(u.bestand.KundeIn(2).Kundennummer(), 5);
    EXPECT_EQ(u.bestand.KundenAnzahl(), 3);
  }
}

namespace {

// Drei Kunden über einem Dateisystem, das an gewählter Stelle mit einem
// Fehler endet, als stürzte das Programm dort ab.
struct AbsturzUmgebung {
  TempOrdner ordner;
  Konsole konsole;
  SkriptTastatur tastatur;
  TestDrucker drucker;
  Kalender kalender{[] { return D(22, 12, 2026); }};
  OrdnerDateisystem echt{ordner.Pfad().string()};
  StromausfallDateisystem dateisystem{echt};
  Dateien dateien{dateisystem};
  Bestand bestand{dateien, kalender};
  Programm p{konsole, tastatur, drucker, kalender, bestand, Menuetexte()};
  AbsturzUmgebung() {
    FehlerBehandlungSetzen(&AbbruchWerfen);
    DreiKunden(ordner);
    if (dateien.Oeffnen() != 0) throw std::runtime_error("Dateien::Oeffnen");
  }
  ~AbsturzUmgebung() { FehlerBehandlungSetzen(nullptr); }
};

}  // namespace

TEST(KundennummerAendern, AbbruchZwischenDenSchrittenLaesstAlleArtikelAufDerPlatte) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("Abbruch vor Schritt " + std::to_string(n));
    ASSERT_LT(n, 50);
    AbsturzUmgebung u;
    const std::string annas = u.ordner.Lesen("5.dat");
    const std::string evas = u.ordner.Lesen("9.dat");
    u.bestand.DatenNeuLaden();
    u.bestand.AktuellerKunde = 2;
    u.bestand.ArtikelLaden(CP437("5.dat"));
    u.dateisystem.EndeBei(n, Ende::kFehler);
    u.tastatur.Text("7").Enter();
    bool abgebrochen = false;
    try {
      KundennummerAendern(u.p);
    } catch (const Schrittfehler&) {
      abgebrochen = true;
    }
    // Was "Kunden.dat" über Anna sagt, führt zu allen ihren Artikeln.
    const auto platte = KundenAufPlatte(u.ordner);
    ASSERT_EQ(platte.size(), 3u);
    const Kunde& anna = platte[1];
    EXPECT_TRUE(anna.Kundennummer() == 5 || anna.Kundennummer() == 7) << anna.Kundennummer();
    EXPECT_EQ(anna.Artikeldatei().Bytes(), std::to_string(anna.Kundennummer()) + ".dat");
    ASSERT_TRUE(u.ordner.Existiert(anna.Artikeldatei().Bytes()));
    EXPECT_EQ(u.ordner.Lesen(anna.Artikeldatei().Bytes()), annas);
    EXPECT_EQ(platte[0].Kundennummer(), 3);
    EXPECT_EQ(platte[2].Kundennummer(), 9);
    EXPECT_EQ(u.ordner.Lesen("9.dat"), evas);
    if (!abgebrochen) {
      // Ohne Abbruch: nur noch die neue Datei.
      EXPECT_GT(n, 1);
      EXPECT_EQ(anna.Kundennummer(), 7);
      EXPECT_FALSE(u.ordner.Existiert("5.dat"));
      break;
    }
  }
}
