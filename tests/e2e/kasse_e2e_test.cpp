// Das gebaute Programm im Terminal: zwei Verkäufe an der Tageskasse für zwei
// Kundinnen, danach die Auszahlung der einen samt Liste und Ausdruck über
// einen Ersatz für "lp"; die Artikeldateien Byte für Byte. Dazu eine
// Summe, die kürzer wird.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

namespace {

// Überschrift und Fußzeile, wie der Rahmen sie zentriert.
std::string Mitte(const char* text) { return Cp437NachUtf8(Zentriert(CP437(text))); }

}  // namespace

// One continuous session in which each step relies on the screen and the files left by the one
// before. The vectors anna and clara serve as a model: after each sale or payout the test sets the
// same fields in them that the program should have changed, and the file must then equal the bytes
// of the model, which also shows that nothing else was touched. Steps that later keystrokes depend
// on use ASSERT, because keys sent to the wrong screen would make every following message
// misleading.
TEST(Tageskasse, VerkaeufeFuerZweiKundinnenUndAuszahlungMitAusdruck) {
  TempOrdner ordner;
  TempOrdner werkzeug;
  // Jeder Auftrag hinten an: ein zweiter fiele im Vergleich auf.
  ASSERT_NO_FATAL_FAILURE(ErsatzLp(werkzeug, werkzeug.Pfad() / "druck.txt", true));

  const std::vector<Kunde> kunden = {KundeMit(3, "Anna", "Berg"), KundeMit(12, "Clara", "Dorn")};
  // Only the lamp gets sold. The vase stays unsold so that the payout has to leave it out: 6.00
  // and not 7.50.
  std::vector<Artikel> anna = {ArtikelMit(1, "Lampe", 6, 12.5, D(1, 12, 2026), {}, {}, "A1"),
                               ArtikelMit(2, "Vase", 1.5, 3, D(2, 12, 2026))};
  std::vector<Artikel> clara = {ArtikelMit(4, "Stuhl", 10, 20, D(3, 12, 2026))};
  BestandAnlegen(ordner, kunden, {{3, anna}, {12, clara}});

  // Kept to detect a change of date during the run, since the expected bytes and the printout both
  // contain today's date.
  const Datum vorher = Heute();
  // The folder with the replacement goes to the front of the search path, so the program finds it
  // before a real lp.
  Tmux t({.ordner = ordner.Pfad(), .pfadVorne = werkzeug.Pfad()});
  ASSERT_NO_FATAL_FAILURE(DatumBestaetigen(t));
  const std::string hauptmenue = Mitte("H A U P T M E N Ü");
  ASSERT_TRUE(t.Warten(hauptmenue, 1, 2)) << t.BildText();

  // Anna (Nummer 3) im Kundenmenü nach Nummer wählen.
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 1));
  ASSERT_TRUE(t.Warten(Mitte("K U N D E N M E N Ü"), 1, 2)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, "3"));
  const std::string fuss = Mitte("Kunde: Anna Berg   3");
  ASSERT_TRUE(t.Warten(fuss, 1, 25)) << t.BildText();
  t.Taste("Escape");
  ASSERT_TRUE(t.Warten(hauptmenue, 1, 2)) << t.BildText();

  // Tageskasse: Hauptmenüpunkt 3.
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 3));
  ASSERT_TRUE(t.Warten("Gesamt: 0.00 DM", 50, 5)) << t.BildText();
  EXPECT_EQ(t.Zeile(2), Mitte("Tageskasse"));
  EXPECT_EQ(t.Farbe(50, 5), (TerminalFarbe{15, 4}));
  EXPECT_EQ(t.Zeile(5, 1, 14), " Kundennummer:");
  EXPECT_EQ(t.Zeile(7, 1, 15), " Artikelnummer:");
  EXPECT_EQ(t.Farbe(21, 5), (TerminalFarbe{4, 0}));
  EXPECT_EQ(t.Zeile(6, 18, 4), "▀▀▀▀");
  EXPECT_EQ(t.Zeile(25), fuss);
  ASSERT_NO_FATAL_FAILURE(CursorAbwarten(t, 17, 5));

  // Erster Verkauf: Claras Stuhl, neuer Preis 7,5.
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "12", 17, 5));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "4", 17, 7));
  ASSERT_TRUE(t.Warten("Preis: 20.00 DM   Ist dies korrekt?", 1, 10)) << t.BildText();
  // Moves from yes to no. Waiting for the highlight shows that the choice has changed before Enter
  // confirms it.
  t.Taste("Right");
  ASSERT_TRUE(Hintergrund(t, 20, 12, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("neuer Preis:", 2, 15)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(CursorAbwarten(t, 17, 15));
  // Typed with a comma; the field and the total show the price with a point.
  t.Text("7,5");
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Wollen Sie einen weiteren Artikel als verkauft deklarieren?", 1, 18)) << t.BildText();
  // The total takes the new price of 7.50, not the stored 20.00.
  EXPECT_EQ(t.Zeile(5, 50), "Gesamt: 7.50 DM");
  EXPECT_EQ(t.Zeile(15, 17, 3), "7.5");
  // Clara ist nicht gewählt: die Fußzeile bleibt bei Anna.
  EXPECT_EQ(t.Zeile(25), fuss);
  t.Taste("Enter");

  // Zweiter Verkauf: Annas Lampe zum alten Preis.
  ASSERT_TRUE(t.Bis([&] { return t.Zeile(18).empty() && t.Cursor() == std::make_pair(17, 5); }))
      << t.BildText();
  EXPECT_EQ(t.Zeile(5, 50), "Gesamt: 7.50 DM");
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "3", 17, 5));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "1", 17, 7));
  ASSERT_TRUE(t.Warten("Preis: 12.50 DM   Ist dies korrekt?", 1, 10)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Wollen Sie einen weiteren Artikel als verkauft deklarieren?", 1, 18)) << t.BildText();
  // 7.50 from the first sale plus 12.50 from this one.
  EXPECT_EQ(t.Zeile(5, 50), "Gesamt: 20.00 DM");
  EXPECT_EQ(t.Farbe(50, 5), (TerminalFarbe{15, 4}));
  t.Taste("Right");
  ASSERT_TRUE(Hintergrund(t, 20, 20, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten(hauptmenue, 1, 2)) << t.BildText();

  // Verkauft heißt: vDatum heute (Tag, Monat, Jahr LE an Versatz 41), in
  // Claras Datei auch vPreis 7.5 als Real48 an Versatz 31.
  const Datum heute = Heute();
  ASSERT_EQ(heute, vorher) << "Datumswechsel während des Tests";
  // The year is split into low and high byte: 2026 is 0x07EA and is stored as EA 07.
  const std::string heuteBytes{static_cast<char>(heute.Tag), static_cast<char>(heute.Monat),
                               static_cast<char>(heute.Jahr & 0xff), static_cast<char>(heute.Jahr >> 8)};
  const std::string claraDatei = ordner.Lesen("12.dat");
  // One article record takes 54 bytes, so Anna's two articles below make 108.
  ASSERT_EQ(claraDatei.size(), 54u);
  // The first byte is the exponent with a bias of 0x81, the last holds the sign and the top
  // mantissa bits: 0x83 gives 2^2, 0x70 gives 1.875, together 7.5. The explicit length 6 is needed
  // because the string contains zero bytes.
  EXPECT_EQ(claraDatei.substr(31, 6), std::string("\x83\0\0\0\0\x70", 6));
  EXPECT_EQ(claraDatei.substr(41, 4), heuteBytes);
  clara[0].SetzevDatum(heute);
  clara[0].SetzevPreis(7.5);
  EXPECT_EQ(claraDatei, ArtikelBytes(clara));
  const std::string annaNachVerkauf = ordner.Lesen("3.dat");
  ASSERT_EQ(annaNachVerkauf.size(), 108u);
  // 0x84 gives 2^3 and 0x48 gives 1.5625, together 12.5.
  EXPECT_EQ(annaNachVerkauf.substr(31, 6), std::string("\x84\0\0\0\0\x48", 6)) << "12.5 unverändert";
  EXPECT_EQ(annaNachVerkauf.substr(41, 4), heuteBytes);
  anna[0].SetzevDatum(heute);
  EXPECT_EQ(annaNachVerkauf, ArtikelBytes(anna));
  // Selling changes article files only; the customer file keeps its bytes.
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), KundenBytes(kunden));

  // Auszahlung: Kundenmenüpunkt 7, aufwärts über den letzten Knopf.
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 3, 1));
  ASSERT_TRUE(t.Warten(Mitte("K U N D E N M E N Ü"), 1, 2)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 1));
  // Going up from the first button wraps round to the last, number 8; one more step reaches 7.
  ASSERT_NO_FATAL_FAILURE(KnopfWechseln(t, kKundenmenue, "Up", 8));
  ASSERT_NO_FATAL_FAILURE(KnopfWechseln(t, kKundenmenue, "Up", 7));
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Es wurde inzwischen 1 Artikel verkauft.", 1, 5)) << t.BildText();
  EXPECT_EQ(t.Zeile(2), Mitte("Kunde auszahlen"));
  // The payout uses the article's first price, 6.00, and not the 12.50 paid at the till.
  EXPECT_EQ(t.Zeile(6), "Die Kundin erhält 6.00 DM.");
  ASSERT_TRUE(t.Warten("oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.", 1, 9))
      << t.BildText();
  EXPECT_EQ(t.Zeile(8), "Drücken Sie ESC, um zum Kundenmenü zurückzukehren,");
  // Gespeichert, bevor die Frage steht: zDatum heute an Versatz 45.
  anna[0].SetzezDatum(heute);
  EXPECT_EQ(ordner.Lesen("3.dat"), ArtikelBytes(anna));
  EXPECT_EQ(ordner.Lesen("3.dat").substr(45, 4), heuteBytes);

  t.Text("x");
  ASSERT_TRUE(t.Warten(Mitte("Liste aller Artikel  ESC to Exit"), 1, 2)) << t.BildText();
  // The title alone does not show that the rows are drawn, so the print key is sent only once the
  // first article is visible.
  ASSERT_TRUE(t.Warten("Lampe", 6, 6)) << t.BildText();
  t.Text("d");
  // The file exists before it is complete. Waiting for the label of its last line keeps the
  // comparison below from reading half a printout.
  ASSERT_TRUE(t.Bis([&] {
    return werkzeug.Existiert("druck.txt") &&
           werkzeug.Lesen("druck.txt").find("Ausgezahlter Betrag: ") != std::string::npos;
  })) << t.BildText();
  t.Taste("Escape");
  ASSERT_TRUE(t.Warten(Mitte("K U N D E N M E N Ü"), 1, 2)) << t.BildText();

  // The date as a table cell, padded to the column width like " 1.12.2026" in the rows below.
  const std::string h = SollDatumZelle(heute);
  const std::string stand = SollDatumKurz(heute);
  const std::string erwartet =
      "\n"
      "Kunde:        Anna Berg\n"
      "Kundennummer: 3\n"
      "Stand:        " + stand + "\n"
      "Tabellentyp:  alle Artikel\n"
      "╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════════╗\n"
      "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║    zDatum║\n"
      "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════════╣\n"
      "║  1║                 Lampe║ 1.12.2026║  6.00║" + h + "║" + h + "║\n"
      "║  2║                  Vase║ 2.12.2026║  1.50║unverkauft║ unbezahlt║\n"
      "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝\n"
      "Ausgezahlte Artikel: 1\n"
      "Ausgezahlter Betrag: 6.00\n";
  EXPECT_EQ(werkzeug.Lesen("druck.txt"), erwartet);
  // The printout goes through lp; no file named after the printer port may appear in the data
  // folder.
  EXPECT_FALSE(ordner.Existiert("LPT1"));

  // Nach der Liste noch einmal geschrieben, unverändert; Clara unberührt.
  EXPECT_EQ(ordner.Lesen("3.dat"), ArtikelBytes(anna));
  EXPECT_EQ(ordner.Lesen("12.dat"), ArtikelBytes(clara));

  t.Taste("Escape");
  ASSERT_TRUE(t.Warten(hauptmenue, 1, 2)) << t.BildText();
  MitEscBeenden(t);
}

// "Gesamt: 1000.00 DM" has 18 characters and "Gesamt: 5.00 DM" only 15. If the new total were
// written over the old one without clearing, the last three would remain and the row would read
// "Gesamt: 5.00 DM DM".
TEST(Tageskasse, KuerzereSummeLaesstKeinenRestStehen) {
  // 1000.00, dann ein gespeicherter negativer Preis: die Summe wird kürzer.
  TempOrdner ordner;
  BestandAnlegen(ordner, {KundeMit(3, "Anna", "Berg")},
                 {{3, {ArtikelMit(1, "Sofa", 400, 1000, D(1, 12, 2026)),
                       ArtikelMit(2, "Gutschrift", 0, -995, D(2, 12, 2026))}}});
  Tmux t({.ordner = ordner.Pfad()});
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 3));
  ASSERT_TRUE(t.Warten("Gesamt: 0.00 DM", 50, 5)) << t.BildText();

  const std::string frage = "Wollen Sie einen weiteren Artikel als verkauft deklarieren?";
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "3", 17, 5));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "1", 17, 7));
  ASSERT_TRUE(t.Warten("Preis: 1000.00 DM   Ist dies korrekt?", 1, 10)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten(frage, 1, 18)) << t.BildText();
  EXPECT_EQ(t.Zeile(5, 50), "Gesamt: 1000.00 DM");
  t.Taste("Enter");

  // As in the test above, the empty question row and the cursor position show that the form
  // accepts the next sale.
  ASSERT_TRUE(t.Bis([&] { return t.Zeile(18).empty() && t.Cursor() == std::make_pair(17, 5); }))
      << t.BildText();
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "3", 17, 5));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "2", 17, 7));
  ASSERT_TRUE(t.Warten("Preis: -995.00 DM   Ist dies korrekt?", 1, 10)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten(frage, 1, 18)) << t.BildText();
  // 1000.00 - 995.00 = 5.00. No width is given, so the row is read from column 50 to its end and
  // leftover characters would show up.
  EXPECT_EQ(t.Zeile(5, 50), "Gesamt: 5.00 DM") << t.BildText();
  EXPECT_EQ(t.Farbe(50, 5), (TerminalFarbe{15, 4}));

  t.Taste("Right");
  ASSERT_TRUE(Hintergrund(t, 20, 20, kCyan)) << t.BildText();
  t.Taste("Enter");
  // Declining a further sale leads back to the main menu, from which Esc ends the program.
  ASSERT_NO_FATAL_FAILURE(HauptmenueAbwarten(t));
  MitEscBeenden(t);
}
