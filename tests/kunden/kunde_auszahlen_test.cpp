// Die Auszahlung: Sperre ohne Kunde, was fällig ist, Einzahl und Mehrzahl,
// Speichern vor dem Zeigen, die Liste danach und ihr Ausdruck.
#include "kunden/kunde_auszahlen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/bildschirmbild.h"
#include "support/umgebung.h"

namespace {

// The headers show this as the current day, so it is the zDatum a payout run on it has to write.
const Datum kHeute = D(22, 12, 2026);
const Datum kVerkauft = D(10, 12, 2026);
// Lies even before kVerkauft: the cases that use it depend only on whether a zDatum is set, not on
// its order relative to the sale.
const Datum kFrueher = D(1, 11, 2026);

// Kundin 4 auf Platz 1 gewählt, Kundin 9 daneben.
void KundinMit(Umgebung& u, const std::vector<Artikel>& artikel) {
  // Files first, then Laden: the article table is read from what was just written, so both agree
  // when a test starts.
  u.Kunden({KundeMit(4, "Greta", "Hahn"), KundeMit(9, "Ida", "Jung")});
  u.Artikel(4, artikel);
  // Sold and unpaid, so this article would be due as well if a payout reached beyond the selected
  // customer.
  u.Artikel(9, {ArtikelMit(1, "fremd", 5, 5, {}, kVerkauft)});
  u.Laden(1);
}

}  // namespace

TEST(KundeAuszahlen, OhneGewaehltenKundenNurDieSperre) {
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "Kanne", 4, 8, {}, kVerkauft)});
  // Only the selection is cleared. Kanne is still sold and unpaid in 4.dat, so a payout that got
  // past the lock would show up in the file and in the log.
  u.bestand.AktuellerKunde = 0;
  const std::string vorher = u.ordner.Lesen("4.dat");
  SkriptTastatur& t = u.tastatur;
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
******************************* Kunde auszahlen *******************************


Sie sollten erst einen Kunden auswählen!

DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!

















************************ Kunde: kein Kunde ausgewählt! ************************
)");
    // The map starts with a line break and drops blue cells at the end of a row: 1 + 25 empty rows
    // give 26 line breaks.
    EXPECT_EQ(Hintergrundkarte(u.konsole), std::string(26, '\n'));
    EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 7), R"(
FFF FFFFFFF FFFF FFFFF FFFFFF FFFFFFFFFF

FFFFFFF FFF FFFF FFFFF FF FFF FFFFFFFFFF FFFFFFFFFFFFFFF
)");
  });
  // A single key has to be enough to leave the message; Uebrig() then shows that exactly this one
  // was read.
  t.Code('x');
  KundeAuszahlen(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_TRUE(u.protokoll.empty());
  EXPECT_EQ(u.ordner.Lesen("4.dat"), vorher);
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
}

// Runs the payout once per case and compares screen, file, table and log with values worked out
// from the case. In "zwei fällige Artikel" only indices 0 and 2 are sold, so 4.50 + 2.25 = 6.75 is
// paid and the unsold Korb at 9 is left out. The singular belongs to exactly 1 article; 0 takes
// the plural.
TEST(KundeAuszahlen, FaelligIstVerkauftUndNichtAusgezahlt) {
  struct Fall {
    const char* name;
    std::vector<Artikel> artikel;
    std::vector<int> faellig;  // Indizes, die heute ausgezahlt werden
    const char* zeilen;  // Zeilen 5 und 6
  } faelle[] = {
      {"ein fälliger Artikel",
       {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft), ArtikelMit(2, "Korb", 3, 6)},
       {0},
       R"(
Es wurde inzwischen 1 Artikel verkauft.
Die Kundin erhält 4.50 DM.
)"},
      {"zwei fällige Artikel",
       {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft), ArtikelMit(2, "Korb", 9, 6),
        ArtikelMit(3, "Uhr", 2.25, 30, {}, kVerkauft)},
       {0, 2},
       R"(
Es wurden inzwischen 2 Artikel verkauft.
Die Kundin erhält 6.75 DM.
)"},
      {"nichts fällig",
       {ArtikelMit(1, "Korb", 3, 6)},
       {},
       R"(
Es wurden inzwischen 0 Artikel verkauft.
Die Kundin erhält 0.00 DM.
)"},
      {"keine Artikel", {}, {}, R"(
Es wurden inzwischen 0 Artikel verkauft.
Die Kundin erhält 0.00 DM.
)"},
      {"ePreis 0 zählt ohne Betrag",
       {ArtikelMit(1, "Geschenk", 0, 1, {}, kVerkauft), ArtikelMit(2, "Kanne", 3, 8, {}, kVerkauft)},
       {0, 1},
       R"(
Es wurden inzwischen 2 Artikel verkauft.
Die Kundin erhält 3.00 DM.
)"},
      {"zDatum ohne vDatum ist nicht fällig",
       {ArtikelMit(1, "Korb", 5, 6, {}, {}, kFrueher)},
       {},
       R"(
Es wurden inzwischen 0 Artikel verkauft.
Die Kundin erhält 0.00 DM.
)"},
      {"früher ausgezahlt behält sein Datum",
       {ArtikelMit(1, "Kanne", 8, 9, {}, kVerkauft, kFrueher), ArtikelMit(2, "Uhr", 1, 2, {}, kVerkauft)},
       {1},
       R"(
Es wurde inzwischen 1 Artikel verkauft.
Die Kundin erhält 1.00 DM.
)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, f.artikel);
    // Die Datei weicht von der geladenen Tabelle ab: nur ein Speichern
    // bringt sie wieder in Einklang.
    u.ordner.Schreiben("4.dat", "");
    // Built from the input of the case, not from the program's result: only the indices in faellig
    // receive today's date, and an earlier zDatum stays as it was entered.
    std::vector<Artikel> erwartet = f.artikel;
    for (int i : f.faellig) erwartet[static_cast<std::size_t>(i)].SetzezDatum(kHeute);

    SkriptTastatur& t = u.tastatur;
    // The check is queued ahead of Esc, so it runs while the screen is still waiting for the
    // answer.
    t.Pruefen([&] {
      EXPECT_EQ(Bildtext(u.konsole, 2, 4), R"(
******************************* Kunde auszahlen *******************************


)");
      EXPECT_EQ(Bildtext(u.konsole, 5, 6), f.zeilen);
      // The literal covers rows 7 to 9; the 15 line breaks added to it stand for the empty rows 10
      // to 24.
      EXPECT_EQ(Bildtext(u.konsole, 7, 24), R"(

Drücken Sie ESC, um zum Kundenmenü zurückzukehren,
oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.
)" + std::string(15, '\n'));
      // Alles weiß auf blau.
      EXPECT_EQ(Hintergrundkarte(u.konsole), std::string(26, '\n'));
      // Finding nothing other than F, blank and line break means that no visible character in rows
      // 5 to 9 has another colour.
      EXPECT_EQ(Vordergrundkarte(u.konsole, 5, 9).find_first_not_of("F \n"), std::string::npos);
      // Gespeichert ist schon, während die Frage noch steht.
      EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(erwartet));
    });
    t.Esc();
    KundeAuszahlen(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);

    EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(erwartet));
    // The table in memory must carry the new dates too, otherwise a later save would write the old
    // state back over the file.
    EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(erwartet));
    // Esc öffnet keine Liste: ein einziges Speichern, sonst nichts.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("4.dat")}));
    EXPECT_EQ(u.bestand.AktuellerKunde, 1);
    // Kundin 9 has a due article of her own, and it must still be unpaid.
    EXPECT_EQ(u.ordner.Lesen("9.dat"), ArtikelBytes({ArtikelMit(1, "fremd", 5, 5, {}, kVerkauft)}));
  }
}

// Pays out on two consecutive days. The calendar has to move on between the runs: on the same day
// a zDatum written a second time would look just like the first one. The expected date therefore
// stays the 22nd, and the 4.50 DM are not paid again.
TEST(KundeAuszahlen, ZweiteAuszahlungGleichDanachFindetNichts) {
  Umgebung u;
  const std::vector<Artikel> artikel = {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft)};
  KundinMit(u, artikel);
  SkriptTastatur& t = u.tastatur;
  t.Esc();
  KundeAuszahlen(u.p);

  // Am nächsten Tag wieder: das Auszahldatum von gestern bleibt.
  ASSERT_TRUE(u.kalender.Setzen(23, 12, 2026));
  t.Pruefen([&] {
    EXPECT_EQ(Bildtext(u.konsole, 5, 6), R"(
Es wurden inzwischen 0 Artikel verkauft.
Die Kundin erhält 0.00 DM.
)");
  });
  t.Esc();
  KundeAuszahlen(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  std::vector<Artikel> erwartet = artikel;
  erwartet[0].SetzezDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(erwartet));
}

// The x and Enter are typed ahead, before the question is on the screen, and must not answer it.
// Had either opened the list, the log would hold more than the one save that a payout ended with
// Esc leaves behind.
TEST(KundeAuszahlen, VorausgetippteTastenOeffnenDieListeNicht) {
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft)});
  SkriptTastatur& t = u.tastatur;
  t.Voraus("x").VorausCode(taste::Enter).Esc();
  KundeAuszahlen(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("4.dat")}));
}

TEST(KundeAuszahlen, JedeAndereTasteOeffnetAlleArtikelImEinkaufslayout) {
  struct Fall {
    const char* name;
    std::function<void(SkriptTastatur&)> taste;
  } faelle[] = {
      {"Buchstabe", [](SkriptTastatur& t) { t.Code('x'); }},
      {"Enter", [](SkriptTastatur& t) { t.Enter(); }},
      // Der Scancode 100 wäre in der Liste ein "d" und druckte sie.
      {"Sondertaste", [](SkriptTastatur& t) { t.Sonder('d'); }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, {ArtikelMit(1, "Kanne", 4.5, 8, D(1, 12, 2026), kVerkauft), ArtikelMit(2, "Korb", 3, 6)});
    SkriptTastatur& t = u.tastatur;
    // This key answers the payout question; the check queued after it therefore sees the list, and
    // the Esc further down leaves the list.
    f.taste(t);
    t.Pruefen([&] {
      // Einkaufsliste: ePreis da, vPreis nicht; beide Artikel, der eben
      // ausgezahlte mit dem heutigen zDatum; der Cursor auf der ersten
      // Bezeichnung.
      EXPECT_EQ(Bildtext(u.konsole, 2, 8), R"(
********************** Liste aller Artikel  ESC to Exit ***********************
╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╦════╗
║Nr.║Bezeichnung           ║eDatum    ║ePreis║vDatum    ║      ║zDatum    ║wo  ║
╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╬════╣
║  1║Kanne                 ║ 1.12.2026║  4.50║10.12.2026║      ║22.12.2026║    ║
║  2║Korb                  ║ 0. 0.   0║  3.00║unverkauft║      ║ unbezahlt║    ║
║   ║                      ║          ║      ║          ║      ║          ║    ║
)");
      // The only coloured strip is the cursor: 22 brown cells, the full width of the Bezeichnung
      // column, in row 6.
      EXPECT_EQ(Hintergrundkarte(u.konsole, 1, 8), R"(





     6666666666666666666666


)");
      // 7 is the frame and F the ordinary content. E appears only under "unverkauft" and
      // "unbezahlt", while the empty eDatum of Korb stays F like a real date.
      EXPECT_EQ(Vordergrundkarte(u.konsole, 6, 7), R"(
7  F7FFFFF                 7 FFFFFFFFF7  FFFF7FFFFFFFFFF7      7FFFFFFFFFF7    7
7  F7FFFF                  7 FF FF   F7  FFFF7EEEEEEEEEE7      7 EEEEEEEEE7    7
)");
    });
    t.Esc();
    KundeAuszahlen(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
    // An empty printer shows that the special key with code 'd' was not passed on to the list as
    // its print command.
    EXPECT_TRUE(u.drucker.auftraege.empty());
    // Auszahlung, Verlassen der Liste und noch einmal danach.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>(3, Gespeichert("4.dat"))));
  }
}

TEST(KundeAuszahlen, AusdruckDerListeEndetMitDenSummenNurBeiBetrag) {
  // Bottom edge of the printed table. It has six columns, without the vPreis and wo columns of the
  // screen, and is either the last line or followed by the two totals.
  const std::string unten = "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝";
  struct Fall {
    const char* name;
    std::vector<Artikel> artikel;
    std::vector<std::string> schluss;  // die letzten Zeilen des Auftrags
  } faelle[] = {
      {"Betrag nicht 0",
       {ArtikelMit(1, "Kanne", 4.5, 8, D(1, 12, 2026), kVerkauft), ArtikelMit(2, "Uhr", 2, 9, D(1, 12, 2026), kVerkauft)},
       {unten, "Ausgezahlte Artikel: 2", "Ausgezahlter Betrag: 6.50"}},
      {"nur ePreis 0: keine Summenzeilen",
       {ArtikelMit(1, "Geschenk", 0, 1, D(1, 12, 2026), kVerkauft)},
       {"║  1║              Geschenk║ 1.12.2026║  0.00║10.12.2026║22.12.2026║", unten}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, f.artikel);
    SkriptTastatur& t = u.tastatur;
    // The blank opens the list, d prints it and Esc leaves it.
    t.Code(' ').Code('d').Esc();
    KundeAuszahlen(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const auto zeilen = u.drucker.AuftragUtf8(0);
    // Stops before the iterator arithmetic below, which would otherwise reach in front of the
    // first line if the printout were too short.
    ASSERT_GE(zeilen.size(), f.schluss.size());
    // Compares only the tail. For Kanne and Uhr that is 4.50 + 2.00 = 6.50; for Geschenk an
    // article is paid out as well, but with a sum of 0 the frame stays the last line.
    EXPECT_EQ(std::vector<std::string>(zeilen.end() - static_cast<long>(f.schluss.size()), zeilen.end()), f.schluss);
    EXPECT_EQ(zeilen.at(4), "Tabellentyp:  alle Artikel");
  }
}
