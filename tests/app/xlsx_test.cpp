// Die XLSX-Ausfuhr, gelesen von einem fremden Leser (openpyxl): Typen,
// Werte, Daten, Texte, die eine Tabellenkalkulation sonst umdeuten würde,
// fixierter Kopf, Filter, Breiten und die Fortsetzung auf weiteren Blättern;
// über den Befehl atomar und ohne Reste im Arbeitsordner.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "app/xlsx.h"
#include "plattform/ordner_dateisystem.h"
#include "support/dateisysteme.h"
#include "support/tempordner.h"

using befehlstest::Aufrufen;
using befehlstest::LadenSchreiben;

namespace {

// Was xlsx_lesen.py über die Datei sagt.
std::string Gelesen(const std::filesystem::path& datei) {
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string befehl = python + " " BESTAND_XLSX_LESER " '" + datei.string() + "' 2>&1";
  std::FILE* rohr = ::popen(befehl.c_str(), "r");
  if (rohr == nullptr) return "popen gescheitert";
  std::string text;
  char puffer[4096];
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0;) text.append(puffer, n);
  const int status = ::pclose(rohr);
  return status == 0 ? text : "Status " + std::to_string(status) + ":\n" + text;
}

// Eine Tabelle von Hand: jede Art von Zelle einmal und die Texte, die
// eine Tabellenkalkulation gern umdeutet.
Fehlercode Handtabelle(Tabellenziel& z) {
  using Z = Tabellenzelle;
  if (Fehlercode code = z.Kopf({"Nr", "Text", "Betrag", "Datum", "Tage"})) return code;
  const std::string lang(70, 'x');
  const std::vector<std::vector<Z>> zeilen = {
      {Z::AusZahl(7), Z::AusText("0815"), Z::AusBetrag(1.5), Z::AusDatum({5, 3, 2026}), Z{}},
      {Z::AusZahl(-3), Z::AusText("1,50"), Z::AusBetrag(-0.125), Z::AusDatum({30, 2, 2026}), Z::AusZahl(12)},
      {Z::AusZahl(12), Z::AusText("=SUMME(A1:A2)"), Z::AusBetrag(1234.5), Z::AusDatum({29, 2, 2024}),
       Z::AusDatum({})},
      {Z::AusZahl(1), Z::AusText("Größe " + lang), Z::AusBetrag(0.375), Z::AusDatum({1, 13, 2026}), Z{}},
  };
  for (const auto& zeile : zeilen)
    if (Fehlercode code = z.Zeile(zeile)) return code;
  return kOk;
}

// Setzt $TMPDIR (den Ort des Arbeitsordners) für die Dauer des Objekts.
class Tmpdir {
 public:
  explicit Tmpdir(const std::filesystem::path& ordner) {
    if (const char* alt = std::getenv("TMPDIR")) alt_ = alt;
    ::setenv("TMPDIR", ordner.c_str(), 1);
  }
  ~Tmpdir() {
    if (alt_.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", alt_.c_str(), 1);
  }

 private:
  std::string alt_;
};

}  // namespace

TEST(Xlsx, TypenWerteKopfBreitenUndWeitereBlaetter) {
  TempOrdner ordner;
  const auto datei = ordner.Pfad() / "hand.xlsx";
  {
    TextSenke senke;
    // Drei Zeilen je Blatt mit dem Kopf: die vier Zeilen gehen auf zwei Blätter.
    ASSERT_EQ(XlsxSchreiben(Handtabelle, "Hand", senke, 3), kOk);
    ordner.Schreiben("hand.xlsx", senke.text);
  }
  // Jedes Blatt: derselbe Kopf, fixiert, mit Filter über seine Zeilen, und
  // dieselben Breiten (die längste Zelle aller Blätter, höchstens 60).
  const std::string kopf =
      "fixiert A2\nFilter A1:E3\n"
      "Breite A 2\nBreite B 60\nBreite C 7\nBreite D 10\nBreite E 4\n"
      "A1 s Nr General\nB1 s Text General\nC1 s Betrag General\nD1 s Datum General\nE1 s Tage General\n";
  EXPECT_EQ(Gelesen(datei),
            "Blatt Hand\n" + kopf +
                "A2 n 7 General\nB2 s 0815 General\nC2 n 1.5 0.00\nD2 d 05.03.2026 dd.mm.yyyy\n"
                "A3 n -3 General\nB3 s 1,50 General\nC3 n -0.13 0.00\nD3 s 30.02.2026 General\nE3 n 12 General\n"
                "Blatt Hand 2\n" + kopf +
                "A2 n 12 General\nB2 s =SUMME(A1:A2) General\nC2 n 1234.5 0.00\nD2 d 29.02.2024 dd.mm.yyyy\n"
                "A3 n 1 General\nB3 s Größe " + std::string(70, 'x') +
                " General\nC3 n 0.38 0.00\nD3 s 01.13.2026 General\n");
}

TEST(Xlsx, BefehlSchreibtAtomarOhneResteImArbeitsordner) {
  TempOrdner daten, ziel, arbeit;
  LadenSchreiben(daten);
  const auto datei = ziel.Pfad() / "Artikel.XLSX";
  const auto csv = ziel.Pfad() / "als-csv.xlsx";
  befehlstest::Lauf l, c;
  {
    Tmpdir tmp(arbeit.Pfad());
    l = Aufrufen({"export", "artikel", "-o", datei.string()}, daten.Pfad());
    // Dieselbe Ausfuhr mit --format csv unter einem Namen auf .xlsx: CSV.
    c = Aufrufen({"export", "artikel", "--format", "csv", "-o", csv.string()}, daten.Pfad());
  }
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.aus + l.err, "");
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(ziel.Lesen("als-csv.xlsx").substr(0, 3), befehlstest::kBom);
  EXPECT_EQ(ziel.Namen(), (std::vector<std::string>{"Artikel.XLSX", "als-csv.xlsx"}));
  EXPECT_TRUE(arbeit.Namen().empty()) << "der Arbeitsordner bleibt nicht zurück";
  const std::string gelesen = Gelesen(datei);
  // Die Zeilen der CSV (kArtikel im Test der CSV): Daten als Daten, ein nicht
  // gesetztes Datum leer, die Beträge gerundet wie dort.
  EXPECT_NE(gelesen.find("Blatt Artikel\nfixiert A2\nFilter A1:I6\n"), std::string::npos) << gelesen;
  for (const char* zeile : {"A2 n 7 General\nB2 n 1 General\nC2 s Stehlampe General\nD2 s A1 General\n"
                            "E2 d 05.03.2026 dd.mm.yyyy\nF2 n 12.5 0.00\nG2 d 07.03.2026 dd.mm.yyyy\n"
                            "H2 n 30 0.00\nI2 d 09.03.2026 dd.mm.yyyy\n",
                            "A3 n 7 General\nB3 n 2 General\nC3 s Vase General\nE3 d 01.03.2026 dd.mm.yyyy\n"
                            "F3 n 0.13 0.00\nH3 n 1234.5 0.00\nA4 ",
                            "C5 s Uhr;golden General\n"})
    EXPECT_NE(gelesen.find(zeile), std::string::npos) << zeile << "\nin\n" << gelesen;
}

TEST(Xlsx, ScheitertDasSchreibenBleibtDieAlteDateiUndKeinRest) {
  TempOrdner daten, ziel, arbeit;
  LadenSchreiben(daten);
  ziel.Schreiben("x.xlsx", "alt");
  const std::string pfad = (ziel.Pfad() / "x.xlsx").string();
  OrdnerDateisystem echt(ziel.Pfad().string());
  FehlerDateisystem gestoert(echt);
  gestoert.Regel({Dateiaufruf::kSchreiben, kSchreibfehler, ""});
  befehlstest::Lauf l;
  {
    Tmpdir tmp(arbeit.Pfad());
    l = Aufrufen({"export", "artikel", "-o", pfad}, daten.Pfad(), 1764616200, befehlstest::ZielUeber(ziel.Pfad(), gestoert));
  }
  EXPECT_EQ(l.status, 101);
  EXPECT_EQ(l.err, "bestand: " + pfad + " lässt sich nicht schreiben: Schreiben nicht möglich (Datenträger voll) (Fehler 101).\n");
  EXPECT_EQ(ziel.Lesen("x.xlsx"), "alt");
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"x.xlsx"});
  EXPECT_TRUE(arbeit.Namen().empty());
}
