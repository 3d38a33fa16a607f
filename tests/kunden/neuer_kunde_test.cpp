// Neuer Kunde: kleinste freie Nummer, leere Artikeldatei, Wahl des neuen
// Kunden, und die volle Tabelle.
#include "kunden/neuer_kunde.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kunden/kunden_hilfe.h"
#include "support/bildpruefung.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using kundentest::KundenAufPlatte;

// Runs the form for a new customer on scripted keys and checks the result in three places: the
// records on disk, the table in memory and the log of file accesses. The number and the position
// of a customer are separate things here: the number fills the first gap, while the record goes to
// the end of the table, and the selection holds the position. Other cases cover the byte layout of
// a record, the drawn form, and the limit kMaxKunden from both sides.
TEST(NeuerKunde, KleinsteFreieNummerAmEndeDerTabelle) {
  struct Fall {
    const char* name;
    std::vector<int> nummern;
    int nummer;
  } faelle[] = {
      {"Lücke bei 3", {1, 2, 4}, 3},
      {"erster Kunde", {}, 1},
      {"alle belegt", {1, 2, 3}, 4},
      {"vorn frei", {2, 3}, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    const auto alt = NummerierteKunden(f.nummern);
    u.Kunden(alt);
    // An empty table has no position 1 to select, so that case starts with 0.
    u.Laden(f.nummern.empty() ? 0 : 1);
    // Fünf leere Felder werden angenommen.
    for (int i = 0; i < 5; ++i) u.tastatur.Enter();
    NeuerKunde(u.p);
    const std::string datei = std::to_string(f.nummer) + ".dat";
    const auto platte = KundenAufPlatte(u.ordner);
    ASSERT_EQ(platte.size(), alt.size() + 1);
    // The old records must stay byte for byte in their places; filling a gap may neither sort nor
    // renumber them.
    for (std::size_t i = 0; i < alt.size(); ++i) EXPECT_EQ(platte[i].bytes, alt[i].bytes) << i;
    EXPECT_EQ(platte.back().Kundennummer(), f.nummer);
    EXPECT_EQ(platte.back().Artikeldatei().Bytes(), datei);
    EXPECT_EQ(platte.back().Vorname(), CP437(""));
    EXPECT_EQ(u.ordner.Lesen(datei), "");
    // For the numbers 1, 2, 4 the new customer gets number 3 but stands at position 4, and 4 is
    // what the selection must hold.
    EXPECT_EQ(u.bestand.AktuellerKunde, static_cast<int>(alt.size()) + 1);
    EXPECT_EQ(u.bestand.KundenAnzahl(), static_cast<int>(alt.size()) + 1);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 0);
    // The order counts: the customer table is saved and read back first, then the empty article
    // file named after the new number.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("Kunden.dat"), "Lesen Kunden.dat",
                                                     Gespeichert(datei), "Lesen " + datei}));
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  }
}

TEST(NeuerKunde, UmlauteWerdenAlsCp437GespeichertUndReserviertIstNull) {
  Umgebung u;
  u.Kunden(NummerierteKunden({1}));
  u.Laden();
  u.tastatur.Text("Jürgen").Enter().Text("Weiß").Enter().Text("Hauptstraße 1").Enter();
  u.tastatur.Text("12345 Öhringen").Enter().Text("0815-4711").Enter();
  NeuerKunde(u.p);
  const auto platte = KundenAufPlatte(u.ordner);
  // Must abort on failure, since the lines below index the second record.
  ASSERT_EQ(platte.size(), 2u);
  const auto& b = platte[1].bytes;
  // Vorname: Länge 6, dann "J", ü = 0x81, "rgen".
  EXPECT_EQ(std::string(b.begin(), b.begin() + 7), std::string("\x06J\x81rgen"));
  // Name an 31: "Wei", ß = 0xE1.
  EXPECT_EQ(std::string(b.begin() + 31, b.begin() + 36), std::string("\x04Wei\xE1"));
  EXPECT_EQ(platte[1].Strasse(), CP437("Hauptstraße 1"));
  EXPECT_EQ(platte[1].PlzOrt(), CP437("12345 Öhringen"));
  EXPECT_EQ(platte[1].Telefon(), CP437("0815-4711"));
  // Five text fields of 31 bytes each, one for the length and 30 for characters, end at 5 * 31 =
  // 155. The number follows there in two bytes, low byte first, so 2 is stored as 2, 0.
  EXPECT_EQ(b[155], 2);
  EXPECT_EQ(b[156], 0);
  // The literal is split because the digit 2 would otherwise be read as part of the hex escape.
  // The length byte 5 belongs to the five characters of the file name.
  EXPECT_EQ(std::string(b.begin() + 157, b.begin() + 163), std::string("\x05" "2.dat"));
  for (int i = Kunde::kReserviert; i < Kunde::kGroesse; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)], 0) << i;
  // Die Fußzeile des nächsten Bildes zeigt den neuen Kunden.
  Bildschirmrahmen(u.p, CP437("x"));
  EXPECT_NE(u.Zeile(25).find(" Kunde: Jürgen Weiß   2 "), std::string::npos);
}

TEST(NeuerKunde, VorhandeneDateiDerNummerWirdGeleert) {
  Umgebung u;
  u.Kunden(NummerierteKunden({1}));
  // An article file for number 2 exists although no customer has that number. The free number
  // comes from the table and not from the files, so 2 is assigned, and without emptying the file
  // the new customer would take over the old article.
  u.Artikel(2, {ArtikelMit(1, "alt")});
  u.Laden();
  for (int i = 0; i < 5; ++i) u.tastatur.Enter();
  NeuerKunde(u.p);
  EXPECT_EQ(u.ordner.Lesen("2.dat"), "");
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 0);
}

TEST(NeuerKunde, Formular) {
  Umgebung u;
  u.Kunden({});
  u.Laden();
  SkriptTastatur& t = u.tastatur;
  // Fünf Eingabekästen (braun, Schatten rechts und darunter), der Cursor
  // im ersten.
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
********************************* Neuer Kunde *********************************


 Vorname:                                     ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 Name:                                        ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 Straße:                                      ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 PLZ und Ort:                                 ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 Telefon:                                     ▀
                 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀










************************ Kunde: kein Kunde ausgewählt! ************************
)");
    EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




                6666666666666666666666666666660

                6666666666666666666666666666660

                6666666666666666666666666666660

                6666666666666666666666666666660

                6666666666666666666666666666660












)");
    EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFF FFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF


 FFFFFFFF                                     1
                 000000000000000000000000000000
 FFFFF                                        1
                 000000000000000000000000000000
 FFFFFFF                                      1
                 000000000000000000000000000000
 FFF FFF FFFF                                 1
                 000000000000000000000000000000
 FFFFFFFF                                     1
                 000000000000000000000000000000










FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
    FeldOffen(u, 17, 5);
  });
  // 31 Zeichen: das letzte nimmt das Feld nicht mehr an; weiter im zweiten.
  t.Text(std::string(31, 'a')).Enter();
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 5, 5), R"(
 Vorname:       aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa▀
)");
    EXPECT_EQ(Hintergrundkarte(u.konsole, 5, 5), R"(
                6666666666666666666666666666660
)");
    EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 5), R"(
 FFFFFFFF       FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF1
)");
    FeldOffen(u, 17, 7);
  });
  // With the Enter after the first field this makes five, one for each field.
  for (int i = 0; i < 4; ++i) t.Enter();
  NeuerKunde(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.bestand.KundeIn(1).Vorname(), Cp437Text(30, 'a'));
  EXPECT_EQ(u.bestand.KundeIn(1).Kundennummer(), 1);
  // The slot behind the last customer can be read and holds number 0.
  EXPECT_EQ(u.bestand.KundeIn(2).Kundennummer(), 0);
}

TEST(NeuerKunde, VolleTabelleMeldetWartetAufEnterUndAendertNichts) {
  Umgebung u;
  std::vector<Kunde> alle;
  for (int n = 1; n <= kMaxKunden; ++n) alle.push_back(KundeMit(n, "V", "N"));
  // Ohne 2000 Artikeldateien: die Meldung braucht keine.
  u.ordner.Schreiben("Kunden.dat", KundenBytes(alle));
  u.Laden(0);
  const std::string vorher = u.ordner.Lesen("Kunden.dat");
  // Backspace must work in the echo: abc, one character back, then d gives abd. The letters do not
  // end the message; Enter does.
  u.tastatur.Text("abc").Rueck().Text("d").Enter();
  NeuerKunde(u.p);
  // Die Meldung weiß auf blau; das Echo der Tasten bis Enter steht in
  // Zeile 9.
  EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
********************************* Neuer Kunde *********************************


Sie müssen erst alte Kunden löschen, bevor sie einen weiteren
Kunden anlegen können, da sonst zu viele Kunden vorhanden
sind!
Drücken sie nun Enter um zum Kundenmenu zurückzukehren!
abd















************************ Kunde: kein Kunde ausgewählt! ************************
)");
  EXPECT_EQ(Hintergrundkarte(u.konsole), std::string(26, '\n'));
  EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 9).find_first_not_of("F \n"), std::string::npos);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), vorher);
  // No article file may appear either, so the table has to be checked for room before anything is
  // created.
  EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"Kunden.dat"}));
  EXPECT_TRUE(u.protokoll.empty());
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  EXPECT_EQ(u.bestand.KundenAnzahl(), kMaxKunden);
}

TEST(NeuerKunde, NeunzehnhundertneunundneunzigKundenLassenNochEinenZu) {
  Umgebung u;
  std::vector<Kunde> alle;
  // Stops one short of kMaxKunden, so exactly one slot and one number are left.
  for (int n = 1; n < kMaxKunden; ++n) alle.push_back(KundeMit(n, "V", "N"));
  u.ordner.Schreiben("Kunden.dat", KundenBytes(alle));
  u.Laden(0);
  for (int i = 0; i < 5; ++i) u.tastatur.Enter();
  NeuerKunde(u.p);
  EXPECT_EQ(u.bestand.KundenAnzahl(), kMaxKunden);
  EXPECT_EQ(u.bestand.AktuellerKunde, kMaxKunden);
  EXPECT_EQ(u.bestand.KundeIn(kMaxKunden).Kundennummer(), kMaxKunden);
  // The file is nothing but records of fixed size, without header or trailer, so its length gives
  // the number of customers.
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat").size(), static_cast<std::size_t>(kMaxKunden) * Kunde::kGroesse);
}
