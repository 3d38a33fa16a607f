// Kunde löschen: Frage mit NEIN vorgewählt, Artikeldatei weg, Lücke in der
// Kundentabelle geschlossen, keine Wahl mehr.
#include "kunden/kunde_loeschen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kunden/kunden_hilfe.h"
#include "kunden/neuer_kunde.h"
#include "support/abbruch_erwarten.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using kundentest::KundenAufPlatte;

// Drives the delete dialog with scripted keys and compares what it leaves on disk, in memory and
// on the screen. Each test writes a customer table through Umgebung, loads it with one place
// chosen, queues keys and only then calls KundeLoeschen, which reads the queued keys. Right
// followed by Enter confirms the deletion; Enter alone declines it. Places count from 1 in table
// order and are separate from the customer numbers that name the article files.
TEST(KundeLoeschen, SchliesstDieLueckeUndLoeschtNurDieseDatei) {
  struct Fall {
    const char* name;
    std::vector<int> nummern;
    int platz;
  } faelle[] = {
      {"mittlerer", {1, 2, 3}, 2},
      {"erster", {1, 2, 3}, 1},
      {"letzter: nur der Endesatz rückt", {1, 2, 3}, 3},
      {"einziger", {4}, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    auto kunden = NummerierteKunden(f.nummern);
    u.Kunden(kunden);
    // One article per customer, so the chosen list is not empty beforehand and ArtikelAnzahl() ==
    // 0 below means it was cleared.
    for (int n : f.nummern) u.Artikel(n, {ArtikelMit(1, "A", 1, 2, D(1, 1, 2026), D(2, 1, 2026))});
    u.Laden(f.platz);
    // Taken before the erase below drops this entry. platz counts from 1 and the vector from 0:
    // platz 2 is index 1, customer 2, hence 2.dat.
    const std::string weg = kunden[static_cast<std::size_t>(f.platz - 1)].Artikeldatei().Bytes();
    u.tastatur.Rechts().Enter();
    KundeLoeschen(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    // Repeats the deletion on the expected list. For {1, 2, 3} and place 2, Kunden.dat must hold
    // exactly 1, 3; a stale record left at the end would fail the byte comparison.
    kunden.erase(kunden.begin() + (f.platz - 1));
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), KundenBytes(kunden));
    EXPECT_FALSE(u.ordner.Existiert(weg));
    for (const auto& k : kunden) EXPECT_TRUE(u.ordner.Existiert(k.Artikeldatei().Bytes())) << k.Artikeldatei();
    EXPECT_EQ(u.bestand.AktuellerKunde, 0);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 0);
    EXPECT_EQ(u.bestand.KundenAnzahl(), static_cast<int>(kunden.size()));
    // The table in memory has to close the gap too, not just the file. KundeIn takes places from
    // 1, hence i + 1.
    for (std::size_t i = 0; i < kunden.size(); ++i)
      EXPECT_EQ(u.bestand.KundeIn(static_cast<int>(i) + 1).bytes, kunden[i].bytes) << i;
  }
}

TEST(KundeLoeschen, DieFreieNummerWirdWiederVergeben) {
  Umgebung u;
  u.Kunden(NummerierteKunden({1, 2, 3}));
  u.Laden(2);
  u.tastatur.Rechts().Enter();
  KundeLoeschen(u.p);
  for (int i = 0; i < 5; ++i) u.tastatur.Enter();
  NeuerKunde(u.p);
  const auto platte = KundenAufPlatte(u.ordner);
  ASSERT_EQ(platte.size(), 3u);
  EXPECT_EQ(platte[0].Kundennummer(), 1);
  EXPECT_EQ(platte[1].Kundennummer(), 3);
  // The new customer takes the freed number 2 but goes to the end, so the table reads 1, 3, 2 and
  // is not sorted by number.
  EXPECT_EQ(platte[2].Kundennummer(), 2);
  EXPECT_EQ(u.ordner.Lesen("2.dat"), "");
  // This is a place, not a number: customer 2 now sits at place 3.
  EXPECT_EQ(u.bestand.AktuellerKunde, 3);
}

TEST(KundeLoeschen, NeinBehaeltDenKunden) {
  struct Fall {
    const char* name;
    // Each script ends with NEIN chosen: untouched, moved to JA and back, or after keys that do
    // not move the choice.
    std::function<void(SkriptTastatur&)> tasten;
  } faelle[] = {
      {"Enter sofort", [](SkriptTastatur& t) { t.Enter(); }},
      {"rechts, links, Enter", [](SkriptTastatur& t) { t.Rechts().Links().Enter(); }},
      {"andere Tasten, Enter", [](SkriptTastatur& t) { t.Code('j').Esc().Hoch().Enter(); }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    u.Kunden(NummerierteKunden({1, 2, 3}));
    u.Artikel(2, {ArtikelMit(1, "A")});
    u.Laden(2);
    const std::string kunden = u.ordner.Lesen("Kunden.dat");
    f.tasten(u.tastatur);
    KundeLoeschen(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), kunden);
    EXPECT_EQ(u.ordner.Lesen("2.dat"), ArtikelBytes({ArtikelMit(1, "A")}));
    EXPECT_EQ(u.bestand.AktuellerKunde, 2);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 1);
  }
}

TEST(KundeLoeschen, FrageUndKnoepfe) {
  Umgebung u;
  u.Kunden({KundeMit(1, "Jürgen", "Weiß")});
  u.Laden(1);
  SkriptTastatur& t = u.tastatur;
  // Die Frage mit dem Namen, NEIN (cyan) vorgewählt.
  std::string knoepfe;
  t.Pruefen([&] {
     // Runs while KundeLoeschen waits for its next key, so it sees the open dialog. The lambda
     // captures by reference; knoepfe must outlive the call below.
     EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
******************************** Kunde löschen ********************************


Sind sie sich wirklich ganz sicher,
daß der Kunde Jürgen Weiß
unwiederuflich gelöscht werden soll?


          NEIN ▀     JA  ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀













*************************** Kunde: Jürgen Weiß   1 ****************************
)");
     // One digit per cell: 3 is the chosen button, 6 the other, 0 the shadow. Cells with the
     // ordinary background stay blank.
     EXPECT_EQ(Hintergrundkarte(u.konsole), R"(









         3333330   6666660















)");
     EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFF FFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF


FFFF FFF FFFF FFFFFFFF FFFF FFFFFFF
FFF FFF FFFFF FFFFFF FFFF
FFFFFFFFFFFFFF FFFFFFFF FFFFFF FFFFF


          FFFF 1     FF  1
          000000    000000













FFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFFFF FFFF   F FFFFFFFFFFFFFFFFFFFFFFFFFFFF
)");
     // Kept so that the check after Rechts can show that the button text stays the same while the
     // colours swap.
     knoepfe = Bildtext(u.konsole, 10, 11);
   })
      .Rechts()
      // JA gewählt: nur die Farben der Knöpfe tauschen.
      .Pruefen([&] {
        EXPECT_EQ(Bildtext(u.konsole, 10, 11), knoepfe);
        EXPECT_EQ(Hintergrundkarte(u.konsole, 10, 11), R"(
         6666660   3333330

)");
      })
      .Enter();
  KundeLoeschen(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), "");
  // Das nächste Bild zeigt keinen Kunden mehr.
  Bildschirmrahmen(u.p, CP437("x"));
  EXPECT_NE(u.Zeile(25).find(" Kunde: kein Kunde ausgewählt! "), std::string::npos);
}

TEST(KundeLoeschen, ArtikeldateiInGrossschreibungWirdGefunden) {
  Umgebung u;
  u.Kunden(NummerierteKunden({1, 2}));
  u.ordner.Umbenennen("2.dat", "2.DAT");
  u.Laden(2);
  u.tastatur.Rechts().Enter();
  KundeLoeschen(u.p);
  EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"1.dat", "Kunden.dat"}));
}

TEST(KundeLoeschen, FehlendeArtikeldateiBrichtAbBevorKundenDatSichAendert) {
  Umgebung u;
  u.Kunden(NummerierteKunden({1, 2}));
  u.Laden(2);
  // Removed only after Laden, so the customer is already chosen and the deletion itself meets the
  // missing file.
  u.ordner.Loeschen("2.dat");
  const std::string kunden = u.ordner.Lesen("Kunden.dat");
  u.tastatur.Rechts().Enter();
  // The article file has to go before Kunden.dat is rewritten. In the reverse order this abort
  // would leave a table that has already lost the customer.
  ErwarteAbbruch(kNichtGefunden, "ArtikeldateiLoeschen 2.dat", [&] { KundeLoeschen(u.p); });
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), kunden);
}
