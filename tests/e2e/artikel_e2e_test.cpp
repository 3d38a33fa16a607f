// Die Artikelliste im echten Programm: eine Kundin aus einer vorbereiteten
// "Kunden.dat" nach Nummer wählen, fünf Artikel mit Kommapreisen anlegen,
// einen mit "v" verkaufen, blättern, mit "d" über ein Ersatz-"lp" drucken
// und die Artikeldatei Byte für Byte prüfen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

// Plays one long session with the built program in a terminal: choose a customer, create five
// articles, sell one, page, print and leave. The program runs alongside the test, so the steps
// wait for a visible effect such as a text or a cursor colour before the next input depends on it.
// At the end the printed job and the article file are compared with values the test has worked out
// itself. Bytes cuts a field out of that file as numbers and stops at the end of the data, so a
// short file gives a shorter vector and a mismatch.
std::vector<int> Bytes(const std::string& s, std::size_t von, std::size_t n) {
  std::vector<int> b;
  for (std::size_t i = von; i < von + n && i < s.size(); ++i) b.push_back(static_cast<unsigned char>(s[i]));
  return b;
}

}  // namespace

TEST(ArtikellisteE2e, AnlegenVerkaufenBlaetternDruckenSpeichern) {
  TempOrdner daten;
  TempOrdner werkzeug;
  BestandAnlegen(daten, HansUndErika());  // nur Kunden.dat, keine Artikeldatei
  const std::filesystem::path druck = werkzeug.Pfad() / "druck.txt";
  ASSERT_NO_FATAL_FAILURE(ErsatzLp(werkzeug, druck));

  TmuxStart start;
  start.ordner = daten.Pfad();
  // Puts the folder with the replacement "lp" at the front of the search path, so the program
  // calls that one instead of the system's.
  start.pfadVorne = werkzeug.Pfad();
  start.ohneBce = true;
  Tmux t(start);
  // Read once, because the program enters the current date by itself and all expected cells are
  // built from this value.
  const Datum heute = Heute();

  // Kundenmenü, nach Nummer: Erika; dann Artikelmenü, normale Liste, alle Artikel.
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  ASSERT_NO_FATAL_FAILURE(ArtikellisteVon(t, "7", "Kunde: Erika Muster   7"));

  struct Neu {
    const char* bezeichnung;
    const char* preis;  // mit Komma getippt
    const char* zelle;
  } neu[] = {{"Vase", "12,5", " 12.50"},
             {"Lampe", "10", " 10.00"},
             {"Krug", "0,5", "  0.50"},
             {"Teller", "1,25", "  1.25"},
             {"Uhr", "100", "100.00"}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(neu[i].bezeichnung);
    // The first table row is screen row 6, and each new article goes one row further down.
    const int zeile = 6 + i;
    ASSERT_NO_FATAL_FAILURE(BezeichnungEingeben(t, zeile, neu[i].bezeichnung));
    // The purchase date appears without being typed; waiting for it shows that the name has been
    // accepted.
    ASSERT_TRUE(t.Warten(SollDatumZelle(heute), 29, zeile)) << t.BildText();
    t.Taste("Right");
    t.Taste("Right");
    ASSERT_TRUE(Hintergrund(t, 40, zeile, kBraun)) << t.BildText();
    t.Taste("Enter");
    // Brown means the cursor rests on the cell, cyan that it is open for input. The price is typed
    // only after this change, since letters and digits sent earlier would go to the list itself.
    ASSERT_TRUE(Hintergrund(t, 40, zeile, kCyan)) << t.BildText();
    t.Text(neu[i].preis);
    t.Taste("Enter");
    ASSERT_TRUE(Hintergrund(t, 40, zeile, kBraun)) << t.BildText();
    ASSERT_TRUE(t.Warten(neu[i].zelle, 40, zeile)) << t.BildText();
    t.Taste("Left");
    t.Taste("Left");
    t.Taste("Down");
    // Back in the name column, one row down, stands the empty row in which the next article is
    // created.
    ASSERT_TRUE(Hintergrund(t, 6, zeile + 1, kBraun)) << t.BildText();
  }

  // Lampe (Zeile 2) verkauft.
  for (int i = 0; i < 4; ++i) t.Taste("Up");
  // After the fifth article the cursor was on the empty row 11; four steps up lead to row 7.
  ASSERT_TRUE(Hintergrund(t, 6, 7, kBraun)) << t.BildText();
  t.Text("v");
  ASSERT_TRUE(t.Warten(SollDatumZelle(heute), 47, 7)) << t.BildText();
  // The neighbouring row must stay unsold, so "v" acted on the cursor row alone.
  EXPECT_EQ(t.Zeile(6, 47, 10), "unverkauft");

  // Blättern: mit fünf Artikeln auf die leere Zeile und zurück auf Zeile 1.
  t.Taste("NPage");
  // Five articles and the empty row end at screen row 11, and paging stops there.
  ASSERT_TRUE(Hintergrund(t, 6, 11, kBraun)) << t.BildText();
  t.Taste("PPage");
  ASSERT_TRUE(Hintergrund(t, 6, 6, kBraun)) << t.BildText();
  EXPECT_EQ(t.Zeile(6, 1, 80),
            "║  1║Vase                  ║" + SollDatumZelle(heute) + "║ 12.50║unverkauft║  0.00║ unbezahlt║    ║");

  // Drucken: ein Auftrag an "lp", der Schirm bleibt.
  t.Text("d");
  ASSERT_TRUE(t.Bis([&] { return std::filesystem::exists(druck); })) << t.BildText();
  // Table cells use the padded date, the "Stand" line the short form.
  const std::string datum = SollDatumZelle(heute);
  const std::string stand = SollDatumKurz(heute);
  const std::vector<std::string> soll = {
      "",
      "Kunde:        Erika Muster",
      "Kundennummer: 7",
      "Stand:        " + stand,
      "Tabellentyp:  alle Artikel",
      "╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╗",
      "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║vPreis║    zDatum║",
      "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╣",
      "║  1║                  Vase║" + datum + "║ 12.50║unverkauft║  0.00║ unbezahlt║",
      "║  2║                 Lampe║" + datum + "║ 10.00║" + datum + "║  0.00║ unbezahlt║",
      "║  3║                  Krug║" + datum + "║  0.50║unverkauft║  0.00║ unbezahlt║",
      "║  4║                Teller║" + datum + "║  1.25║unverkauft║  0.00║ unbezahlt║",
      "║  5║                   Uhr║" + datum + "║100.00║unverkauft║  0.00║ unbezahlt║",
      "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════╩══════════╝",
  };
  EXPECT_EQ(TextZeilen(DateiLesen(druck)), soll);
  EXPECT_NE(t.Zeile(2).find("Liste aller Artikel  ESC to Exit"), std::string::npos);

  // Esc schreibt die Artikeldatei.
  t.Taste("Escape");
  // Waits for the menu first, so that the list has been left before its file is read.
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kNormaleListe, 1));
  const std::string bytes = DateiLesen(daten.Pfad() / "7.dat");
  // Stops here on a wrong size, because the offsets below assume five records of 54 bytes.
  ASSERT_EQ(bytes.size(), 5u * 54u);
  // Six-byte reals: the first byte is the exponent plus 129, the last holds the top bits of the
  // fraction without the leading 1. 12.5 is 1.5625 · 2³, so 3 + 129 = 0x84 and 0.5625 · 128 =
  // 0x48. 100 has the same fraction with exponent 6, hence 0x87.
  const std::vector<int> real48[] = {{0x84, 0, 0, 0, 0, 0x48},
                                     {0x84, 0, 0, 0, 0, 0x20},
                                     {0x80, 0, 0, 0, 0, 0x00},
                                     {0x81, 0, 0, 0, 0, 0x20},
                                     {0x87, 0, 0, 0, 0, 0x48}};
  // The year is stored low byte first: 2026 is 0x07EA and gives 0xEA, 0x07.
  const std::vector<int> heuteBytes = {heute.Tag, heute.Monat, heute.Jahr & 0xFF, heute.Jahr >> 8};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(neu[i].bezeichnung);
    const std::size_t satz = static_cast<std::size_t>(i) * 54;
    const std::string name = neu[i].bezeichnung;
    // The name starts with its length byte. Only that many characters are compared; the rest of
    // the 22 places is left open.
    EXPECT_EQ(bytes[satz], static_cast<char>(name.size()));
    EXPECT_EQ(bytes.substr(satz + 1, name.size()), name);
    EXPECT_EQ(Bytes(bytes, satz + 23, 2), (std::vector<int>{i + 1, 0}));   // Nr
    EXPECT_EQ(Bytes(bytes, satz + 25, 6), real48[i]);                      // ePreis
    EXPECT_EQ(Bytes(bytes, satz + 31, 6), (std::vector<int>(6, 0)));       // vPreis 0
    EXPECT_EQ(Bytes(bytes, satz + 37, 4), heuteBytes);                     // eDatum
    // Only index 1, the Lampe, was sold and carries today's date; the others have four zero bytes.
    EXPECT_EQ(Bytes(bytes, satz + 41, 4), i == 1 ? heuteBytes : std::vector<int>(4, 0));
    EXPECT_EQ(Bytes(bytes, satz + 45, 4), (std::vector<int>(4, 0)));       // zDatum
    EXPECT_EQ(Bytes(bytes, satz + 49, 1), (std::vector<int>{0}));          // wo leer
  }
  // Die andere Kundin hat keine Datei bekommen.
  EXPECT_FALSE(std::filesystem::exists(daten.Pfad() / "3.dat"));

  // Leaves one menu level at a time and waits for each, so that no Esc arrives before its menu is
  // ready.
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kArtikelmenue, 1));
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(HauptmenueAbwarten(t));
  MitEscBeenden(t);
}
