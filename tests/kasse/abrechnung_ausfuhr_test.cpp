// Die Auswahl der Abrechnung, auf Bildschirm und Ausfuhr dieselbe: auf
// einem erzeugten Bestand die Zeilen der gedruckten Abrechnung gegen die
// der Ausfuhr, Zeile für Zeile.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/befehle_hilfe.h"
#include "kasse/abrechnung.h"
#include "kasse/abrechnungsdruck.h"
#include "plattform/cp437.h"
#include "bench/erzeuger.h"
#include "support/saetze.h"
#include "support/umgebung.h"
#include "ui/zahlformat.h"

namespace {

// Eine Zeile, wie beide sie zeigen: Datum als Tag, Monat, Jahr, Beträge mit
// Punkt, Text in UTF-8.
struct Zeile {
  int tag, monat, jahr, kunde, nr;
  std::string bezeichnung, ePreis, vPreis;
  bool operator==(const Zeile&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Zeile& z) {
  return o << z.tag << "." << z.monat << "." << z.jahr << " " << z.kunde << "/" << z.nr << " '" << z.bezeichnung
           << "' " << z.ePreis << " " << z.vPreis;
}

std::vector<std::string> Teilen(const std::string& s, const std::string& trenner) {
  std::vector<std::string> teile;
  std::size_t anfang = 0;
  for (std::size_t pos; (pos = s.find(trenner, anfang)) != std::string::npos; anfang = pos + trenner.size())
    teile.push_back(s.substr(anfang, pos - anfang));
  teile.push_back(s.substr(anfang));
  return teile;
}

std::string OhneBlanksVorn(const std::string& s) { return s.substr(std::min(s.find_first_not_of(' '), s.size())); }

// Die Artikelzeilen des Ausdrucks (CP437, Spalten zwischen "║").
std::vector<Zeile> DruckZeilen(const std::vector<std::string>& druck) {
  std::vector<Zeile> zeilen;
  for (std::size_t i = 5; i + 5 < druck.size(); ++i) {
    const std::vector<std::string> s = Teilen(druck[i], CP437("║").Bytes());
    EXPECT_EQ(s.size(), 8u) << druck[i];
    if (s.size() != 8) continue;
    const std::vector<std::string> d = Teilen(s[6], ".");
    zeilen.push_back({std::stoi(d[0]), std::stoi(d[1]), std::stoi(d[2]), std::stoi(s[1]), std::stoi(s[2]),
                      Cp437NachUtf8(Cp437Text::AusBytes(OhneBlanksVorn(s[3]))), OhneBlanksVorn(s[4]),
                      OhneBlanksVorn(s[5])});
  }
  return zeilen;
}

std::string Punkt(std::string betrag) {
  for (char& c : betrag)
    if (c == ',') c = '.';
  return betrag;
}

// Die Zeilen der Ausfuhr (ohne Byte-Order-Mark, Kopf und letzte leere).
std::vector<Zeile> CsvZeilen(const std::string& csv) {
  std::vector<Zeile> zeilen;
  std::vector<std::string> z = Teilen(csv, "\r\n");
  EXPECT_EQ(z.back(), "");
  for (std::size_t i = 1; i + 1 < z.size(); ++i) {
    const std::vector<std::string> f = Teilen(z[i], ";");
    EXPECT_EQ(f.size(), 6u) << z[i];
    if (f.size() != 6) continue;
    const std::vector<std::string> d = Teilen(f[0], ".");
    zeilen.push_back({std::stoi(d[0]), std::stoi(d[1]), std::stoi(d[2]), std::stoi(f[1]), std::stoi(f[2]), f[3],
                      Punkt(f[4]), Punkt(f[5])});
  }
  return zeilen;
}

}  // namespace

TEST(Abrechnungsauswahl, AusfuhrGleichtDerGedrucktenAbrechnungZeileFuerZeile) {
  Erzeugerwahl w;
  w.kunden = 150;  // mehr als 70 Ladevorgänge je Durchlauf: auch das Neuladen läuft
  w.artikel = 40;
  w.tage = 60;
  w.samen = 15;
  w.beginn = D(1, 2, 2026);
  std::vector<ErzeugterKunde> bestand = BestandErzeugen(w);
  // Eine Kundin mit Daten, die nur ein beschädigter oder alter Satz hat:
  // ein 33. Januar (Tageszahl des 1. Februar), ein Tag 0 mit Monat und Jahr.
  ErzeugterKunde eigen;
  eigen.kunde = KundeMit(1999, "Eva", "Sonderbar");
  eigen.artikel = {ArtikelMit(1, "Tag 33", 1, 2, {}, D(33, 1, 2026)), ArtikelMit(2, "Tag 0", 1, 2, {}, D(0, 2, 2026)),
                   ArtikelMit(3, "ausgezahlt", 3.3L, 4.45L, {}, D(14, 2, 2026), D(15, 2, 2026))};
  bestand.insert(bestand.begin() + 40, eigen);

  Umgebung u{Aufbau().EchterOrdner()};  // die Befehle lesen den Ordner selbst
  BestandSchreiben(u.ordner.Pfad(), bestand);
  u.Laden();
  struct Fall {
    const char* name;
    Datum von, bis;
  } faelle[] = {
      {"der ganze Zeitraum", D(1, 1, 2026), D(31, 12, 2026)},
      {"Februar", D(1, 2, 2026), D(28, 2, 2026)},
      {"ein Tag", D(14, 2, 2026), D(14, 2, 2026)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(AbrechnungErrechnen(u.p, f.von, f.bis));
    ASSERT_TRUE(AbrechnungDrucken(u.p));
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const std::vector<Zeile> druck = DruckZeilen(u.drucker.auftraege[0]);
    u.drucker.auftraege.clear();
    const auto vorher = befehlstest::Abbild(u.ordner.Pfad());
    const befehlstest::Lauf l = befehlstest::Aufrufen(
        {"export", "abrechnung", DatumKurz(f.von).Bytes(), DatumKurz(f.bis).Bytes()}, u.ordner.Pfad());
    ASSERT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(befehlstest::Abbild(u.ordner.Pfad()), vorher);
    const std::vector<Zeile> csv = CsvZeilen(l.aus);
    EXPECT_GT(druck.size(), 20u);
    ASSERT_EQ(csv.size(), druck.size());
    for (std::size_t i = 0; i < csv.size(); ++i) ASSERT_EQ(csv[i], druck[i]) << "Zeile " << i + 1;
  }
}
