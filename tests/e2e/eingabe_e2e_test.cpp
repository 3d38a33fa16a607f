// Unsaubere Eingaben im Terminal: ein eingefügter Text von 300 Zeichen mit
// Umlauten, Zeichen ohne CP437-Code und Steuerbytes im Namensfeld von
// "neuer Kunde"; gespeicherte Steuercodes als Glyphen; der Start räumt
// übrig gebliebene Temporärdateien weg; Funktions- und Editiertasten an
// den Tastenaufforderungen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plattform/dateien.h"
#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"

namespace {

std::string Textfeld(const std::string& satz, int versatz) {
  const auto laenge = static_cast<unsigned char>(satz.at(static_cast<std::size_t>(versatz)));
  return satz.substr(static_cast<std::size_t>(versatz) + 1, laenge);
}

}  // namespace

TEST(EingabeE2E, EinfuegenVon300ZeichenHaeltFeldUndBildschirm) {
  TempOrdner ordner;
  // Ein Rest eines abgebrochenen Speicherns: der Start räumt ihn weg.
  const std::string rest = std::string(kTempPraefix) + "4711-0";
  ordner.Schreiben(rest, "halb");
  Tmux t({.ordner = ordner.Pfad(), .ohneBce = true});
  BisZumKundenmenue(t);
  EXPECT_FALSE(ordner.Existiert(rest));

  KnopfWaehlen(t, kKundenmenue, 1, 3);
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, "Neuer Kunde"); })) << t.BildText();
  CursorAbwarten(t, 17, 5);
  t.Text("Eva");
  ASSERT_TRUE(t.Warten("Eva", 17, 5)) << t.BildText();
  t.Taste("Enter");
  CursorAbwarten(t, 17, 7);
  const std::vector<std::string> vorher = t.Bild();

  // 300 Zeichen: Umlaute, Zeichen ohne CP437-Code (€, ł, ✓) und dazwischen
  // Steuerbytes, die keine Tasten sind.
  const std::string stueck = "Müller-€Lüdenscheidt ßłÄÖÜ✓ ";  // 28 Zeichen, davon 3 ohne Code
  std::vector<std::string> einfuegen;
  while (einfuegen.size() + 28 <= 300)
    for (const std::string& z : Utf8Zeichen(stueck)) einfuegen.push_back(z);
  einfuegen.resize(300, "x");
  std::string anfang, ende;
  for (std::size_t i = 0; i < einfuegen.size(); ++i) (i < 20 ? anfang : ende) += einfuegen[i];
  t.Text(anfang);
  t.Bytes("\x01\x07\x09\x0b\x1a");
  t.Text(ende);

  // Angenommen werden die ersten 30 Zeichen mit CP437-Code.
  std::string erwartet;
  for (const std::string& z : Utf8Zeichen(stueck + stueck)) {
    if (z == "€" || z == "ł" || z == "✓") continue;
    if (Utf8Zeichen(erwartet).size() == 30) break;
    erwartet += z;
  }
  ASSERT_EQ(Utf8Zeichen(erwartet).size(), 30u);
  ASSERT_TRUE(t.Warten(erwartet, 17, 7)) << t.BildText();
  // Das Feld hält seine 30 Zellen: dahinter nur der Schatten, der Cursor
  // steht nach dem 30. Zeichen, und der Rest der Maske ist unverändert.
  ASSERT_TRUE(t.Bis([&] { return t.Cursor() == std::make_pair(47, 7); })) << t.BildText();
  const std::vector<std::string> nachher = t.Bild();
  ASSERT_EQ(nachher.size(), vorher.size());
  EXPECT_EQ(t.Zeile(7, 47), "▀");
  std::string schatten;
  for (int i = 0; i < 30; ++i) schatten += "▀";
  EXPECT_EQ(t.Zeile(8, 18, 30), schatten);
  for (int spalte : {17, 30, 46})
    EXPECT_EQ(t.Farbe(spalte, 7).hg, 3) << "Spalte " << spalte;  // braun
  for (std::size_t zeile = 0; zeile < vorher.size(); ++zeile) {
    if (zeile != 6) {
      EXPECT_EQ(nachher[zeile], vorher[zeile]) << "Zeile " << zeile + 1;
    }
  }

  t.Taste("Enter");
  for (int zeile : {9, 11, 13}) {
    CursorAbwarten(t, 17, zeile);
    t.Taste("Enter");
  }
  MenueAbwarten(t, kKundenmenue, 3);

  const std::string satz = ordner.Lesen("Kunden.dat");
  ASSERT_EQ(satz.size(), 425u);
  EXPECT_EQ(Textfeld(satz, 0), "Eva");
  EXPECT_EQ(Textfeld(satz, 31), CP437(erwartet).Bytes());
  EXPECT_EQ(static_cast<unsigned char>(satz[31]), 30);
  ZurueckUndBeenden(t);
}

TEST(EingabeE2E, GespeicherteSteuercodesErscheinenAlsGlyphen) {
  TempOrdner ordner;
  Kunde k = KundeMit(1, "", "Ost");
  k.SetzeVorname(Cp437Text::AusBytes(
      std::string("A\x0a\x0d\x01"
                  "B")));
  ordner.Schreiben("Kunden.dat", KundenBytes({k}));
  ordner.Schreiben("1.dat", "");
  Tmux t({.ordner = ordner.Pfad()});
  BisZumKundenmenue(t);
  KnopfWaehlen(t, kKundenmenue, 1, 2);
  CursorAbwarten(t, 17, 15);
  t.Text("1");
  ASSERT_TRUE(t.Warten("1", 17, 15)) << t.BildText();
  t.Taste("Enter");
  MenueAbwarten(t, kKundenmenue, 2);
  // Die Fußzeile bleibt eine Zeile von 79 Zeichen; die Codes 10, 13 und 1
  // stehen als ihre Zeichen darin.
  const std::string fuss = t.Zeile(25);
  EXPECT_NE(fuss.find("Kunde: A◙♪☺B Ost   1"), std::string::npos) << fuss;
  EXPECT_EQ(Utf8Zeichen(fuss).size(), 79u);
  EXPECT_TRUE(UeberschriftIst(t, kKundenmenue));
  ZurueckUndBeenden(t);
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), KundenBytes({k}));
}

TEST(EingabeE2E, SondertastenBeendenTastenaufforderungen) {
  TempOrdner ordner;
  const std::vector<Artikel> artikel = {ArtikelMit(1, "Lampe", 6, 12.5, D(1, 12, 2026))};
  BestandAnlegen(ordner, {KundeMit(3, "Anna", "Berg")}, {{3, artikel}});
  Tmux t({.ordner = ordner.Pfad()});
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));

  // Ohne gewählten Kunden: die Aufforderung des Artikelmenüs endet auf
  // jeder dieser Tasten, und ihr Scancode wählt im Menü nichts.
  int knopf = 1;
  for (const char* taste : {"F1", "Home", "End", "IC", "F5", "F12"}) {
    SCOPED_TRACE(taste);
    ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, knopf, 2));
    knopf = 2;
    ASSERT_TRUE(t.Warten("DRÜCKEN SIE EINE TASTE UM ZUM HAUPTMENÜ ZURÜCKZUKEHREN!", 1, 7)) << t.BildText();
    EXPECT_EQ(t.Zeile(5), "Sie sollten erst einen Kunden auswählen!");
    t.Taste(taste);
    ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 2));
  }

  // Die Auszahlung: Pos1 ist "eine andere Taste" und zeigt die Liste; ihr
  // Scancode erreicht die Liste nicht.
  ASSERT_NO_FATAL_FAILURE(KnopfWechseln(t, kHauptmenue, "Up", 1));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 1));
  ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, "3"));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kKundenmenue, 2, 7));
  ASSERT_TRUE(t.Warten("oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.", 1, 9))
      << t.BildText();
  EXPECT_EQ(t.Zeile(5), "Es wurden inzwischen 0 Artikel verkauft.");
  t.Taste("Home");
  ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kAlleArtikel); })) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 6, 6, kBraun)) << t.BildText();
  EXPECT_EQ(t.Zeile(6, 6, 5), "Lampe");
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 7));
  EXPECT_EQ(ordner.Lesen("3.dat"), ArtikelBytes(artikel));
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 1));
  MitEscBeenden(t);
}
