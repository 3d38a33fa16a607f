// Die Auszahlung: Sperre ohne Kunde, was fällig ist, Einzahl und Mehrzahl,
// Speichern vor dem Zeigen, die Liste danach und ihr Ausdruck.
#include "kunden/kunde_auszahlen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

namespace {

// Checks the payout of a selected customer: which articles are due, what is shown, when the file
// is written and what the next key does. KundinMit sets up the customer and a neighbour, the keys
// are queued, and KundeAuszahlen then reads them, running the Pruefen lambdas at their place in
// the script. An article is due when it has a sale date and no payout date; paying it adds its
// ePreis to the amount and sets today's date. Esc ends the dialogue, while another key leads on to
// the article list, which can be printed.
const Datum kHeute = D(22, 12, 2026);
const Datum kVerkauft = D(10, 12, 2026);
const Datum kFrueher = D(1, 11, 2026);

// Kundin 4 auf Platz 1 gewählt, Kundin 9 daneben.
void KundinMit(Umgebung& u, const std::vector<Artikel>& artikel) {
  u.Kunden({KundeMit(4, "Greta", "Hahn"), KundeMit(9, "Ida", "Jung")});
  u.Artikel(4, artikel);
  // The neighbour's article is due as well, so a payout that touched the wrong customer would
  // change 9.dat and be noticed.
  u.Artikel(9, {ArtikelMit(1, "fremd", 5, 5, {}, kVerkauft)});
  u.Laden(1);
}

// The text is converted to CP437 before centring, because there an umlaut is one character and one
// column; the result goes back to UTF-8 to match what Zeile returns.
std::string Ueberschrift(const char* text) { return Cp437NachUtf8(Zentriert(CP437(text))); }

}  // namespace

TEST(KundeAuszahlen, OhneGewaehltenKundenNurDieSperre) {
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "Kanne", 4, 8, {}, kVerkauft)});
  // The selection is cleared after loading, so a due article is at hand and the missing selection
  // is the sole reason for the refusal.
  u.bestand.AktuellerKunde = 0;
  const std::string vorher = u.ordner.Lesen("4.dat");
  SkriptTastatur& t = u.tastatur;
  t.Pruefen([&] {
    EXPECT_EQ(u.Zeile(2), Ueberschrift("Kunde auszahlen"));
    EXPECT_EQ(u.Zeile(5), "Sie sollten erst einen Kunden auswählen!");
    EXPECT_EQ(u.Zeile(7), "DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!");
    EXPECT_EQ(u.ZelleAn(1, 5), (Zelle{'S', 15, 1, false}));
    EXPECT_EQ(u.ZelleAn(1, 7), (Zelle{'D', 15, 1, false}));
  });
  // One key of any kind leaves the notice; the log stays empty because nothing is loaded or saved
  // on this path.
  t.Code('x');
  KundeAuszahlen(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_TRUE(u.protokoll.empty());
  EXPECT_EQ(u.ordner.Lesen("4.dat"), vorher);
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
}

TEST(KundeAuszahlen, FaelligIstVerkauftUndNichtAusgezahlt) {
  struct Fall {
    const char* name;
    std::vector<Artikel> artikel;
    // These indices count from 0 within artikel and not by article number: {0, 2} stands for
    // articles 1 and 3 and gives 4.50 + 2.25 = 6.75, leaving out the unsold article with 9.
    std::vector<int> faellig;  // Indizes, die heute ausgezahlt werden
    // The singular sentence belongs to exactly 1 article; 0 takes the plural like 2 does.
    const char* zeile5;
    const char* zeile6;
  } faelle[] = {
      {"ein fälliger Artikel",
       {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft), ArtikelMit(2, "Korb", 3, 6)},
       {0},
       "Es wurde inzwischen 1 Artikel verkauft.",
       "Die Kundin erhält 4.50 DM."},
      {"zwei fällige Artikel",
       {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft), ArtikelMit(2, "Korb", 9, 6),
        ArtikelMit(3, "Uhr", 2.25, 30, {}, kVerkauft)},
       {0, 2},
       "Es wurden inzwischen 2 Artikel verkauft.",
       "Die Kundin erhält 6.75 DM."},
      {"nichts fällig",
       {ArtikelMit(1, "Korb", 3, 6)},
       {},
       "Es wurden inzwischen 0 Artikel verkauft.",
       "Die Kundin erhält 0.00 DM."},
      {"keine Artikel", {}, {}, "Es wurden inzwischen 0 Artikel verkauft.", "Die Kundin erhält 0.00 DM."},
      {"ePreis 0 zählt ohne Betrag",
       {ArtikelMit(1, "Geschenk", 0, 1, {}, kVerkauft), ArtikelMit(2, "Kanne", 3, 8, {}, kVerkauft)},
       {0, 1},
       "Es wurden inzwischen 2 Artikel verkauft.",
       "Die Kundin erhält 3.00 DM."},
      {"zDatum ohne vDatum ist nicht fällig",
       {ArtikelMit(1, "Korb", 5, 6, {}, {}, kFrueher)},
       {},
       "Es wurden inzwischen 0 Artikel verkauft.",
       "Die Kundin erhält 0.00 DM."},
      {"früher ausgezahlt behält sein Datum",
       {ArtikelMit(1, "Kanne", 8, 9, {}, kVerkauft, kFrueher), ArtikelMit(2, "Uhr", 1, 2, {}, kVerkauft)},
       {1},
       "Es wurde inzwischen 1 Artikel verkauft.",
       "Die Kundin erhält 1.00 DM."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, f.artikel);
    // Die Datei weicht von der geladenen Tabelle ab: nur ein Speichern
    // bringt sie wieder in Einklang.
    u.ordner.Schreiben("4.dat", "");
    std::vector<Artikel> erwartet = f.artikel;
    // Starting from a copy of the input, only the due records get today's payout date. Records
    // that were paid earlier or never sold must come out byte for byte as they went in.
    for (int i : f.faellig) erwartet[static_cast<std::size_t>(i)].SetzezDatum(kHeute);

    SkriptTastatur& t = u.tastatur;
    t.Pruefen([&] {
      EXPECT_EQ(u.Zeile(2), Ueberschrift("Kunde auszahlen"));
      EXPECT_EQ(u.Zeile(5), f.zeile5);
      EXPECT_EQ(u.Zeile(6), f.zeile6);
      EXPECT_EQ(u.Zeile(7), "");
      EXPECT_EQ(u.Zeile(8), "Drücken Sie ESC, um zum Kundenmenü zurückzukehren,");
      EXPECT_EQ(u.Zeile(9), "oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.");
      for (int z : {5, 6, 8, 9}) {
        EXPECT_EQ(u.ZelleAn(1, z).vg, 15) << z;
        EXPECT_EQ(u.ZelleAn(1, z).hg, 1) << z;
      }
      // Gespeichert ist schon, während die Frage noch steht.
      EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(erwartet));
    });
    // The Esc comes after the check in the script, so the check sees the payout while it is still
    // waiting for an answer.
    t.Esc();
    KundeAuszahlen(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);

    EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(erwartet));
    EXPECT_EQ(TabellenSaetze(u.bestand), ArtikelSaetze(erwartet));
    // Esc öffnet keine Liste: ein einziges Speichern, sonst nichts.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>{Gespeichert("4.dat")}));
    EXPECT_EQ(u.bestand.AktuellerKunde, 1);
    EXPECT_EQ(u.ordner.Lesen("9.dat"), ArtikelBytes({ArtikelMit(1, "fremd", 5, 5, {}, kVerkauft)}));
  }
}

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
    EXPECT_EQ(u.Zeile(5), "Es wurden inzwischen 0 Artikel verkauft.");
    EXPECT_EQ(u.Zeile(6), "Die Kundin erhält 0.00 DM.");
  });
  t.Esc();
  KundeAuszahlen(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  std::vector<Artikel> erwartet = artikel;
  // The expected date is still the 22nd, although the second call ran on the 23rd.
  erwartet[0].SetzezDatum(kHeute);
  EXPECT_EQ(u.ordner.Lesen("4.dat"), ArtikelBytes(erwartet));
}

TEST(KundeAuszahlen, VorausgetippteTastenOeffnenDieListeNicht) {
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "Kanne", 4.5, 8, {}, kVerkauft)});
  SkriptTastatur& t = u.tastatur;
  // The x and the Enter are already waiting before the question appears and must be thrown away.
  // If one of them counted as the answer, the list would open and add further saves to the single
  // one expected below.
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
    f.taste(t);
    t.Pruefen([&] {
      // The list has taken over the screen by now, so this check runs between the key that opened
      // it and the Esc that closes it.
      EXPECT_EQ(u.Zeile(2), Ueberschrift("Liste aller Artikel  ESC to Exit"));
      // Einkaufsliste: ePreis da, vPreis nicht.
      EXPECT_EQ(u.Zeile(4, 40, 6), "ePreis");
      // The list leaves this stretch of the heading blank when it runs in the purchase layout.
      EXPECT_EQ(u.Zeile(4, 58, 6), "      ");
      // Beide Artikel, der eben ausgezahlte mit dem heutigen zDatum.
      EXPECT_EQ(u.Zeile(6, 6, 5), "Kanne");
      EXPECT_EQ(u.Zeile(6, 65, 10), "22.12.2026");
      EXPECT_EQ(u.Zeile(7, 6, 4), "Korb");
      // Article 2 was never sold, yet it is listed: the list covers the whole stock of the
      // customer and not just what was paid out.
      EXPECT_EQ(u.Zeile(7, 65, 10), " unbezahlt");
    });
    // This Esc is read by the list and not by the payout question, which the first key has already
    // answered.
    t.Esc();
    KundeAuszahlen(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
    EXPECT_TRUE(u.drucker.auftraege.empty());
    // Auszahlung, Verlassen der Liste und noch einmal danach.
    EXPECT_EQ(u.protokoll, (std::vector<std::string>(3, Gespeichert("4.dat"))));
  }
}

TEST(KundeAuszahlen, AusdruckDerListeEndetMitDenSummenNurBeiBetrag) {
  const std::string unten = "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝";
  struct Fall {
    const char* name;
    std::vector<Artikel> artikel;
    // Only the tail of the print job is compared. In the first case it is the closing border and
    // two total lines, with 4.50 + 2.00 = 6.50; in the second the border itself comes last, after
    // the one article row.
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
    // The blank answers the payout question and opens the list, d prints it, and Esc leaves it.
    t.Code(' ').Code('d').Esc();
    KundeAuszahlen(u.p);
    EXPECT_EQ(t.Uebrig(), 0u);
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const auto zeilen = u.drucker.AuftragUtf8(0);
    // Must be an ASSERT: the next line steps back from end() by this many entries, which is only
    // valid if the job has that many lines.
    ASSERT_GE(zeilen.size(), f.schluss.size());
    EXPECT_EQ(std::vector<std::string>(zeilen.end() - static_cast<long>(f.schluss.size()), zeilen.end()), f.schluss);
    EXPECT_EQ(zeilen.at(4), "Tabellentyp:  alle Artikel");
  }
}
