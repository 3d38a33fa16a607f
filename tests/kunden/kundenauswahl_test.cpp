// Kundenwahl nach Namensanfang und nach Nummer, und die Übernahme der Wahl.
#include "kunden/kundenauswahl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kunden/kunden_hilfe.h"
#include "support/bildschirmbild.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"

// Checks how a customer is found by the start of the surname or by number, and how the choice is
// then loaded. NamensanfangPasst is called directly with text pairs, while KundeNachName and
// KundeNachNummer read scripted keys that have to be queued before the call. Both dialogs end in
// the reload that AuswahlUebernehmen is tested for on its own: the table first, then the article
// file of the chosen customer. The tests compare the chosen place, the recorded file reads and the
// screen cells.
TEST(NamensanfangPasst, NurAsciiBuchstabenWerdenGross) {
  struct Fall {
    const char* name;
    const char* suchtext;
    const char* nachname;
    bool passt;
  } faelle[] = {
      {"leerer Suchtext passt immer", "", "Müller", true},
      {"leerer Suchtext, leerer Name", "", "", true},
      {"klein findet groß", "mü", "Müller", true},
      {"Umlaut wird nicht groß", "MÜ", "Müller", false},
      {"Umlaut wird nicht klein", "ä", "Ärger", false},
      {"ß ist genau gleich", "WEIß", "Weiß", true},
      {"ß ist kein SS", "weiss", "Weiß", false},
      {"nur am Anfang", "ller", "Müller", false},
      {"ganzer Name", "MÜLLER", "MÜLLER", true},
      {"Name kürzer als Suchtext", "Müllerin", "Müller", false},
      {"Ziffern und Zeichen genau", "o'b", "O'Brien", true},
      {"Vorname zählt nicht", "Anna", "Bauer", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Both sides are converted to CP437 first, where ü and ß are single bytes. Case is ignored for
    // a to z alone: "mü" fits "Müller" because only the m differs in case, while "MÜ" fails at its
    // second character, as Ü and ü stay different. "weiss" fails where its first s meets ß.
    EXPECT_EQ(NamensanfangPasst(CP437(f.suchtext), CP437(f.nachname)), f.passt);
  }
}

namespace {

// Drei Kunden mit Artikeln auf den Plätzen 1–3, nur geschrieben …
void DreiKundenSchreiben(Umgebung& u) {
  // Place and number differ on purpose: place 1 is customer 7, place 2 is customer 42. The
  // surnames run Zeller, Müller, Mahler, so a list sorted by name would be noticed.
  u.Kunden({KundeMit(7, "Anna", "Zeller"), KundeMit(42, "Jürgen", "Müller"),
            KundeMit(3, "Otto", "Mahler")});
  // The article lists differ in length and content, which lets a test tell whose file was loaded.
  // Customer 3 is given no articles.
  u.Artikel(42, {ArtikelMit(1, "Lampe"), ArtikelMit(2, "Tisch")});
  u.Artikel(7, {ArtikelMit(5, "Vase")});
}

// … oder geladen, der auf platz gewählt.
void DreiKunden(Umgebung& u, int platz = 0) {
  DreiKundenSchreiben(u);
  // Place 0 means no customer is chosen. The files must be written before this call. Reads made
  // during this setup are not part of what the tests later expect in protokoll.
  u.Laden(platz);
}

// Text einer Zeile des Listenkastens (Spalten 2–70) ohne folgende Blanks.
std::string Listenzeile(const Umgebung& u, int zeile) {
  // 69 cells from column 2 reach column 70. Trailing blanks are cut so names compare without
  // padding, and an empty row yields "". Tests that need the whole row to be blank compare u.Zeile
  // with 69 spaces instead.
  std::string s = u.Zeile(zeile, 2, 69);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The order counts: the table is read before the article file. Since the whole list is compared,
// an extra or missing read fails as well.
const std::vector<std::string> kNeuGeladen42 = {"Lesen Kunden.dat", "Lesen 42.dat"};

}  // namespace

TEST(KundeNachName, LeererSuchtextZeigtAlleInTabellenfolge) {
  Umgebung u;
  DreiKunden(u);
  // The first Enter closes the empty search text, the second takes the top row of the list.
  u.tastatur.Enter().Enter();
  KundeNachName(u.p);
  EXPECT_EQ(Listenzeile(u, 7), "Zeller Anna");
  EXPECT_EQ(Listenzeile(u, 8), "Müller Jürgen");
  EXPECT_EQ(Listenzeile(u, 9), "Mahler Otto");
  EXPECT_EQ(u.Zeile(10, 2, 69), std::string(69, ' '));
  // Character, foreground, background: the top row has background 3 and the next one 6. The
  // highlight marks the row that Enter will take.
  EXPECT_EQ(u.ZelleAn(2, 7), (Zelle{'Z', 15, 3, false}));
  EXPECT_EQ(u.ZelleAn(2, 8), (Zelle{'M', 15, 6, false}));
  EXPECT_EQ(u.bestand.AktuellerKunde, 1);
  EXPECT_EQ(u.protokoll, (std::vector<std::string>{"Lesen Kunden.dat", "Lesen 7.dat"}));
  // Article 5 exists only in the file of customer 7, so this shows that the right file was loaded.
  EXPECT_EQ(u.bestand.ArtikelIn(1).Nr(), 5);
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(KundeNachName, SuchtextFiltertUndEnterNimmtDieObersteZeile) {
  Umgebung u;
  DreiKunden(u);
  u.tastatur.Text("m").Enter().Runter().Enter();
  KundeNachName(u.p);
  // "m" passt auf Müller und Mahler; ein Runter schiebt Mahler nach oben.
  EXPECT_EQ(Listenzeile(u, 7), "Mahler Otto");
  // Before the scroll Müller was in row 7 and Mahler in row 8. Mahler moves up, and row 8 has to
  // be cleared or the name would appear twice.
  EXPECT_EQ(u.Zeile(8, 2, 69), std::string(69, ' '));
  // Mahler is the second hit but sits at place 3 of the table; the choice must be translated from
  // hit to place.
  EXPECT_EQ(u.bestand.AktuellerKunde, 3);
}

TEST(KundeNachName, OhneTrefferBleibtDieWahl) {
  struct Fall {
    const char* name;
    // The place chosen before the dialog, which is also the place expected afterwards.
    int vorher;
    std::vector<std::string> geladen;
  } faelle[] = {
      // Ohne gewählten Kunden wird nichts geladen.
      {"kein Kunde gewählt", 0, {}},
      // Derselbe Kunde wird trotzdem neu gelesen.
      {"Kunde 42 gewählt", 2, kNeuGeladen42},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    DreiKunden(u, f.vorher);
    // "ller" steht in Müller und Zeller nur mitten im Namen.
    u.tastatur.Text("ller").Enter().Enter();
    KundeNachName(u.p);
    EXPECT_EQ(u.Zeile(7, 2, 69), std::string(69, ' '));
    // With no hit there is no row for Enter to take, so the earlier choice stands. Place 2 is
    // loaded afresh, while place 0 has nothing to load.
    EXPECT_EQ(u.bestand.AktuellerKunde, f.vorher);
    EXPECT_EQ(u.protokoll, f.geladen);
  }
}

TEST(KundeNachName, LeereTabelleMeldetUndKehrtNachEinerTasteZurueck) {
  Umgebung u;
  u.Kunden({});
  u.Laden();
  // A single key other than Enter is enough: the message waits for one key and asks for no search
  // text.
  u.tastatur.Code('x');
  KundeNachName(u.p);
  EXPECT_EQ(u.Zeile(5), "Es sind noch keine Kunden katalogisiert!");
  EXPECT_EQ(u.Zeile(8), "Drücken sie nun eine Taste um zum Kundenmenu zurückzukehren!");
  EXPECT_EQ(u.ZelleAn(1, 8), (Zelle{'D', 15, 1, false}));
  EXPECT_EQ(u.Zeile(4), "");  // keine Eingabe
  EXPECT_EQ(u.bestand.AktuellerKunde, 0);
  EXPECT_TRUE(u.protokoll.empty());
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(KundeNachName, EingabeUndListenkasten) {
  Umgebung u;
  DreiKunden(u);
  SkriptTastatur& t = u.tastatur;
  // Die Frage mit dem Eingabekasten (braun, Schatten rechts und darunter).
  t.Pruefen([&] {
     // The two numbers limit the picture to rows 2 to 5. The check runs inside KundeNachName,
     // before the first letter is typed.
     EXPECT_EQ(Bildtext(u.konsole, 2, 5), R"(
************************** Kunde nach Name auswählen **************************

Geben sie einen Teil des Namens an:                     ▀
                                     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
)");
     // 6 is the input box and the closing 0 its shadow. Cells with the ordinary background print
     // as blanks, so the text leaves no trace in this map.
     EXPECT_EQ(Hintergrundkarte(u.konsole, 2, 5), R"(


                                    666666666666666666660

)");
     EXPECT_EQ(Vordergrundkarte(u.konsole, 2, 5), R"(
FFFFFFFFFFFFFFFFFFFFFFFFFF FFFFF FFFF FFFF FFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFF

FFFFF FFF FFFFF FFFF FFF FFFFFF FFF                     1
                                     00000000000000000000
)");
   })
      .Text("Mü")
      .Enter()
      // Der Listenkasten: der oberste Treffer cyan, die übrigen Zeilen
      // braun, Schatten rechts und darunter; die Eingabe bleibt stehen.
      .Pruefen([&] {
        // "Mü" leaves only Müller; Mahler, which "m" alone would also find, is filtered out. The
        // footer still names no customer, because the choice takes effect only with the next
        // Enter.
        EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
************************** Kunde nach Name auswählen **************************

Geben sie einen Teil des Namens an: Mü                  ▀
                                     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

 Müller Jürgen                                                        ▀
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
                                                                      █
  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀


************************ Kunde: kein Kunde ausgewählt! ************************
)");
        // The list box always covers rows 7 to 21, even with a single hit: one highlighted row and
        // 14 brown ones. The highlight spans the full width, not just the name.
        EXPECT_EQ(Hintergrundkarte(u.konsole), R"(



                                    666666666666666666660


 3333333333333333333333333333333333333333333333333333333333333333333330
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666
 6666666666666666666666666666666666666666666666666666666666666666666666




)");
        // Digits appear only where a character is drawn. The shadow on the right begins with a
        // half block in colour 1 and goes on as full blocks in colour 0.
        EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFFF FFFFF FFFF FFFF FFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFF

FFFFF FFF FFFFF FFFF FFF FFFFFF FFF FF                  1
                                     00000000000000000000

 FFFFFF FFFFFF                                                        1
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
                                                                      0
  000000000000000000000000000000000000000000000000000000000000000000000


FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
      })
      .Enter();
  KundeNachName(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.bestand.AktuellerKunde, 2);
  EXPECT_EQ(u.protokoll, kNeuGeladen42);
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 2);
}

namespace {

// 40 Mustermänner zwischen anderen Kunden; treffer[m] ist der Platz des
// m-ten Treffers (ab 1).
struct VierzigTreffer {
  std::vector<Kunde> kunden;
  // Index 0 is a filler so that treffer[m] can be read with m counted from 1.
  std::vector<int> treffer{0};
  VierzigTreffer() {
    for (int m = 1; m <= 40; ++m) {
      // A stranger precedes hits 1, 4, 7 and so on up to 40, 14 in all, which makes 54 customers.
      // Hit and place therefore drift apart: hit 1 is at place 2, hit 4 at place 6, hit 40 at
      // place 54. The offset of 100 keeps the strangers' numbers clear of 1 to 40.
      if (m % 3 == 1) kunden.push_back(KundeMit(100 + m, "Fremd", "Anders"));
      kunden.push_back(KundeMit(m, 'V' + std::to_string(m), "Mustermann"));
      // Read after the push_back, so the size equals the place of the customer just added, counted
      // from 1.
      treffer.push_back(static_cast<int>(kunden.size()));
    }
  }
};

}  // namespace

TEST(KundeNachName, FensterRolltUmEinenTrefferJeTaste) {
  struct Fall {
    const char* name;
    std::function<void(SkriptTastatur&)> tasten;
    // Starts at 1, plus one for each Runter, minus one for each Hoch, held between 1 and 40. Five
    // down and two up give 4.
    int oben;  // Treffer in der obersten Zeile
  } faelle[] = {
      {"ohne Taste", [](SkriptTastatur&) {}, 1},
      {"dreimal runter", [](SkriptTastatur& t) { t.Runter().Runter().Runter(); }, 4},
      {"runter hält beim letzten Treffer",
       [](SkriptTastatur& t) {
         // 39 steps lead from hit 1 to hit 40; the remaining six presses must have no effect.
         for (int i = 0; i < 45; ++i) t.Runter();
       },
       40},
      {"hoch hält beim ersten", [](SkriptTastatur& t) { t.Hoch().Hoch(); }, 1},
      {"runter und hoch", [](SkriptTastatur& t) { t.Runter().Runter().Runter().Runter().Runter().Hoch().Hoch(); }, 4},
      {"andere Tasten zeichnen nur neu",
       [](SkriptTastatur& t) { t.Runter().Esc().Code('x').Links().Rechts().BildRunter(); }, 2},
  };
  // Built once and only read; each case writes it into an Umgebung of its own, so no choice
  // carries over.
  const VierzigTreffer v;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    u.Kunden(v.kunden);
    u.Laden();
    // "mu" fits Mustermann but not Anders, so the strangers drop out. The keys are used in queue
    // order: search text, the moves of the case, then the closing Enter.
    u.tastatur.Text("mu").Enter();
    f.tasten(u.tastatur);
    u.tastatur.Enter();
    KundeNachName(u.p);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    // The choice has to be the table place of the top hit. For oben 4 that is place 6, not 4.
    EXPECT_EQ(u.bestand.AktuellerKunde, v.treffer[static_cast<std::size_t>(f.oben)]);
    // Das Fenster zeigt die Treffer oben … oben + 14, soweit es sie gibt.
    for (int zeile = 7; zeile <= 21; ++zeile) {
      // Row 7 shows hit oben and row 21 hit oben + 14: for oben 4 these are hits 4 and 18. For
      // oben 40, row 8 would be hit 41 and must be blank, so scrolling goes on until the last hit
      // stands alone at the top instead of stopping at a full page.
      const int m = f.oben + zeile - 7;
      EXPECT_EQ(Listenzeile(u, zeile), m <= 40 ? "Mustermann V" + std::to_string(m) : "") << zeile;
    }
  }
}

TEST(KundeNachNummer, FuehrendeNullenWaehlenKunde42) {
  Umgebung u;
  // Starts on place 1, so that ending on place 2 is a real change and not the old choice kept.
  DreiKunden(u, 1);
  // The input counts as a number, not as text: 0042 equals 42, which is at place 2 and has its
  // articles in 42.dat.
  u.tastatur.Text("0042").Enter();
  KundeNachNummer(u.p);
  EXPECT_EQ(u.bestand.AktuellerKunde, 2);
  EXPECT_EQ(u.protokoll, kNeuGeladen42);
  EXPECT_EQ(u.bestand.ArtikelIn(1).Bezeichnung(), CP437("Lampe"));
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(KundeNachNummer, EingabezeileUndDialog) {
  Umgebung u;
  DreiKunden(u);
  SkriptTastatur& t = u.tastatur;
  // Die Frage mit dem Eingabekasten (braun, Schatten rechts und darunter).
  std::string frage, frageGrund;
  t.Pruefen([&] {
     // Text and background are kept so that the picture after JA can be compared with this
     // untouched one.
     frage = Bildtext(u.konsole);
     frageGrund = Hintergrundkarte(u.konsole);
     EXPECT_EQ(frage, R"(
                     Bestandsverwaltung für Quendelmarkt             22.12.2026
************************* Kunde nach Nummer auswählen *************************












Kundennummer:          ▀
                 ▀▀▀▀▀▀▀








************************ Kunde: kein Kunde ausgewählt! ************************
)");
     // The only coloured area is the number field in row 15, with its shadow cell at the end.
     EXPECT_EQ(frageGrund, R"(














                66666660










)");
     EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777             7777777777
FFFFFFFFFFFFFFFFFFFFFFFFF FFFFF FFFF FFFFFF FFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFF












FFFFFFFFFFFFF          1
                 0000000








FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
   })
      .Text("5x")  // das x nimmt das Ziffernfeld nicht an
      .Pruefen([&] {
        EXPECT_EQ(Bildtext(u.konsole, 15, 15), R"(
Kundennummer:   5      ▀
)");
        EXPECT_EQ(Hintergrundkarte(u.konsole, 15, 15), R"(
                66666660
)");
        EXPECT_EQ(Vordergrundkarte(u.konsole, 15, 15), R"(
FFFFFFFFFFFFF   F      1
)");
      })
      .Enter()
      // Die Rückfrage unter dem Kasten, JA (cyan) vorgewählt.
      .Pruefen([&] {
        // 5 is none of the numbers 7, 42 and 3, so Enter leads to this question. The typed number
        // stays visible above it.
        EXPECT_EQ(Bildtext(u.konsole, 15, 24), R"(
Kundennummer:   5      ▀
                 ▀▀▀▀▀▀▀

Diese Kundennummer gibt es nicht!
Neuer Versuch?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀


)");
        // The 3 lies under JA, so Enter alone means another try; to give up, the choice has to be
        // moved first.
        EXPECT_EQ(Hintergrundkarte(u.konsole, 15, 24), R"(
                66666660





         3333330   6666660



)");
        EXPECT_EQ(Vordergrundkarte(u.konsole, 15, 24), R"(
FFFFFFFFFFFFF   F      1
                 0000000

FFFFF FFFFFFFFFFFF FFFF FF FFFFFF
FFFFF FFFFFFFF

           FF  1    FFFF 1
          000000    000000


)");
      })
      .Enter()  // JA: alles neu, wie zu Anfang
      .Pruefen([&] {
        // Equality with the first picture means that the typed 5, the question and both buttons
        // with their shadows have been wiped.
        EXPECT_EQ(Bildtext(u.konsole), frage);
        EXPECT_EQ(Hintergrundkarte(u.konsole), frageGrund);
      })
      .Text("3")
      .Enter();
  KundeNachNummer(u.p);
  EXPECT_EQ(t.Uebrig(), 0u);
  // The second attempt counts as if the first had not happened: number 3 is found, at place 3.
  EXPECT_EQ(u.bestand.AktuellerKunde, 3);
}

TEST(KundeNachNummer, UnbekannteNummerUndNeinBehaltenDieWahl) {
  struct Fall {
    const char* name;
    // Empty input and zeros are no special way out; they lead to the same question as an unknown
    // number such as 99.
    const char* eingabe;
    int vorher;
    std::vector<std::string> geladen;
  } faelle[] = {
      {"leer, kein Kunde gewählt", "", 0, {}},
      {"0, kein Kunde gewählt", "0", 0, {}},
      {"0000, Kunde 42 gewählt", "0000", 2, kNeuGeladen42},
      {"unbekannt, Kunde 42 gewählt", "99", 2, kNeuGeladen42},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    DreiKunden(u, f.vorher);
    // Enter closes the number field, Rechts moves from the preselected JA to NEIN, and the last
    // Enter confirms it.
    u.tastatur.Text(f.eingabe).Enter().Rechts().Enter();
    KundeNachNummer(u.p);
    // NEIN gewählt (cyan).
    EXPECT_EQ(Bildtext(u.konsole, 18, 22), R"(
Diese Kundennummer gibt es nicht!
Neuer Versuch?

           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀
)");
    // Checked after the return, as the dialog leaves its last picture on the screen. The 3 now
    // lies under NEIN.
    EXPECT_EQ(Hintergrundkarte(u.konsole, 18, 22), R"(



         6666660   3333330

)");
    EXPECT_EQ(u.bestand.AktuellerKunde, f.vorher);
    // Giving up still applies the earlier choice: customer 42 is read again from disk, and without
    // a chosen customer no file is read.
    EXPECT_EQ(u.protokoll, f.geladen);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  }
}

TEST(AuswahlUebernehmen, LiestKundenUndArtikelNeuVonDerPlatte) {
  Umgebung u;
  DreiKunden(u, 2);
  // Ungespeicherte Änderungen im Speicher verschwinden mit dem Neuladen.
  u.bestand.KundeIn(1).SetzeName(CP437("geaendert"));
  u.bestand.ArtikelIn(1).SetzeBezeichnung(CP437("geaendert"));
  // Place 2 is already chosen, yet it is loaded again. A shortcut for an unchanged choice would
  // keep the edited values.
  AuswahlUebernehmen(u.p, 2);
  // Place 1 is not the chosen customer, so its old name shows that the whole table was replaced
  // and not just one record.
  EXPECT_EQ(u.bestand.KundeIn(1).Name(), CP437("Zeller"));
  EXPECT_EQ(u.bestand.ArtikelIn(1).Bezeichnung(), CP437("Lampe"));
  EXPECT_EQ(u.protokoll, kNeuGeladen42);
}

TEST(AuswahlUebernehmen, FehlendeArtikeldateiWirdLeerAngelegt) {
  Umgebung u;
  // Only written, not loaded yet, so that 3.dat can be removed before anything has been read.
  DreiKundenSchreiben(u);
  u.ordner.Loeschen("3.dat");
  u.Laden();
  // A missing article file does not stop a choice: place 3 becomes current with an empty article
  // list.
  AuswahlUebernehmen(u.p, 3);
  EXPECT_EQ(u.bestand.AktuellerKunde, 3);
  EXPECT_EQ(u.ordner.Lesen("3.dat"), "");
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 0);
}
