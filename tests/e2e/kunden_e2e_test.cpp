// Die Kundenbildschirme im Terminal, wie an der Theke bedient: neuer Kunde
// mit Umlauten, Suche nach Namen und Nummer, Bearbeiten, Nummernwechsel
// und Löschen, danach die Dateien auf der Platte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

// In both tests the TempOrdner is declared before the window made here, so the window is destroyed
// first and its folder outlives it.
Tmux Starten(const TempOrdner& ordner) {
  TmuxStart start;
  start.ordner = ordner.Pfad();
  return Tmux(start);
}

// Strips stars and blanks from both ends of row 25 but keeps inner ones: "*** Kunde: Otto Mahler
// 2 ***" becomes "Kunde: Otto Mahler   2". A row of nothing but stars and blanks gives "", since
// both searches then find no position.
std::string Fusszeile(Tmux& t) {
  std::string z = t.Zeile(25);
  const auto a = z.find_first_not_of("* ");
  const auto e = z.find_last_not_of("* ");
  return a == std::string::npos ? "" : z.substr(a, e - a + 1);
}

// Ein Textfeld string[N] im Satz ab versatz: Längenbyte und Zeichen.
std::string Textfeld(const std::string& satz, int versatz) {
  // Without the unsigned cast a length byte above 127 could turn negative and then into a huge
  // size. at() throws if versatz lies beyond the record, while a length that is too large is
  // merely cut off by substr.
  const auto laenge = static_cast<unsigned char>(satz.at(static_cast<std::size_t>(versatz)));
  return satz.substr(static_cast<std::size_t>(versatz) + 1, laenge);
}

// Low byte at 155, high byte at 156, read as signed 16 bit: 07 00 gives 7, FF FF gives -1. The
// unsigned casts keep a low byte such as 0x81 from filling the high byte with sign bits.
int Nummer(const std::string& satz) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(satz.at(155)) |
                                   (static_cast<unsigned char>(satz.at(156)) << 8));
}

}  // namespace

// One chain on a single customer: each part starts from the menu button the previous part left
// selected, so steps cannot be swapped freely.
TEST(KundenE2E, NeuerKundeMitUmlautenInFusszeileSucheUndAnsicht) {
  TempOrdner ordner;
  Tmux t = Starten(ordner);
  BisZumKundenmenue(t);

  KnopfWaehlen(t, kKundenmenue, 1, 3);
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, "Neuer Kunde"); })) << t.BildText();
  EXPECT_EQ(t.Zeile(5, 1, 9), " Vorname:");
  EXPECT_EQ(t.Farbe(17, 5).hg, 3);  // braun
  EXPECT_EQ(t.Zeile(5, 47, 1), "▀");
  Eingeben(t, "Jürgen", 17, 5);
  Eingeben(t, "Weiß", 17, 7);
  Eingeben(t, "Hauptstraße 5", 17, 9);
  Eingeben(t, "50667 Köln", 17, 11);
  Eingeben(t, "0221-4711", 17, 13);
  MenueAbwarten(t, kKundenmenue, 3);
  EXPECT_EQ(Fusszeile(t), "Kunde: Jürgen Weiß   1");

  // Auf der Platte: CP437-Codes, Nummer 1, Artikeldatei 1.dat (leer).
  const std::string satz = ordner.Lesen("Kunden.dat");
  // Exactly one record. This has to be fatal, because the reads below use fixed offsets up to 157
  // and at() would throw on a shorter file.
  ASSERT_EQ(satz.size(), 425u);
  // The five text fields lie 31 bytes apart, one length byte plus 30 characters: 0, 31, 62, 93,
  // 124. The number follows at 5 * 31 = 155 and the file name at 157.
  EXPECT_EQ(Textfeld(satz, 0), "J\x81rgen");
  EXPECT_EQ(Textfeld(satz, 31), "Wei\xE1");
  // The literal is split because a hex escape swallows all hex digits that follow; the "e" would
  // otherwise become part of \xE1.
  EXPECT_EQ(Textfeld(satz, 62), "Hauptstra\xE1" "e 5");
  EXPECT_EQ(Textfeld(satz, 93), "50667 K\x94ln");
  EXPECT_EQ(Textfeld(satz, 124), "0221-4711");
  EXPECT_EQ(Nummer(satz), 1);
  EXPECT_EQ(Textfeld(satz, 157), "1.dat");
  EXPECT_EQ(ordner.Lesen("1.dat"), "");

  // Namenssuche mit getipptem ß.
  t.Taste("Up");
  MenueAbwarten(t, kKundenmenue, 2);
  t.Taste("Up");
  MenueAbwarten(t, kKundenmenue, 1);
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Geben sie einen Teil des Namens an:", 1, 4)) << t.BildText();
  // Typed in lower case, yet it has to find "Weiß", so the search must not depend on case. The hit
  // is listed surname first.
  Eingeben(t, "weiß", 37, 4);
  ASSERT_TRUE(t.Warten("Weiß Jürgen", 2, 7)) << t.BildText();
  EXPECT_EQ(t.Farbe(2, 7), (TerminalFarbe{15, 6}));  // türkis
  // The row under the hit stays blank: there is no second match.
  EXPECT_EQ(t.Zeile(8, 2, 20), std::string(20, ' '));
  t.Taste("Enter");
  MenueAbwarten(t, kKundenmenue, 1);
  EXPECT_EQ(Fusszeile(t), "Kunde: Jürgen Weiß   1");

  // Ansicht.
  KnopfWaehlen(t, kKundenmenue, 1, 6);
  // The prompt stands below the fields, so waiting for it first allows the rows above to be
  // compared directly.
  ASSERT_TRUE(t.Warten("DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!", 1, 18)) << t.BildText();
  EXPECT_EQ(t.Zeile(5), " Vorname:       Jürgen");
  EXPECT_EQ(t.Zeile(7), " Name:          Weiß");
  EXPECT_EQ(t.Zeile(9), " Straße:        Hauptstraße 5");
  EXPECT_EQ(t.Zeile(11), " PLZ und Ort:   50667 Köln");
  EXPECT_EQ(t.Zeile(13), " Telefon:       0221-4711");
  EXPECT_EQ(t.Zeile(15), " Kundennummer:  1");
  t.Text("x");
  MenueAbwarten(t, kKundenmenue, 6);

  ZurueckUndBeenden(t);
  // Same bytes as right after creation: search, view and leaving the program must not alter the
  // record.
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), satz);
}

TEST(KundenE2E, BearbeitenNummerWechselnUndLoeschen) {
  TempOrdner ordner;
  const std::vector<Artikel> ottos = {ArtikelMit(1, "Lampe", 10, 20, D(1, 2, 2026)),
                                      ArtikelMit(2, "Tisch", 5, 9, D(3, 4, 2026), D(5, 4, 2026))};
  // Otto sits between two neighbours, so a change or deletion that touches the wrong record shows
  // up in Anna or Eva.
  BestandAnlegen(ordner, {KundeMit(1, "Anna", "Zeller"), KundeMit(2, "Otto", "Mahler"), KundeMit(3, "Eva", "Ost")},
                 {{1, {}}, {2, ottos}, {3, {}}});
  // Reference bytes for Otto's articles, compared first with 2.dat after the refused number and
  // then with 7.dat after the move.
  const std::string artikel = ArtikelBytes(ottos);
  Tmux t = Starten(ordner);
  BisZumKundenmenue(t);

  // Wahl nach Nummer, mit führender Null.
  ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, "02"));
  EXPECT_EQ(Fusszeile(t), "Kunde: Otto Mahler   2");

  // Name ändern: beide Kästen beginnen leer.
  KnopfWaehlen(t, kKundenmenue, 2, 4);
  MenueAbwarten(t, "Kunde bearbeiten", 1);
  t.Taste("Enter");
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, "Name ändern"); })) << t.BildText();
  // 30 blanks are the full width of the field, so no rest of "Otto" can hide in it.
  EXPECT_EQ(t.Zeile(5, 17, 30), std::string(30, ' '));
  Eingeben(t, "Jörg", 17, 5);
  Eingeben(t, "Weiß-Öz", 17, 7);
  MenueAbwarten(t, "Kunde bearbeiten", 1);
  EXPECT_EQ(Fusszeile(t), "Kunde: Jörg Weiß-Öz   2");

  // Nummer eines anderen Kunden: Meldung, NEIN ändert nichts.
  KnopfWaehlen(t, "Kunde bearbeiten", 1, 4);
  ASSERT_TRUE(t.Warten("Kundennummer:", 1, 15)) << t.BildText();
  Eingeben(t, "3", 17, 15);
  ASSERT_TRUE(t.Warten("Diese Kundennummer wird bereits von einem anderen Kunden verwendet!", 1, 18))
      << t.BildText();
  EXPECT_EQ(t.Zeile(19), "Neuer Versuch?");
  t.Taste("Right");
  // Enter acts on the selected button, so it may only follow once NEIN at column 20 has turned
  // cyan.
  ASSERT_TRUE(t.Bis([&] { return t.Farbe(20, 21).hg == 6; })) << t.BildText();
  t.Taste("Enter");
  MenueAbwarten(t, "Kunde bearbeiten", 4);
  EXPECT_EQ(Fusszeile(t), "Kunde: Jörg Weiß-Öz   2");
  EXPECT_EQ(ordner.Lesen("2.dat"), artikel);

  // Nummer 7: die Artikel ziehen nach 7.dat.
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Kundennummer:", 1, 15)) << t.BildText();
  Eingeben(t, "7", 17, 15);
  MenueAbwarten(t, "Kunde bearbeiten", 4);
  EXPECT_EQ(Fusszeile(t), "Kunde: Jörg Weiß-Öz   7");
  EXPECT_EQ(ordner.Lesen("7.dat"), artikel);
  EXPECT_FALSE(ordner.Existiert("2.dat"));
  {
    const std::string alle = ordner.Lesen("Kunden.dat");
    // Still three records: the new number is written into the existing one. Otto keeps the second
    // place, bytes 425 to 849, so the file now runs 1, 7, 3 and is not sorted by number.
    ASSERT_EQ(alle.size(), 3u * 425);
    const std::string satz = alle.substr(425, 425);
    EXPECT_EQ(Textfeld(satz, 0), "J\x94rg");
    EXPECT_EQ(Textfeld(satz, 31), "Wei\xE1-\x99z");
    EXPECT_EQ(Nummer(satz), 7);
    EXPECT_EQ(Textfeld(satz, 157), "7.dat");
  }

  // Zurück ins Kundenmenü, löschen: NEIN ist vorgewählt, also erst Rechts.
  t.Taste("Escape");
  MenueAbwarten(t, kKundenmenue, 4);
  KnopfWaehlen(t, kKundenmenue, 4, 5);
  ASSERT_TRUE(t.Warten("daß der Kunde Jörg Weiß-Öz", 1, 6)) << t.BildText();
  EXPECT_EQ(t.Zeile(7), "unwiederuflich gelöscht werden soll?");
  EXPECT_EQ(t.Farbe(10, 10).hg, 6);  // NEIN türkis
  t.Taste("Right");
  ASSERT_TRUE(t.Bis([&] { return t.Farbe(20, 10).hg == 6; })) << t.BildText();
  t.Taste("Enter");
  MenueAbwarten(t, kKundenmenue, 5);
  // The deleted customer was the selected one, so the footer must fall back to no selection.
  EXPECT_EQ(Fusszeile(t), "Kunde: kein Kunde ausgewählt!");
  EXPECT_FALSE(ordner.Existiert("7.dat"));
  // The complete listing also catches leftovers such as a work file or a 2.dat that came back.
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "3.dat", "Kunden.dat"}));
  {
    const std::string alle = ordner.Lesen("Kunden.dat");
    // The gap is closed: Eva's record moves up from byte 850 to byte 425.
    ASSERT_EQ(alle.size(), 2u * 425);
    EXPECT_EQ(Nummer(alle.substr(0, 425)), 1);
    EXPECT_EQ(Nummer(alle.substr(425, 425)), 3);
    EXPECT_EQ(Textfeld(alle.substr(425, 425), 31), "Ost");
  }

  ZurueckUndBeenden(t);
}
