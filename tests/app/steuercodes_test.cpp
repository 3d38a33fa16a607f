// Steuercodes in gespeicherten Texten: sie bleiben im Satz, gehen aber im
// Listendruck und in "rechen.dat" als Leerzeichen hinaus, so dass ein 10
// oder 13 in einer Bezeichnung nie eine Zeile teilt oder den Drucker
// erreicht; "rechen.dat" hält dabei genau die gedruckte Seite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artikel/artikelliste.h"
#include "kasse/abrechnung.h"
#include "kasse/abrechnungsdruck.h"
#include "support/umgebung.h"

namespace {

const std::string kMitSteuercodes = "Zeile\nneu\rhier\x01";

void Anlegen(Umgebung& u) {
  Kunde k = KundeMit(7, "", "Muster");
  k.SetzeVorname(Cp437Text::AusBytes(
      "Eri\x0d"
      "ka"));
  u.Kunden({k});
  u.Artikel(7, {ArtikelMit(1, kMitSteuercodes, 2, 5, D(1, 12, 2026), D(20, 12, 2026)),
                ArtikelMit(2, "Tisch", 3, 9, D(1, 12, 2026), D(21, 12, 2026))});
  u.Laden(1);
}

bool OhneSteuercode(const std::string& zeile) {
  for (const char c : zeile)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

TEST(Steuercodes, ImListendruckAlsLeerzeichen) {
  Umgebung u;
  Anlegen(u);
  const std::string vorher = u.ordner.Lesen("7.dat");
  u.tastatur.Text("d").Esc();
  Artikelliste(u.p, 'b', 'a', 0, 0);

  ASSERT_EQ(u.drucker.auftraege.size(), 1u);
  const auto& zeilen = u.drucker.auftraege[0];
  // Fünf Kopfzeilen, Kasten oben, Köpfe, Trenner, zwei Artikel, Kasten unten.
  ASSERT_EQ(zeilen.size(), 11u);
  for (const auto& z : zeilen) EXPECT_TRUE(OhneSteuercode(z)) << z;
  EXPECT_EQ(zeilen[1], "Kunde:        Eri ka Muster");
  // Rechtsbündig in 22 Zeichen, die Codes als Leerzeichen an ihrem Platz.
  EXPECT_EQ(zeilen[8].substr(0, 28), "\xBA  1\xBA       Zeile neu hier \xBA");
  // Im Satz bleiben die Codes, wie sie waren.
  EXPECT_EQ(u.ordner.Lesen("7.dat"), vorher);
  EXPECT_EQ(u.bestand.ArtikelIn(1).Bezeichnung().Bytes(), kMitSteuercodes);
}

TEST(Steuercodes, InRechenDatAlsLeerzeichen) {
  Umgebung u;
  Anlegen(u);
  ASSERT_TRUE(AbrechnungErrechnen(u.p, D(1, 12, 2026), D(31, 12, 2026)));
  const std::string datei = u.ordner.Lesen("rechen.dat");
  // Zehn Zeilen ohne Verkäufe, dazu die zwei Artikelzeilen; jede endet mit
  // CR LF und enthält sonst keinen Steuercode.
  std::vector<std::string> zeilen;
  std::size_t anfang = 0;
  for (std::size_t pos; (pos = datei.find("\r\n", anfang)) != std::string::npos; anfang = pos + 2)
    zeilen.push_back(datei.substr(anfang, pos - anfang));
  EXPECT_EQ(anfang, datei.size());
  ASSERT_EQ(zeilen.size(), 12u);
  for (const auto& z : zeilen) EXPECT_TRUE(OhneSteuercode(z)) << z;
  EXPECT_EQ(zeilen[5].substr(0, 36), "\xBA    7\xBA    1\xBA       Zeile neu hier \xBA");
  EXPECT_EQ(zeilen[5].size(), 78u);
}

TEST(Steuercodes, RechenDatHaeltGenauDieGedruckteSeite) {
  // Ein beschädigter Satz: Längenbyte 30 über der Kapazität 22, also gilt
  // die ganze Bezeichnung, hinter "Tasse" die Nullen des Satzes.
  Artikel kaputt = ArtikelMit(1, "Tasse", 2, 5, D(1, 12, 2026), D(20, 12, 2026));
  kaputt.bytes[0] = 30;
  ASSERT_EQ(kaputt.Bezeichnung(), CP437("Tasse") + Cp437Text(17, 0));
  Umgebung u;
  u.Kunden({KundeMit(7, "Erika", "Muster")});
  u.Artikel(7, {kaputt});
  u.Laden(1);

  ASSERT_TRUE(AbrechnungErrechnen(u.p, D(1, 12, 2026), D(31, 12, 2026)));
  const std::string datei = u.ordner.Lesen("rechen.dat");
  ASSERT_TRUE(AbrechnungDrucken(u.p));
  ASSERT_EQ(u.drucker.auftraege.size(), 1u);
  const std::vector<std::string> zeilen = TextZeilen(datei, "\r\n");
  EXPECT_EQ(zeilen, u.drucker.auftraege[0]);
  ASSERT_EQ(zeilen.size(), 11u);
  for (const auto& z : zeilen) EXPECT_TRUE(OhneSteuercode(z)) << z;
  EXPECT_EQ(zeilen[5].substr(0, 36), "\xBA    7\xBA    1\xBATasse                 \xBA");
}
