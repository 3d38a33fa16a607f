// Die Auswertungen gegen die Artikelausfuhr auf erzeugten Beständen: was
// export konten als offen und im Laden zählt, ist die Summe der Artikel von
// export artikel, die nach ihren Daten offen oder im Laden sind; export
// liegezeit listet genau die Artikel im Laden, mit ihrem Alter in
// Kalendertagen; beides stimmt mit den Regeln des Artikelstands überein.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/befehle_hilfe.h"
#include "bench/erzeuger.h"
#include "regeln/artikelstand.h"
#include "support/saetze.h"
#include "support/umgebung.h"

namespace {

std::vector<std::string> Teilen(const std::string& s, const std::string& trenner) {
  std::vector<std::string> teile;
  std::size_t anfang = 0;
  for (std::size_t pos; (pos = s.find(trenner, anfang)) != std::string::npos; anfang = pos + trenner.size())
    teile.push_back(s.substr(anfang, pos - anfang));
  teile.push_back(s.substr(anfang));
  return teile;
}

// Die Datenzeilen einer Ausfuhr als Felder (ohne Byte-Order-Mark und Kopf;
// die erzeugten Texte enthalten weder ";" noch '"').
std::vector<std::vector<std::string>> Felder(const std::string& csv, std::size_t spalten) {
  std::vector<std::vector<std::string>> zeilen;
  const std::vector<std::string> z = Teilen(csv.substr(befehlstest::kBom.size()), "\r\n");
  EXPECT_EQ(z.back(), "");
  for (std::size_t i = 1; i + 1 < z.size(); ++i) {
    zeilen.push_back(Teilen(z[i], ";"));
    EXPECT_EQ(zeilen.back().size(), spalten) << z[i];
    if (zeilen.back().size() != spalten) zeilen.pop_back();
  }
  return zeilen;
}

long Pfennige(const std::string& betrag) {
  std::string ziffern;
  for (char c : betrag)
    if (c != ',') ziffern += c;
  return std::stol(ziffern);
}

// TT.MM.JJJJ als (Jahr, Monat, Tag) zum Vergleichen; leer: keines. Die
// Daten hier (auch 30.2. und Monat 13) ordnen sich so wie nach der
// Tageszahl.
using Ymd = std::tuple<int, int, int>;
std::optional<Ymd> Tag(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const std::vector<std::string> t = Teilen(text, ".");
  return Ymd{std::stoi(t[2]), std::stoi(t[1]), std::stoi(t[0])};
}

// Das Alter in Tagen nach dem Kalender der Standardbibliothek.
std::optional<long> Alter(const std::optional<Ymd>& e, const Ymd& stichtag) {
  if (!e) return std::nullopt;
  using namespace std::chrono;
  const year_month_day von{year{std::get<0>(*e)}, month{static_cast<unsigned>(std::get<1>(*e))},
                           day{static_cast<unsigned>(std::get<2>(*e))}};
  const year_month_day bis{year{std::get<0>(stichtag)}, month{static_cast<unsigned>(std::get<1>(stichtag))},
                           day{static_cast<unsigned>(std::get<2>(stichtag))}};
  if (!von.ok()) return std::nullopt;
  return (sys_days{bis} - sys_days{von}).count();
}

struct Artikelzeile {
  int kunde, nr;
  std::optional<Ymd> e, v, z;
  long ePfennig, vPfennig;
};

}  // namespace

TEST(Auswertungen, KontenUndLiegezeitGegenDieArtikelausfuhr) {
  Erzeugerwahl w;
  w.kunden = 120;
  w.artikel = 40;
  w.tage = 200;
  w.samen = 20;
  w.beginn = D(1, 11, 2025);
  std::vector<ErzeugterKunde> bestand = BestandErzeugen(w);
  // Daten, die nur ein beschädigter oder alter Satz hat, und eine Kundin
  // ohne Artikel.
  ErzeugterKunde eigen;
  eigen.kunde = KundeMit(1999, "Eva", "Sonderbar");
  eigen.kunde.SetzeArtikeldatei(CP437("1999.dat"));
  eigen.artikel = {ArtikelMit(1, "30. Februar", 1.5L, 2.25L, D(30, 2, 2026)),
                   ArtikelMit(2, "Monat 13", 3, 4, D(5, 13, 2025)),
                   ArtikelMit(3, "ohne Eingang", 5, 6),
                   ArtikelMit(4, "ohne Eingang verkauft", 7, 8, {}, D(1, 3, 2026)),
                   ArtikelMit(5, "ausgezahlt", 9, 10, D(1, 2, 2026), D(2, 2, 2026), D(3, 3, 2026))};
  bestand.insert(bestand.begin() + 30, eigen);
  ErzeugterKunde leer;
  leer.kunde = KundeMit(1998, "Leo", "Leer");
  leer.kunde.SetzeArtikeldatei(CP437("1998.dat"));
  bestand.insert(bestand.begin() + 7, leer);
  TempOrdner daten;
  BestandSchreiben(daten.Pfad(), bestand);

  const befehlstest::Lauf ausfuhr = befehlstest::Aufrufen({"export", "artikel"}, daten.Pfad());
  ASSERT_EQ(ausfuhr.status, 0) << ausfuhr.err;
  std::vector<Artikelzeile> artikel;
  for (const auto& f : Felder(ausfuhr.aus, 9))
    artikel.push_back({std::stoi(f[0]), std::stoi(f[1]), Tag(f[4]), Tag(f[6]), Tag(f[8]), Pfennige(f[5]),
                       Pfennige(f[7])});
  ASSERT_EQ(artikel.size(), 120u * 40 + 5);

  struct Fall {
    const char* stichtag;
    Datum tag;
    const char* ab;
  } faelle[] = {
      {"15.1.2026", D(15, 1, 2026), nullptr},
      {"1.3.2026", D(1, 3, 2026), "45"},
      {"3.3.2026", D(3, 3, 2026), nullptr},
      {"31.12.2026", D(31, 12, 2026), "100"},
      {"1.9.2025", D(1, 9, 2025), nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.stichtag);
    const Ymd stichtag{f.tag.Jahr, f.tag.Monat, f.tag.Tag};
    const befehlstest::Lauf konten = befehlstest::Aufrufen({"export", "konten", f.stichtag}, daten.Pfad());
    ASSERT_EQ(konten.status, 0) << konten.err;
    std::vector<std::string> liegeArgumente = {"export", "liegezeit", f.stichtag};
    if (f.ab) liegeArgumente.insert(liegeArgumente.end(), {"--ab", f.ab});
    const befehlstest::Lauf liegezeit = befehlstest::Aufrufen(liegeArgumente, daten.Pfad());
    ASSERT_EQ(liegezeit.status, 0) << liegezeit.err;
    const long ab = f.ab ? std::stol(f.ab) : 0;

    // Nach den Daten der Artikelausfuhr: je Kunde offen und im Laden, und
    // die Menge der Artikel im Laden ab der Grenze mit ihrem Alter.
    struct Summe {
      long imLaden = 0, wert = 0, offen = 0, betrag = 0;
    };
    std::map<int, Summe> soll;
    std::map<std::pair<int, int>, std::optional<long>> liegendSoll;
    for (const Artikelzeile& a : artikel) {
      Summe& s = soll[a.kunde];
      if ((!a.v || *a.v > stichtag) && (!a.e || *a.e <= stichtag)) {
        ++s.imLaden;
        s.wert += a.vPfennig;
        const std::optional<long> alter = Alter(a.e, stichtag);
        if (!alter || *alter >= ab) liegendSoll[{a.kunde, a.nr}] = alter;
      }
      if (a.v && *a.v <= stichtag && (!a.z || *a.z > stichtag)) {
        ++s.offen;
        s.betrag += a.ePfennig;
      }
    }

    // Dieselben Zahlen nach den Regeln, an den erzeugten Sätzen selbst.
    const auto kontenZeilen = Felder(konten.aus, 10);
    ASSERT_EQ(kontenZeilen.size(), bestand.size());
    long imLadenGesamt = 0, offenGesamt = 0;
    for (std::size_t k = 0; k < bestand.size(); ++k) {
      const auto& z = kontenZeilen[k];
      SCOPED_TRACE(z[0]);
      const int nummer = bestand[k].kunde.Kundennummer();
      ASSERT_EQ(std::stoi(z[0]), nummer);
      const Summe s = soll[nummer];
      EXPECT_EQ(std::stol(z[3]), s.imLaden);
      EXPECT_EQ(Pfennige(z[4]), s.wert);
      EXPECT_EQ(std::stol(z[5]), s.offen);
      EXPECT_EQ(Pfennige(z[6]), s.betrag);
      long imLaden = 0, offen = 0;
      for (const Artikel& a : bestand[k].artikel) {
        imLaden += ImLaden(a, f.tag);
        offen += Offen(a, f.tag);
      }
      EXPECT_EQ(imLaden, s.imLaden);
      EXPECT_EQ(offen, s.offen);
      imLadenGesamt += s.imLaden;
      offenGesamt += s.offen;
    }

    const auto liegeZeilen = Felder(liegezeit.aus, 9);
    std::map<std::pair<int, int>, std::optional<long>> liegendIst;
    std::optional<std::tuple<bool, long, int, int>> vorige;
    for (const auto& z : liegeZeilen) {
      const std::pair<int, int> schluessel{std::stoi(z[0]), std::stoi(z[2])};
      const std::optional<long> tage = z[6].empty() ? std::nullopt : std::optional<long>(std::stol(z[6]));
      EXPECT_TRUE(liegendIst.emplace(schluessel, tage).second) << "doppelt: " << z[0] << "/" << z[2];
      // Die Folge: bekannte vor unbekannten, längste zuerst, dann
      // Kundennummer und Nr.
      const std::tuple<bool, long, int, int> rang{!tage, tage ? -*tage : 0, schluessel.first, schluessel.second};
      if (vorige) {
        EXPECT_LT(*vorige, rang) << z[0] << "/" << z[2];
      }
      vorige = rang;
    }
    EXPECT_EQ(liegendIst, liegendSoll);
    if (!f.ab) {
      EXPECT_EQ(static_cast<long>(liegeZeilen.size()), imLadenGesamt);
    }
    // Kein leerer Vergleich: vor allem Eingang liegen noch die Artikel
    // ohne eDatum, und 2026 schuldet der Laden etwas.
    EXPECT_GT(imLadenGesamt, 0);
    if (f.tag.Jahr == 2026) {
      EXPECT_GT(offenGesamt, 0);
    }
  }
}
