// Der Datenbestand: Laden und Speichern der Kunden- und Artikeldateien mit
// ihren Grenzen, Fehler beim Laden, freie Nummern, Datum. (Löschen,
// unzulässige Namen und Fehler beim Speichern: bestand_dateien_test.cpp.)
#include "store/bestand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lager_hilfe.h"
#include "store/fehler.h"

namespace {

using lagertest::ArtikelMitNummern;
using lagertest::Bytes;
using lagertest::KundeNr;
using lagertest::KundenMitNummern;
using lagertest::LagerTest;

// Builds 1, 2, ..., n in that order, so Eins_bis(3) gives {1, 2, 3}. For n = 0 the loop body does
// not run and the list is empty, which UnvollstaendigerArtikelsatz uses for a file without one
// full record.
std::vector<int> Eins_bis(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

// The members ordner and bestand come from LagerTest. GoogleTest builds a new fixture object for
// each TEST_F, so a test has to write the files it needs itself.
class BestandTest : public LagerTest {};

// --- Kunden.dat laden und speichern ---

TEST_F(BestandTest, OhneKundendateiEntstehtEineLeere) {
  bestand.DatenNeuLaden();
  ASSERT_TRUE(ordner.Existiert("Kunden.dat"));
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), "");
  // The end is the place of the first record with number 0. Places count from 1, so an empty table
  // ends at 1 and not at 0.
  EXPECT_EQ(bestand.KundenEnde(), 1);
  EXPECT_EQ(bestand.KundeIn(1).Kundennummer(), 0);
  EXPECT_EQ(bestand.ArtikelEnde(), 1);
}

TEST_F(BestandTest, DreiKundenUndDerEndesatz) {
  const auto kunden = KundenMitNummern({5, 9, 2});
  ordner.Schreiben("Kunden.dat", Bytes(kunden));
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.KundenAnzahl(), 3);
  EXPECT_EQ(bestand.KundenEnde(), 4);
  // Places count from 1 and the vector from 0, hence platz - 1.
  for (int platz = 1; platz <= 3; ++platz)
    EXPECT_EQ(bestand.KundeIn(platz).bytes, kunden[static_cast<std::size_t>(platz - 1)].bytes);
  EXPECT_EQ(bestand.KundeIn(4).Kundennummer(), 0);
  // A place is looked up by number: 9 is the second of {5, 9, 2}, so the answer is 2. Since places
  // start at 1, the 0 for number 7 cannot be mistaken for one.
  EXPECT_EQ(bestand.KundenPlatz(9), 2);
  EXPECT_EQ(bestand.KundenPlatz(7), 0);
}

TEST_F(BestandTest, SaetzeMitAllenBytesKommenUnveraendertZurueck) {
  // Muster in Reserviert und hinter jeder Textlänge, Längenbytes über der
  // Kapazität, ungewöhnliche Real48-Bytes (Exponent 0 mit Inhalt).
  std::vector<Kunde> kunden = KundenMitNummern({1, 2});
  // The first byte of a text field is its length. Setting it to 3 leaves the bytes behind the
  // third character outside the text, and they must still survive loading and saving.
  kunden[0].bytes[Kunde::kName.versatz] = 3;
  kunden[1].bytes[Kunde::kVorname.versatz] = 250;
  std::vector<Artikel> artikel = ArtikelMitNummern({1, 2, 3});
  // A Real48 with exponent byte 0 has the value zero whatever its other bytes hold. ePreis
  // therefore reads 0.0 below, while those other bytes still have to come back unchanged.
  artikel[0].bytes[Artikel::kePreis] = 0;
  artikel[1].bytes[Artikel::kWo.versatz] = 9;
  ordner.Schreiben("Kunden.dat", Bytes(kunden));
  ordner.Schreiben("1.dat", Bytes(artikel));

  bestand.DatenNeuLaden();
  bestand.ArtikelLaden(CP437("1.dat"));
  EXPECT_EQ(bestand.ArtikelIn(1).ePreis(), 0.0L);
  // Emptying both files between loading and saving makes sure that the bytes compared at the end
  // were written by the save and are not left over from the setup.
  ordner.Schreiben("Kunden.dat", "");
  ordner.Schreiben("1.dat", "");
  bestand.KundenSpeichern();
  bestand.ArtikelSpeichern(CP437("1.dat"));
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), Bytes(kunden));
  EXPECT_EQ(ordner.Lesen("1.dat"), Bytes(artikel));
}

TEST_F(BestandTest, HoechstensZweitausendKunden) {
  // One record more than kMaxKunden = 2000. Place 2001 is kept for the end record, so the last
  // customer is not taken in and the number 2001 still counts as free.
  const auto kunden = KundenMitNummern(Eins_bis(2001));
  ordner.Schreiben("Kunden.dat", Bytes(kunden));
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.KundenAnzahl(), kMaxKunden);
  EXPECT_EQ(bestand.KundeIn(2000).Kundennummer(), 2000);
  EXPECT_EQ(bestand.KundeIn(2001).Kundennummer(), 0);
  EXPECT_TRUE(bestand.KundennummerFrei(2001));
  // Saving after such a load writes the table and not the old file, so the file shrinks from 2001
  // to 2000 records.
  bestand.KundenSpeichern();
  EXPECT_EQ(ordner.Lesen("Kunden.dat"),
            Bytes(std::vector<Kunde>(kunden.begin(), kunden.begin() + kMaxKunden)));
}

TEST_F(BestandTest, SpeichernHoechstensZweitausendAuchOhneEndesatz) {
  bestand.DatenNeuLaden();
  // Ein Bildschirm hat auch den letzten Platz belegt.
  for (int platz = 1; platz <= kMaxKunden + 1; ++platz) bestand.KundeIn(platz) = KundeNr(platz);
  // With places 1 to 2001 taken there is no record with number 0 left. The search for the end then
  // stops at the last place, 2001, instead of running past the table.
  EXPECT_EQ(bestand.KundenEnde(), kMaxKunden + 1);
  bestand.KundenSpeichern();
  EXPECT_EQ(ordner.Lesen("Kunden.dat").size(), 2000u * Kunde::kGroesse);
}

TEST_F(BestandTest, UnvollstaendigerSatzNachDemLetztenVollen) {
  const Kunde erster = KundeNr(7);
  // One full record followed by a single byte: the full one is loaded before the rest makes the
  // load fail.
  ordner.Schreiben("Kunden.dat", Bytes(std::vector<Kunde>{erster}) + "x");
  ErwarteAbbruch(kLesefehler, "KundenLaden Kunden.dat", [&] { bestand.DatenNeuLaden(); });
  EXPECT_EQ(bestand.KundeIn(1).bytes, erster.bytes);  // zuerst geladen
  // The stray byte leaves no trace in the table: place 2 is still the end record.
  EXPECT_EQ(bestand.KundeIn(2).Kundennummer(), 0);
}

TEST_F(BestandTest, UnvollstaendigerSatzHinterDerGrenzeWirdNichtGelesen) {
  const auto kunden = KundenMitNummern(Eins_bis(kMaxKunden));
  // After 2000 full records the table is full and reading stops, so the ten bytes behind them
  // cause no read error, unlike the single byte in the test above.
  ordner.Schreiben("Kunden.dat", Bytes(kunden) + std::string(10, 'x'));
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.KundenAnzahl(), kMaxKunden);
}

TEST_F(BestandTest, KundendateiAlsOrdner) {
  // A folder of this name is not treated as a missing file: the load aborts with access denied
  // instead of creating an empty "Kunden.dat".
  std::filesystem::create_directory(ordner.Pfad() / "Kunden.dat");
  ErwarteAbbruch(kZugriffVerweigert, "KundenLaden Kunden.dat", [&] { bestand.DatenNeuLaden(); });
}

TEST_F(BestandTest, NachDemLetztenGeloeschtenEineLeereDatei) {
  ordner.Schreiben("Kunden.dat", Bytes(KundenMitNummern({1})));
  bestand.DatenNeuLaden();
  bestand.KundeIn(1).bytes.fill(0);  // der Endesatz rückt auf Platz 1
  bestand.KundenSpeichern();
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), "");
}

TEST_F(BestandTest, DieTabelleEndetAmErstenSatzMitNummerNull) {
  // The record with number 0 in the middle acts as the end record. Customer 3 is behind it, so it
  // is not found, its number is free, and the next save drops it from the file.
  ordner.Schreiben("Kunden.dat", Bytes(KundenMitNummern({1, 0, 3})));
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.KundenEnde(), 2);
  EXPECT_EQ(bestand.KundenPlatz(3), 0);
  EXPECT_TRUE(bestand.KundennummerFrei(3));
  bestand.KundenSpeichern();
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), Bytes(KundenMitNummern({1})));
}

TEST_F(BestandTest, GrossgeschriebeneKundendatei) {
  const auto kunden = KundenMitNummern({1, 2});
  ordner.Schreiben("KUNDEN.DAT", Bytes(kunden));
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.KundenAnzahl(), 2);
  bestand.KundeIn(2).SetzeName(CP437("Neu"));
  bestand.KundenSpeichern();
  // The existing spelling is kept on saving; a second file "Kunden.dat" beside "KUNDEN.DAT" would
  // show up in this list.
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"KUNDEN.DAT"});
  // The second record starts at kGroesse. The four bytes are the length byte 3 and the three
  // letters of the new name.
  EXPECT_EQ(ordner.Lesen("KUNDEN.DAT").substr(Kunde::kGroesse + Kunde::kName.versatz, 4),
            "\x03Neu");
}

TEST_F(BestandTest, NeuLadenBehaeltAktuellenKundenUndLeertArtikel) {
  ordner.Schreiben("Kunden.dat", Bytes(KundenMitNummern({1, 2})));
  ordner.Schreiben("2.dat", Bytes(ArtikelMitNummern({1, 2})));
  bestand.DatenNeuLaden();
  bestand.AktuellerKunde = 2;
  bestand.ArtikelLaden(CP437("2.dat"));
  EXPECT_EQ(bestand.ArtikelAnzahl(), 2);
  // This change exists in memory alone, so the reload below has to replace it with the record from
  // the file.
  bestand.KundeIn(1).SetzeName(CP437("ungespeichert"));
  bestand.DatenNeuLaden();
  EXPECT_EQ(bestand.AktuellerKunde, 2);
  EXPECT_EQ(bestand.ArtikelEnde(), 1);
  EXPECT_EQ(bestand.KundeIn(1).bytes, KundeNr(1).bytes);  // aus der Datei
}

// --- Artikeldateien ---

TEST_F(BestandTest, FuenfArtikelHinUndZurueck) {
  const std::string bytes = Bytes(ArtikelMitNummern({3, 1, 4, 2, 5}));
  // Five records of 54 bytes make 270. Checking the size first pins the record length before the
  // round trip is compared.
  ASSERT_EQ(bytes.size(), 270u);
  ordner.Schreiben("17.dat", bytes);
  bestand.ArtikelLaden(CP437("17.dat"));
  EXPECT_EQ(bestand.ArtikelAnzahl(), 5);
  EXPECT_EQ(bestand.ArtikelIn(6).Nr(), 0);
  // In {3, 1, 4, 2, 5} article 4 stands third, so place and number differ and cannot be confused
  // here.
  EXPECT_EQ(bestand.ArtikelPlatz(4), 3);
  ordner.Schreiben("17.dat", "");
  bestand.ArtikelSpeichern(CP437("17.dat"));
  EXPECT_EQ(ordner.Lesen("17.dat"), bytes);
}

TEST_F(BestandTest, ArtikelLadenErsetztDieTabelle) {
  ordner.Schreiben("1.dat", Bytes(ArtikelMitNummern({1, 2, 3, 4})));
  ordner.Schreiben("2.dat", Bytes(ArtikelMitNummern({7})));
  bestand.ArtikelLaden(CP437("1.dat"));
  // The second file is shorter than the first. Article 3, at place 3 after the first load, must
  // not remain behind the new end.
  bestand.ArtikelLaden(CP437("2.dat"));
  EXPECT_EQ(bestand.ArtikelAnzahl(), 1);
  EXPECT_EQ(bestand.ArtikelIn(1).Nr(), 7);
  EXPECT_EQ(bestand.ArtikelPlatz(3), 0);
}

TEST_F(BestandTest, FehlendeArtikeldateiEntstehtLeer) {
  bestand.ArtikelLaden(CP437("8.dat"));
  EXPECT_TRUE(ordner.Existiert("8.dat"));
  EXPECT_EQ(ordner.Lesen("8.dat"), "");
  EXPECT_EQ(bestand.ArtikelEnde(), 1);
}

TEST_F(BestandTest, HoechstensNeunhundertneunundneunzigArtikel) {
  // One article more than kMaxArtikel = 999; place 1000 stays reserved for the end record.
  const auto artikel = ArtikelMitNummern(Eins_bis(1000));
  ordner.Schreiben("3.dat", Bytes(artikel));
  bestand.ArtikelLaden(CP437("3.dat"));
  EXPECT_EQ(bestand.ArtikelAnzahl(), kMaxArtikel);
  EXPECT_EQ(bestand.ArtikelIn(1000).Nr(), 0);
  bestand.ArtikelSpeichern(CP437("3.dat"));
  EXPECT_EQ(ordner.Lesen("3.dat"),
            Bytes(std::vector<Artikel>(artikel.begin(), artikel.begin() + kMaxArtikel)));
}

TEST_F(BestandTest, UnvollstaendigerArtikelsatz) {
  // Each file consists of volle full records and rest further bytes; abbruch says whether loading
  // has to fail on them.
  struct Fall {
    const char* name;
    int volle;
    int rest;
    bool abbruch;
  };
  // What counts is whether the table still has room when the partial record comes. After 998
  // records it would be the 999th, so it is read and fails; after 999 the table is full and the
  // same ten bytes go unnoticed. The 53 bytes are one short of a record.
  const Fall faelle[] = {
      {"ein Byte", 0, 1, true},
      {"hinter fünf", 5, 53, true},
      {"hinter 998", 998, 10, true},
      {"hinter der Grenze", 999, 10, false},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    ordner.Schreiben("4.dat", Bytes(ArtikelMitNummern(Eins_bis(fall.volle))) +
                                  std::string(static_cast<std::size_t>(fall.rest), '\x01'));
    if (fall.abbruch) {
      ErwarteAbbruch(kLesefehler, "ArtikelLaden 4.dat", [&] { bestand.ArtikelLaden(CP437("4.dat")); });
    } else {
      bestand.ArtikelLaden(CP437("4.dat"));
    }
    // The full records are in the table in either outcome, also when the load aborted.
    EXPECT_EQ(bestand.ArtikelAnzahl(), fall.volle);
  }
}

// --- freie Nummern ---

TEST_F(BestandTest, FreieNummern) {
  // nummern are the numbers in file order; frei is the smallest number from 1 upwards that is not
  // among them.
  struct Fall {
    const char* name;
    std::vector<int> nummern;
    int frei;
  };
  // In {4, 1, 3, 2, 6} the numbers 1 to 4 are taken and 5 is the first gap, although 6 exists. In
  // {-1, 1, 32767} the negative number does not shift the start, and the largest one does not push
  // the answer beyond it: 2 is free.
  const Fall faelle[] = {
      {"leer", {}, 1},
      {"2, 3", {2, 3}, 1},
      {"1, 2, 3", {1, 2, 3}, 4},
      {"1, 2, 4", {1, 2, 4}, 3},
      {"unsortiert", {4, 1, 3, 2, 6}, 5},
      {"negativ und groß", {-1, 1, 32767}, 2},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Both tables get the same numbers, so the search for customers and the one for articles can
    // be held against one expected value.
    ordner.Schreiben("Kunden.dat", Bytes(KundenMitNummern(fall.nummern)));
    ordner.Schreiben("a.dat", Bytes(ArtikelMitNummern(fall.nummern)));
    bestand.DatenNeuLaden();
    bestand.ArtikelLaden(CP437("a.dat"));
    EXPECT_EQ(bestand.FreieKundennummer(), fall.frei);
    EXPECT_EQ(bestand.FreieArtikelnummer(), fall.frei);
    EXPECT_TRUE(bestand.KundennummerFrei(static_cast<std::int16_t>(fall.frei)));
    EXPECT_TRUE(bestand.ArtikelnummerFrei(static_cast<std::int16_t>(fall.frei)));
    for (int n : fall.nummern) {
      EXPECT_FALSE(bestand.KundennummerFrei(static_cast<std::int16_t>(n))) << n;
      EXPECT_FALSE(bestand.ArtikelnummerFrei(static_cast<std::int16_t>(n))) << n;
    }
    // The end record carries number 0, yet 0 counts as free: the end record is not taken for a
    // customer or an article.
    EXPECT_TRUE(bestand.KundennummerFrei(0));
    EXPECT_TRUE(bestand.ArtikelnummerFrei(0));
  }
}

TEST_F(BestandTest, VolleTabelleGibtDieNaechsteNummer) {
  ordner.Schreiben("Kunden.dat", Bytes(KundenMitNummern(Eins_bis(kMaxKunden))));
  ordner.Schreiben("a.dat", Bytes(ArtikelMitNummern(Eins_bis(kMaxArtikel))));
  bestand.DatenNeuLaden();
  bestand.ArtikelLaden(CP437("a.dat"));
  // Without a gap the answer is one above the highest number, even though the table has no room
  // left. A free number therefore says nothing about a free place.
  EXPECT_EQ(bestand.FreieKundennummer(), 2001);
  EXPECT_EQ(bestand.FreieArtikelnummer(), 1000);
}

// --- Datum ---

TEST_F(BestandTest, DatumUeberDenKalender) {
  EXPECT_EQ(bestand.HeuteDatum(), (Datum{22, 12, 2026}));
  // There is no day 0, and below no month 13. Such a date is ignored without an abort, and the
  // previous one stays.
  bestand.SystemdatumSetzen(Datum{0, 1, 2000});
  EXPECT_EQ(bestand.HeuteDatum(), (Datum{22, 12, 2026}));
  bestand.SystemdatumSetzen(Datum{1, 13, 2000});
  EXPECT_EQ(bestand.HeuteDatum(), (Datum{22, 12, 2026}));
  // A valid date does take effect, which shows that the two before were turned away for their
  // values.
  bestand.SystemdatumSetzen(Datum{1, 1, 2000});
  EXPECT_EQ(bestand.HeuteDatum(), (Datum{1, 1, 2000}));
}

// --- Zurücksetzen ---

// Wer einen Bestand weiterverwendet (die Fuzz-Ziele tun es je Lauf), darf
// nichts vom vorigen Gebrauch sehen: keine vorgemerkte Datei, keinen Satz
// hinter dem Endesatz, keine kleinere Stapelgrenze.
TEST_F(BestandTest, ZuruecksetzenWieFrischAngelegt) {
  const std::string alt = Bytes(ArtikelMitNummern({1, 2, 3}));
  ordner.Schreiben("Kunden.dat", Bytes(KundenMitNummern({1, 2, 3})));
  ordner.Schreiben("1.dat", alt);
  bestand.DatenNeuLaden();
  bestand.AktuellerKunde = 1;
  bestand.ArtikelLaden(CP437("1.dat"));
  bestand.ArtikelEntfernen(2);  // der alte dritte Satz bleibt hinter dem Ende
  bestand.ArtikelVormerken(CP437("1.dat"));
  ASSERT_EQ(ordner.Namen().size(), 3u) << "die Temporärdatei des Stapels";
  // Place 2001 lies far behind the end record at place 4, which is why the loop below checks the
  // places up to kMaxKunden + 1 and does not stop at KundenEnde.
  bestand.KundeIn(2001) = KundeNr(9);
  // Set after ArtikelVormerken, so the batch was formed under the ordinary limit and is still
  // pending when Zuruecksetzen has to discard it.
  bestand.StapelGrenzeSetzen(1);

  bestand.Zuruecksetzen();
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "Kunden.dat"}));
  EXPECT_EQ(ordner.Lesen("1.dat"), alt) << "Vorgemerktes wird verworfen, nicht geschrieben";
  EXPECT_EQ(bestand.AktuellerKunde, 0);
  const Kunde leererKunde;
  const Artikel leererArtikel;
  for (int platz = 1; platz <= kMaxKunden + 1; ++platz)
    ASSERT_EQ(bestand.KundeIn(platz).bytes, leererKunde.bytes) << "Kunde auf Platz " << platz;
  for (int platz = 1; platz <= kMaxArtikel + 1; ++platz)
    ASSERT_EQ(bestand.ArtikelIn(platz).bytes, leererArtikel.bytes) << "Artikel auf Platz " << platz;

  // Die gewöhnliche Grenze: ein kleiner Stapel bleibt vorgemerkt.
  bestand.ArtikelLaden(CP437("1.dat"));
  bestand.ArtikelEntfernen(1);
  bestand.ArtikelVormerken(CP437("1.dat"));
  // The old bytes are still in the file, so the batch is waiting; VormerkungenFestschreiben is
  // what writes it. Without article 1 the file is then the old one minus its first 54 bytes.
  EXPECT_EQ(ordner.Lesen("1.dat"), alt);
  bestand.VormerkungenFestschreiben();
  EXPECT_EQ(ordner.Lesen("1.dat"), alt.substr(Artikel::kGroesse));
}

}  // namespace
