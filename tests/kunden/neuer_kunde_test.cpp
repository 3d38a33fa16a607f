// Neuer Kunde: kleinste freie Nummer, leere Artikeldatei, Wahl des neuen
// Kunden, und die volle Tabelle.
#include "kunden/neuer_kunde.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kunden/kunden_hilfe.h"
#include "support/tastenablauf.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

using kundentest::KastenPruefen;
using kundentest::KundenAufPlatte;

namespace {
// Keeps the order of the numbers, so list positions become table rows: {1, 2, 4} puts number 4 in
// row 3. The last name is built as char plus string, so 4 gives "N4".
std::vector<Kunde> MitNummern(const std::vector<int>& nummern) {
  std::vector<Kunde> k;
  for (int n : nummern) k.push_back(KundeMit(n, "V", 'N' + std::to_string(n)));
  return k;
}
}  // namespace

TEST(NeuerKunde, KleinsteFreieNummerAmEndeDerTabelle) {
  struct Fall {
    const char* name;
    std::vector<int> nummern;
    // The expected number also names the article file: 3 means "3.dat".
    int nummer;
  } faelle[] = {
      {"Lücke bei 3", {1, 2, 4}, 3},
      {"erster Kunde", {}, 1},
      {"alle belegt", {1, 2, 3}, 4},
      {"vorn frei", {2, 3}, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh environment per case keeps files, queued keys and the log of one case out of the
    // next.
    Umgebung u;
    const auto alt = MitNummern(f.nummern);
    u.Kunden(alt);
    // An empty table has no row 1 that could be passed as the loaded customer, hence 0.
    u.Laden(f.nummern.empty() ? 0 : 1);
    // Fünf leere Felder werden angenommen.
    for (int i = 0; i < 5; ++i) u.tastatur.Enter();
    NeuerKunde(u.p);
    const std::string datei = std::to_string(f.nummer) + ".dat";
    const auto platte = KundenAufPlatte(u.ordner);
    // Must stop the test on failure: the loop below indexes platte, and back() is undefined on an
    // empty vector.
    ASSERT_EQ(platte.size(), alt.size() + 1);
    // Old rows stay byte for byte where they were. For {1, 2, 4} the new number 3 therefore lands
    // in row 4, behind number 4; the table is not sorted by number.
    for (std::size_t i = 0; i < alt.size(); ++i) EXPECT_EQ(platte[i].bytes, alt[i].bytes) << i;
    EXPECT_EQ(platte.back().Kundennummer(), f.nummer);
    EXPECT_EQ(platte.back().Artikeldatei().Bytes(), datei);
    EXPECT_EQ(platte.back().Vorname(), CP437(""));
    EXPECT_EQ(u.ordner.Lesen(datei), "");
    // This is a 1-based row, not the customer number: with {2, 3} the new customer has number 1
    // but sits in row 3.
    EXPECT_EQ(u.bestand.AktuellerKunde, static_cast<int>(alt.size()) + 1);
    EXPECT_EQ(u.bestand.KundenAnzahl(), static_cast<int>(alt.size()) + 1);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 0);
    // The order counts as well: the customer table is written and read again before the article
    // file is touched.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("Kunden.dat"), "Lesen Kunden.dat",
                                                     Gespeichert(datei), "Lesen " + datei}));
    // A key left over would mean that the form asked for fewer than five fields.
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  }
}

TEST(NeuerKunde, UmlauteWerdenAlsCp437GespeichertUndReserviertIstNull) {
  Umgebung u;
  u.Kunden(MitNummern({1}));
  u.Laden();
  u.tastatur.Text("Jürgen").Enter().Text("Weiß").Enter().Text("Hauptstraße 1").Enter();
  u.tastatur.Text("12345 Öhringen").Enter().Text("0815-4711").Enter();
  NeuerKunde(u.p);
  const auto platte = KundenAufPlatte(u.ordner);
  ASSERT_EQ(platte.size(), 2u);
  const auto& b = platte[1].bytes;
  // Vorname: Länge 6, dann "J", ü = 0x81, "rgen".
  EXPECT_EQ(std::string(b.begin(), b.begin() + 7), std::string("\x06J\x81rgen"));
  // Name an 31: "Wei", ß = 0xE1.
  EXPECT_EQ(std::string(b.begin() + 31, b.begin() + 36), std::string("\x04Wei\xE1"));
  EXPECT_EQ(platte[1].Strasse(), CP437("Hauptstraße 1"));
  EXPECT_EQ(platte[1].PlzOrt(), CP437("12345 Öhringen"));
  EXPECT_EQ(platte[1].Telefon(), CP437("0815-4711"));
  // The number 2 is stored low byte first, so 155 holds 2 and 156 holds 0.
  EXPECT_EQ(b[155], 2);
  EXPECT_EQ(b[156], 0);
  // A length byte 5 and then the name. The literal is split because "\x052" would be read as one
  // hex escape that swallows the digit.
  EXPECT_EQ(std::string(b.begin() + 157, b.begin() + 163), std::string("\x05" "2.dat"));
  for (int i = Kunde::kReserviert; i < Kunde::kGroesse; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)], 0) << i;
  // Die Fußzeile des nächsten Bildes zeigt den neuen Kunden.
  Bildschirmrahmen(u.p, CP437("x"));
  EXPECT_NE(u.Zeile(25).find(" Kunde: Jürgen Weiß   2 "), std::string::npos);
}

// Only the table decides which number is free. Number 2 is unused there although 2.dat exists, so
// the new customer gets 2 and must not inherit the old articles.
TEST(NeuerKunde, VorhandeneDateiDerNummerWirdGeleert) {
  Umgebung u;
  u.Kunden(MitNummern({1}));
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
  Tastenablauf t;
  Programm p = MitAblauf(u, t);
  // Queued ahead of any text, so the check runs while the form waits for its first key and sees
  // the fields still empty.
  t.Pruefen([&] {
    // 33 + 13 + 33 = 79 characters.
    EXPECT_EQ(u.Zeile(2), std::string(33, '*') + " Neuer Kunde " + std::string(33, '*'));
    const struct {
      int zeile;
      const char* text;
    } zeilen[] = {{5, " Vorname:"}, {7, " Name:"}, {9, " Straße:"}, {11, " PLZ und Ort:"}, {13, " Telefon:"}};
    for (const auto& z : zeilen) {
      SCOPED_TRACE(z.text);
      // The padding is counted in CP437 characters, not UTF-8 bytes: " Straße:" has 9 bytes but 8
      // characters, so 8 blanks fill it up to 16.
      EXPECT_EQ(u.Zeile(z.zeile, 1, 16), z.text + std::string(16 - CP437(z.text).size(), ' '));
      EXPECT_EQ(u.ZelleAn(2, z.zeile).vg, 15);
      EXPECT_EQ(u.ZelleAn(2, z.zeile).hg, 1);
      // The input box starts at column 17, right behind the 16 columns of the label.
      KastenPruefen(u, 17, z.zeile, 30);
    }
  });
  // 31 Zeichen: das letzte nimmt das Feld nicht mehr an.
  t.Text(std::string(31, 'a')).Enter();
  t.Pruefen([&] { EXPECT_EQ(u.ZelleAn(17, 5), (Zelle{'a', 15, 6, false})); });
  for (int i = 0; i < 4; ++i) t.Enter();
  // Up to here keys and checks were only queued; they are worked off during this call.
  NeuerKunde(p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.bestand.KundeIn(1).Vorname(), Cp437Text(30, 'a'));
  EXPECT_EQ(u.bestand.KundeIn(1).Kundennummer(), 1);
  // The row behind the last customer still carries number 0.
  EXPECT_EQ(u.bestand.KundeIn(2).Kundennummer(), 0);
}

TEST(NeuerKunde, VolleTabelleMeldetWartetAufEnterUndAendertNichts) {
  Umgebung u;
  std::vector<Kunde> alle;
  for (int n = 1; n <= kMaxKunden; ++n) alle.push_back(KundeMit(n, "V", "N"));
  // Ohne 2000 Artikeldateien: die Meldung braucht keine.
  u.ordner.Schreiben("Kunden.dat", KundenBytes(alle));
  u.Laden(0);
  // Compared byte for byte at the end, so even a rewrite with other content would show.
  const std::string vorher = u.ordner.Lesen("Kunden.dat");
  // The backspace removes the "c", which leaves "abd" as the echo. Other keys do not end the wait;
  // the Enter does.
  u.tastatur.Text("abc").Rueck().Text("d").Enter();
  NeuerKunde(u.p);
  EXPECT_EQ(u.Zeile(5), "Sie müssen erst alte Kunden löschen, bevor sie einen weiteren");
  EXPECT_EQ(u.Zeile(6), "Kunden anlegen können, da sonst zu viele Kunden vorhanden");
  EXPECT_EQ(u.Zeile(7), "sind!");
  EXPECT_EQ(u.Zeile(8), "Drücken sie nun Enter um zum Kundenmenu zurückzukehren!");
  EXPECT_EQ(u.ZelleAn(1, 5), (Zelle{'S', 15, 1, false}));
  // Das Echo steht in Zeile 9.
  EXPECT_EQ(u.Zeile(9), "abd");
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat"), vorher);
  // Neither an article file nor a temporary file may be left by the refused attempt.
  EXPECT_EQ(u.ordner.Namen(), (std::vector<std::string>{"Kunden.dat"}));
  EXPECT_TRUE(u.protokoll.empty());
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  EXPECT_EQ(u.bestand.KundenAnzahl(), kMaxKunden);
}

TEST(NeuerKunde, NeunzehnhundertneunundneunzigKundenLassenNochEinenZu) {
  Umgebung u;
  std::vector<Kunde> alle;
  // Stops one short of kMaxKunden, so exactly one row and one number are still free.
  for (int n = 1; n < kMaxKunden; ++n) alle.push_back(KundeMit(n, "V", "N"));
  u.ordner.Schreiben("Kunden.dat", KundenBytes(alle));
  u.Laden(0);
  for (int i = 0; i < 5; ++i) u.tastatur.Enter();
  NeuerKunde(u.p);
  EXPECT_EQ(u.bestand.KundenAnzahl(), kMaxKunden);
  // Numbers 1 to kMaxKunden - 1 are taken, so here the row and the customer number are the same.
  EXPECT_EQ(u.bestand.AktuellerKunde, kMaxKunden);
  EXPECT_EQ(u.bestand.KundeIn(kMaxKunden).Kundennummer(), kMaxKunden);
  EXPECT_EQ(u.ordner.Lesen("Kunden.dat").size(), static_cast<std::size_t>(kMaxKunden) * Kunde::kGroesse);
}
