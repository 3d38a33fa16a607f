// Kunde bearbeiten: das Untermenü, die drei Textänderungen und der Wechsel
// der Kundennummer samt Umzug der Artikel, auch bei einem Abbruch mittendrin.
#include "kunden/kunde_bearbeiten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kunden/kunden_hilfe.h"
#include "support/bildschirmbild.h"
#include "support/stromausfall_dateisystem.h"
#include "store/fehler.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using kundentest::KundenAufPlatte;

namespace {

// Builds the same record on each call. Its fields are all filled, so a test can tell a changed
// field from one that was merely empty before.
Kunde Anna() {
  Kunde k = KundeMit(5, "Anna", "Zeller");
  k.SetzeStrasse(CP437("Lindenstraße 4"));
  k.SetzePlzOrt(CP437("12345 Nord"));
  k.SetzeTelefon(CP437("0815"));
  // Reserviert muss unverändert zurück in die Datei.
  k.bytes[300] = 0xAB;
  return k;
}

// Two articles with a gap in the numbers, one unsold and one sold. The count of 2 comes back in
// the tests that check the table after a change of number.
const std::vector<Artikel> kAnnasArtikel = {ArtikelMit(1, "Lampe", 10, 20, D(1, 2, 2026)),
                                             ArtikelMit(4, "Tisch", 5.5, 9, D(3, 4, 2026), D(5, 4, 2026))};

// Kunden 3, 5 (Anna, Platz 2, gewählt) und 9, jeder mit Artikeln.
void DreiKunden(const Datenordner& ordner) {
  // The order of the records fixes the places: 3 is on place 1, Anna on 2 and 9 on 3. Taking just
  // the folder lets this function fill it before an Umgebung exists, as AbsturzUmgebung needs.
  ordner.Schreiben("Kunden.dat", KundenBytes({KundeMit(3, "Otto", "Mahler"), Anna(), KundeMit(9, "Eva", "Ost")}));
  ordner.Schreiben("3.dat", ArtikelBytes({ArtikelMit(1, "Stuhl")}));
  ordner.Schreiben("5.dat", ArtikelBytes(kAnnasArtikel));
  ordner.Schreiben("9.dat", ArtikelBytes({ArtikelMit(2, "Uhr")}));
}

// The files must be there before Laden(2) reads them and selects Anna.
void AnnaGewaehlt(Umgebung& u) {
  DreiKunden(u.ordner);
  u.Laden(2);
}

}  // namespace

// Runs the three text screens on a fresh Umgebung each. Inputs replace the old value completely:
// in the "Name" case the bare Enter turns "Anna" into an empty Vorname, and "Weiß" replaces
// "Zeller". Fields that belong to another screen must keep their old content, which is why soll
// lists all five.
TEST(Textaenderung, GetippterTextErsetztDenAltenUndLeertMitEnter) {
  struct Fall {
    const char* name;
    std::function<void(Programm&)> bildschirm;
    std::vector<const char*> eingaben;
    // Vorname, Name, Straße, PLZ und Ort, Telefon danach (UTF-8).
    std::vector<const char*> soll;
    // Zeilen 2–14 danach: nur die Kästen dieses Bildschirms (braun,
    // Schatten rechts und darunter), mit dem getippten Text, nie dem alten
    // Wert.
    const char* bild;
    // Background colours of the same rows: 6 is the box, 0 the shadow at its right edge, and blue
    // cells appear as blanks.
    const char* grund;
    // Character colours of the same rows. At the right edge ▀ is blue (1) on black, so the lower
    // half of the cell looks dark; below the box it is black (0) on blue, so the upper half does.
    // Together they form the half-height shadow.
    const char* farben;
  } faelle[] = {
      {"Name", NameAendern, {"", "Weiß"}, {"", "Weiß", "Lindenstraße 4", "12345 Nord", "0815"},
       R"(
********************************* Name ändern *********************************


 Vorname:                                     ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 Name:          Weiß                          ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀






)",
       R"(



                6666666666666666666666666666660

                6666666666666666666666666666660







)",
       R"(
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFF FFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF


 FFFFFFFF                                     1
                 000000000000000000000000000000
 FFFFF          FFFF                          1
                 000000000000000000000000000000






)"},
      {"Adresse", AdresseAendern, {"Gärtnerweg 3", "98765 Öhringen"},
       {"Anna", "Zeller", "Gärtnerweg 3", "98765 Öhringen", "0815"},
       R"(
******************************* Adresse ändern ********************************






 Straße:        Gärtnerweg 3                  ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 PLZ und Ort:   98765 Öhringen                ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀


)",
       R"(







                6666666666666666666666666666660

                6666666666666666666666666666660



)",
       R"(
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFF FFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF






 FFFFFFF        FFFFFFFFFF F                  1
                 000000000000000000000000000000
 FFF FFF FFFF   FFFFF FFFFFFFF                1
                 000000000000000000000000000000


)"},
      {"Telefon leer", TelefonnummerAendern, {""}, {"Anna", "Zeller", "Lindenstraße 4", "12345 Nord", ""},
       R"(
**************************** Telefonnummer ändern *****************************










 Telefon:                                     ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
)",
       R"(











                6666666666666666666666666666660

)",
       R"(
FFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFFFFF FFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFF










 FFFFFFFF                                     1
                 000000000000000000000000000000
)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    AnnaGewaehlt(u);
    // Taken before the change, as the reference for the bytes that must not move.
    const auto vorher = KundenAufPlatte(u.ordner);
    // The whole input is queued before the screen starts, one Enter per box in the order of the
    // boxes.
    for (const char* e : f.eingaben) u.tastatur.Text(e).Enter();
    f.bildschirm(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_EQ(Bildtext(u.konsole, 2, 14), f.bild);
    EXPECT_EQ(Hintergrundkarte(u.konsole, 2, 14), f.grund);
    EXPECT_EQ(Vordergrundkarte(u.konsole, 2, 14), f.farben);
    const auto platte = KundenAufPlatte(u.ordner);
    // Secures the index accesses below; a text change must neither add nor drop a record.
    ASSERT_EQ(platte.size(), 3u);
    // The file holds the records of the other customers too, so the neighbours before and after
    // Anna are compared byte by byte.
    EXPECT_EQ(platte[0].bytes, vorher[0].bytes);
    EXPECT_EQ(platte[2].bytes, vorher[2].bytes);
    const Kunde& k = platte[1];
    // The expected texts are UTF-8 in the source and are converted to code page 437 for the
    // comparison; without that ß and Ö would differ.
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
    // With an empty Vorname the separating blank remains: "Kunde: " + "" + " " + "Weiß" + "   5"
    // gives "Kunde:  Weiß   5" with two blanks after the colon.
    const std::string fuss = std::string("Kunde: ") + f.soll[0] + " " + f.soll[1] + "   5";
    // The blanks around the text make sure that nothing of a longer old name is left between it
    // and the asterisks.
    EXPECT_NE(u.Zeile(25).find(" " + fuss + " "), std::string::npos) << u.Zeile(25);
  }
}

// Goes through the submenu in one run: change the name, return, change the telephone number,
// return, leave. Both screens must come back to the menu by themselves, otherwise the remaining
// keys would land in the wrong place.
TEST(KundeBearbeiten, UntermenueFuehrtZuDenBildschirmenUndZurueck) {
  Umgebung u;
  AnnaGewaehlt(u);
  // Knopf 1: Name; danach Knopf 3: Telefon; Esc zurück.
  u.tastatur.Enter().Text("Eva").Enter().Text("Ost").Enter();
  // Two steps down lead from button 1 to button 3; the final Esc is for the submenu, not for the
  // telephone screen.
  u.tastatur.Runter().Runter().Enter().Text("112").Enter().Esc();
  KundeBearbeiten(u.p);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  // Nach dem Telefon ist Knopf 3 noch gewählt (cyan), denn Esc zeichnet
  // nicht neu; die Fußzeile zeigt den neuen Namen.
  EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
****************************** Kunde bearbeiten *******************************


                                   Befehle:▀
                                    ▀▀▀▀▀▀▀▀

                         Name ändern                  ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Adresse ändern               ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Telefonnummer ändern         ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         Kundennummer ändern          ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
                         zurück zum Kundenmenü        ▀
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀







***************************** Kunde: Eva Ost   5 ******************************
)");
  // The 3s in row 12 mark the selected button; the other four are brown.
  EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                                   777777770


                       66666666666666666666666666666660

                       66666666666666666666666666666660

                       33333333333333333333333333333330

                       66666666666666666666666666666660

                       66666666666666666666666666666660









)");
  // Both changes must have reached the same record, the second without undoing the first, and the
  // street, which neither screen asks for, is unchanged.
  const auto platte = KundenAufPlatte(u.ordner);
  EXPECT_EQ(platte[1].Vorname(), CP437("Eva"));
  EXPECT_EQ(platte[1].Name(), CP437("Ost"));
  EXPECT_EQ(platte[1].Telefon(), CP437("112"));
  EXPECT_EQ(platte[1].Strasse(), CP437("Lindenstraße 4"));
}

// Moves Anna from 5 to the free number 7. The input counts as a number, not as text: "0007"
// becomes 7 and the file is called 7.dat, not 0007.dat.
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
    // Has to be read before the change, because 5.dat no longer exists afterwards.
    const std::string artikel = u.ordner.Lesen("5.dat");
    u.tastatur.Text(f.eingabe).Enter();
    KundennummerAendern(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_EQ(u.ordner.Lesen("7.dat"), artikel);
    EXPECT_FALSE(u.ordner.Existiert("5.dat"));
    // The complete listing also rules out a leftover working file, which the two checks above
    // would not notice.
    EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"3.dat", "7.dat", "9.dat", "Kunden.dat"}));
    const auto platte = KundenAufPlatte(u.ordner);
    ASSERT_EQ(platte.size(), 3u);
    EXPECT_EQ(platte[0].bytes, vorher[0].bytes);
    EXPECT_EQ(platte[2].bytes, vorher[2].bytes);
    EXPECT_EQ(platte[1].Kundennummer(), 7);
    EXPECT_EQ(platte[1].Artikeldatei(), CP437("7.dat"));
    EXPECT_EQ(platte[1].Name(), CP437("Zeller"));
    EXPECT_EQ(platte[1].bytes[300], 0xAB);
    // The record stays on its place, so the selection remains valid. KundenPlatz yields 0 for the
    // old number, which no longer belongs to anyone.
    EXPECT_EQ(u.bestand.AktuellerKunde, 2);
    EXPECT_EQ(u.bestand.KundenPlatz(7), 2);
    EXPECT_EQ(u.bestand.KundenPlatz(5), 0);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 2);
  }
}

// Anna's own number must not count as taken. Old and new file name are the same here, so deleting
// the old file after writing, as a real move does, would destroy the articles just saved. The
// folder image therefore has to be identical before and after.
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
  // Renamed only after loading, so the articles are already in memory and the record still says
  // "5.dat".
  u.ordner.Umbenennen("5.dat", "5.DAT");
  u.tastatur.Text("5").Enter();
  KundennummerAendern(u.p);
  // The directory keeps the spelling "5.DAT", and no second file in lower case appears beside it.
  EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"3.dat", "5.DAT", "9.dat", "Kunden.dat"}));
  EXPECT_EQ(u.ordner.Lesen("5.DAT"), artikel);
}

// 9 belongs to Eva, so the query appears. The checks are queued between the keys: the first sees
// the empty box, the second the query after "9" and Enter. Rechts then moves from JA to NEIN, and
// the image of the folder must not have changed.
TEST(KundennummerAendern, VergebeneNummerMeldetUndNeinAendertNichts) {
  Umgebung u;
  AnnaGewaehlt(u);
  const auto vorher = u.ordner.Abbild();
  SkriptTastatur& t = u.tastatur;
  // Die Frage mit dem Eingabekasten (braun, Schatten rechts und darunter).
  t.Pruefen([&] {
     EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
***************************** Kundennummer ändern *****************************












Kundennummer:          ▀
                 ▀▀▀▀▀▀▀








*************************** Kunde: Anna Zeller   5 ****************************
)");
     // Seven brown cells and one black one: the box is wider than the four-cell boxes for numbers
     // in the Tageskasse.
     EXPECT_EQ(Hintergrundkarte(u.konsole), R"(














                66666660










)");
     EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFFFF FFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFF












FFFFFFFFFFFFF          1
                 0000000








FFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFFF   F FFFFFFFFFFFFFFFFFFFFFFFFFFFF
)");
   })
      .Text("9")
      .Enter()
      // Die Rückfrage unter dem Kasten, JA (cyan) vorgewählt.
      .Pruefen([&] {
        EXPECT_EQ(Bildtext(u.konsole, 14, 24), R"(

Kundennummer:   9      ▀
                 ▀▀▀▀▀▀▀

Diese Kundennummer wird bereits von einem anderen Kunden verwendet!
Neuer Versuch?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀


)");
        // 3 is the preselected JA, 6 both NEIN and the input box, which stays on the screen during
        // the query.
        EXPECT_EQ(Hintergrundkarte(u.konsole, 14, 24), R"(

                66666660





         3333330   6666660



)");
        EXPECT_EQ(Vordergrundkarte(u.konsole, 14, 24), R"(

FFFFFFFFFFFFF   F      1
                 0000000

FFFFF FFFFFFFFFFFF FFFF FFFFFFF FFF FFFFF FFFFFFF FFFFFF FFFFFFFFFF
FFFFF FFFFFFFF

           FF  1    FFFF 1
          000000    000000


)");
      })
      .Rechts()
      .Enter();
  KundennummerAendern(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Abbild(), vorher);
  // The folder alone is not enough: the record in memory must not keep the rejected 9 either, or
  // the next save would write it.
  EXPECT_EQ(u.bestand.KundeIn(2).Kundennummer(), 5);
}

// 3 is already Otto's number. The first Enter confirms it, the second accepts the preselected JA,
// and then 8 is free.
TEST(KundennummerAendern, NachJaWirdNeuGefragt) {
  Umgebung u;
  AnnaGewaehlt(u);
  SkriptTastatur& t = u.tastatur;
  // Nach JA ist alles neu, wie zu Anfang.
  std::string frage, frageGrund;
  // The first check records the untouched screen, the second compares with it. Both lambdas hold
  // the strings by reference, so these must live until KundennummerAendern has returned.
  t.Pruefen([&] {
     frage = Bildtext(u.konsole);
     frageGrund = Hintergrundkarte(u.konsole);
   })
      .Text("3")
      .Enter()
      .Enter()
      .Pruefen([&] {
        // Equality with the first screen means that the typed 3, the message and both buttons are
        // gone.
        EXPECT_EQ(Bildtext(u.konsole), frage);
        EXPECT_EQ(Hintergrundkarte(u.konsole), frageGrund);
      })
      .Text("8")
      .Enter();
  KundennummerAendern(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(KundenAufPlatte(u.ordner)[1].Kundennummer(), 8);
  EXPECT_TRUE(u.ordner.Existiert("8.dat"));
  // The rejected attempt with 3 must not have cost Otto his article file.
  EXPECT_TRUE(u.ordner.Existiert("3.dat"));
  EXPECT_FALSE(u.ordner.Existiert("5.dat"));
}

// An empty input and any number of zeros have the value 0, which means going back. It is not
// reported as a taken number, so no query appears, and neither the folder nor the table changes.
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
    // Keine Meldung unter dem Kasten.
    EXPECT_EQ(Bildtext(u.konsole, 17, 24), std::string(9, '\n'));
    EXPECT_EQ(u.ordner.Abbild(), vorher);
    EXPECT_EQ(u.bestand.KundeIn(2).Kundennummer(), 5);
    EXPECT_EQ(u.bestand.KundenAnzahl(), 3);
  }
}

namespace {

// Drei Kunden über einem Dateisystem, das an gewählter Stelle mit einem
// Fehler endet, als stürzte das Programm dort ab. Es liest den Ordner beim
// Öffnen ein: die Kunden liegen schon davor darin.
struct AbsturzUmgebung {
  // Must remain the first member: the references below are bound to its parts, and members are
  // initialised in the order of their declaration.
  Umgebung u{Aufbau().Schicht<StromausfallDateisystem>().Vorbereiten(DreiKunden)};
  const Datenordner& ordner = u.ordner;
  SkriptTastatur& tastatur = u.tastatur;
  Bestand& bestand = u.bestand;
  Programm& p = u.p;
  StromausfallDateisystem& dateisystem = u.Schicht<StromausfallDateisystem>();
};

}  // namespace

// Repeats the move from 5 to 7 and lets it fail one step later each time, until a run gets
// through. After each run the record on disk must name a file with all of Anna's articles. This
// holds at every point only if 7.dat is complete before Kunden.dat refers to it, and 5.dat is
// deleted only after that.
TEST(KundennummerAendern, AbbruchZwischenDenSchrittenLaesstAlleArtikelAufDerPlatte) {
  // There is no end condition here: the first run without an abort leaves the loop through break,
  // and the limit of 50 stops it if none ever gets through.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("Abbruch vor Schritt " + std::to_string(n));
    ASSERT_LT(n, 50);
    AbsturzUmgebung u;
    // Both contents are read before anything can fail, as the reference for what must survive.
    const std::string annas = u.ordner.Lesen("5.dat");
    const std::string evas = u.ordner.Lesen("9.dat");
    // Loads the customers, selects Anna and fetches her articles. The failure is armed only after
    // this, so it cannot strike during loading.
    u.bestand.DatenNeuLaden();
    u.bestand.AktuellerKunde = 2;
    u.bestand.ArtikelLaden(CP437("5.dat"));
    u.dateisystem.EndeBei(n, Ende::kFehler);
    u.tastatur.Text("7").Enter();
    bool abgebrochen = false;
    // Only the simulated abort is caught; any other exception leaves the test and makes it fail.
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
    // Number and file name must change together: 5 with "5.dat" or 7 with "7.dat", never a
    // mixture.
    EXPECT_EQ(anna.Artikeldatei().Bytes(), std::to_string(anna.Kundennummer()) + ".dat");
    ASSERT_TRUE(u.ordner.Existiert(anna.Artikeldatei().Bytes()));
    // After an abort both files may exist; what counts is that the one named in the record is
    // complete.
    EXPECT_EQ(u.ordner.Lesen(anna.Artikeldatei().Bytes()), annas);
    EXPECT_EQ(platte[0].Kundennummer(), 3);
    EXPECT_EQ(platte[2].Kundennummer(), 9);
    // Eva's articles are not part of the move and must survive each abort unchanged.
    EXPECT_EQ(u.ordner.Lesen("9.dat"), evas);
    // Here n is past the last step. It must be greater than 1, because otherwise no abort would
    // have been tried at all.
    if (!abgebrochen) {
      // Ohne Abbruch: nur noch die neue Datei.
      EXPECT_GT(n, 1);
      EXPECT_EQ(anna.Kundennummer(), 7);
      EXPECT_FALSE(u.ordner.Existiert("5.dat"));
      break;
    }
  }
}
