// Die XLSX-Ausfuhr, gelesen von einem fremden Leser (openpyxl): Typen,
// Werte, Daten, Texte, die eine Tabellenkalkulation sonst umdeuten würde,
// fixierter Kopf, Filter, Breiten und die Fortsetzung auf weiteren Blättern;
// der Behälter bei jeder Zahl von Fäden gleich; über den Befehl atomar.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "app/xlsx.h"
#include "plattform/ersetzung.h"
#include "plattform/ordner_dateisystem.h"
#include "support/dateisysteme.h"
#include "support/tempordner.h"
#include "support/xlsx_leser.h"

using befehlstest::Aufrufen;
using befehlstest::LadenSchreiben;

namespace {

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
  EXPECT_EQ(XlsxGelesen(datei),
            "Blatt Hand\n" + kopf +
                "A2 n 7 General\nB2 s 0815 General\nC2 n 1.5 0.00\nD2 d 05.03.2026 dd.mm.yyyy\n"
                "A3 n -3 General\nB3 s 1,50 General\nC3 n -0.13 0.00\nD3 s 30.02.2026 General\nE3 n 12 General\n"
                "Blatt Hand 2\n" + kopf +
                "A2 n 12 General\nB2 s =SUMME(A1:A2) General\nC2 n 1234.5 0.00\nD2 d 29.02.2024 dd.mm.yyyy\n"
                "A3 n 1 General\nB3 s Größe " + std::string(70, 'x') +
                " General\nC3 n 0.38 0.00\nD3 s 01.13.2026 General\n");
}

// Texte, die XML oder die Mappe sonst verändern würden, und die Ränder der
// Daten, die eine Tabellenkalkulation kennt (ihr Kalender zählt einen
// 29.2.1900, den es nicht gab).
TEST(Xlsx, TexteUndDatenKommenUnveraendertZurueck) {
  TempOrdner ordner;
  const auto tabelle = [](Tabellenziel& z) -> Fehlercode {
    using Z = Tabellenzelle;
    if (Fehlercode code = z.Kopf({"Text", "Datum"})) return code;
    const std::vector<std::pair<std::string, Datum>> faelle = {
        {"a<b>&c", {1, 1, 1900}},       {"  zwei vorn", {28, 2, 1900}}, {"hinten ", {1, 3, 1900}},
        {"\"Zitat\" 'so'", {31, 12, 1999}}, {"Öl für 5 €", {29, 2, 2000}}, {"&amp;", {31, 12, 9999}},
    };
    for (const auto& [text, datum] : faelle)
      if (Fehlercode code = z.Zeile({Z::AusText(text), Z::AusDatum(datum)})) return code;
    return kOk;
  };
  TextSenke senke;
  ASSERT_EQ(XlsxSchreiben(tabelle, "T", senke), kOk);
  ordner.Schreiben("t.xlsx", senke.text);
  const std::string gelesen = XlsxGelesen(ordner.Pfad() / "t.xlsx");
  EXPECT_NE(gelesen.find("A2 s a<b>&c General\nB2 d 01.01.1900 dd.mm.yyyy\n"
                         "A3 s   zwei vorn General\nB3 d 28.02.1900 dd.mm.yyyy\n"
                         "A4 s hinten  General\nB4 d 01.03.1900 dd.mm.yyyy\n"
                         "A5 s \"Zitat\" 'so' General\nB5 d 31.12.1999 dd.mm.yyyy\n"
                         "A6 s Öl für 5 € General\nB6 d 29.02.2000 dd.mm.yyyy\n"
                         "A7 s &amp; General\nB7 d 31.12.9999 dd.mm.yyyy\n"),
            std::string::npos)
      << gelesen;
}

// Die Schreibweise der Mappe für Zeichen, die XML nicht (oder nicht
// unverändert) trägt, und für Texte, die wie diese Schreibweise aussehen
// (ein Leser der Mappe machte aus "_x0041_" sonst ein "A").
TEST(Xlsx, XmlTextSchuetztZeichenUndSchreibweise) {
  const std::pair<std::string_view, std::string_view> faelle[] = {
      {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
      {"_x0041_", "_x005F_x0041_"},
      {"A_x00e4_B", "A_x005F_x00e4_B"},
      {"_x004_", "_x004_"},
      {"_X0041_", "_X0041_"},
      {"_x00G1_", "_x00G1_"},
      {"a\x01" "b\x1f", "a_x0001_b_x001F_"},
      {"Tab\tZeile\n", "Tab\tZeile\n"},
      // Einen rohen Wagenrücklauf machte jeder XML-Leser zum Zeilenende.
      {"a\rb", "a_x000D_b"},
      {"a\r\nb", "a_x000D_\nb"},
      {"\"x\"", "&quot;x&quot;"},
      {"", ""},
  };
  for (const auto& [text, xml] : faelle) EXPECT_EQ(XmlText(text), xml) << text;
}

// Eine Tabelle über viele Blöcke des Behälters (etwa 4 MB XML) mit
// Texten, die sich von Zeile zu Zeile unterscheiden; nachZeile wird nach
// jeder Zeile gerufen.
struct VieleZeilen {
  static constexpr int kZeilen = 20000;
  static std::string Text(int i) {
    std::string t = "Zeile " + std::to_string(i * 7919 % 100003) + " ";
    while (t.size() < 120) t += static_cast<char>('a' + (t.size() * static_cast<std::size_t>(i)) % 26);
    return t;
  }
  // Was ein fremder Leser mit --kurz über die Datei sagt.
  static std::string Gelesen(std::string_view blatt) {
    return "Blatt " + std::string(blatt) + "\nZeilen 20001\nA20001 n 20000 General\nB20001 s " + Text(kZeilen) +
           " General\nC20001 n 2500 0.00\n";
  }
  std::function<void(int)> nachZeile = [](int) {};
  Fehlercode operator()(Tabellenziel& z) const {
    if (Fehlercode code = z.Kopf({"Nr", "Text", "Betrag"})) return code;
    for (int i = 1; i <= kZeilen; ++i) {
      if (Fehlercode code = z.Zeile({Tabellenzelle::AusZahl(i), Tabellenzelle::AusText(Text(i)),
                                     Tabellenzelle::AusBetrag(i / 8.0L)}))
        return code;
      nachZeile(i);
    }
    return kOk;
  }
};

// Mehrere Blöcke: jeder Faden packt einen, der Strom setzt sie zusammen.
// Dieselben Bytes mit einem Faden und mit vieren, und ein fremder Leser
// liest alles bis zur letzten Zeile.
TEST(Xlsx, GleicheDateiBeiJederZahlVonFaeden) {
  TextSenke einer, vier;
  ASSERT_EQ(XlsxSchreiben(VieleZeilen{}, "Viel", einer, kBlattZeilen, 1), kOk);
  ASSERT_EQ(XlsxSchreiben(VieleZeilen{}, "Viel", vier, kBlattZeilen, 4), kOk);
  EXPECT_TRUE(einer.text == vier.text) << einer.text.size() << " gegen " << vier.text.size() << " Bytes";
  TempOrdner ordner;
  ordner.Schreiben("viel.xlsx", vier.text);
  EXPECT_EQ(XlsxGelesen(ordner.Pfad() / "viel.xlsx", "--kurz"), VieleZeilen::Gelesen("Viel"));
}

// Gibt es keinen Faden mehr (die Grenze der Prozesse des Benutzers), packt
// der Rufer selbst: die Datei ist dieselbe wie mit einem Faden. Im eigenen
// Prozess, mit der Grenze 1 (als root erst als nobody, für root gilt sie
// nicht); lässt sich kein Faden verwehren, entfällt der Test.
TEST(Xlsx, OhneFaedenPacktDerRuferJedenBlock) {
  TextSenke einer;
  ASSERT_EQ(XlsxSchreiben(VieleZeilen{}, "Viel", einer, kBlattZeilen, 1), kOk);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const rlimit eins{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &eins) != 0) ::_exit(2);
    try {
      std::thread([] {}).join();
      ::_exit(2);  // Fäden gibt es noch
    } catch (const std::system_error&) {
    }
    TextSenke vier;
    if (XlsxSchreiben(VieleZeilen{}, "Viel", vier, kBlattZeilen, 4) != kOk) ::_exit(3);
    ::_exit(vier.text == einer.text ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "Fäden lassen sich hier nicht verwehren";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: andere Bytes als mit einem Faden, 3: Fehlercode";
}

// Ein SIGTERM an den Prozess, während die Fäden packen, wartet wie beim
// Ziel ohne Fäden bis nach dem Abschließen: die Fäden entstehen, während
// das Ziel die Signale aufschiebt, und erben das. Nähme ein Faden das
// Signal an, endete der Prozess mitten im Schreiben.
TEST(Xlsx, EinSignalWartetAuchWaehrendDieFaedenPacken) {
  TempOrdner o;
  o.Schreiben("a.xlsx", "alt");
  EXPECT_EXIT(
      {
        OrdnerDateisystem fs(o.Pfad().string());
        if (fs.OrdnerOeffnen() != kOk) ::_exit(1);
        Ersetzung e(fs, kZieldatei);
        if (e.Anfangen("a.xlsx") != kOk) ::_exit(2);
        VieleZeilen tabelle;
        tabelle.nachZeile = [](int i) {
          if (i == VieleZeilen::kZeilen / 2) ::kill(::getpid(), SIGTERM);
        };
        if (XlsxSchreiben(tabelle, "Viel", e, kBlattZeilen, 4) != kOk || e.Abschliessen() != kOk) ::_exit(3);
        ::_exit(4);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.xlsx"});
  EXPECT_EQ(XlsxGelesen(o.Pfad() / "a.xlsx", "--kurz"), VieleZeilen::Gelesen("Viel"));
}

TEST(Xlsx, BefehlSchreibtAtomar) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  const auto datei = ziel.Pfad() / "Artikel.XLSX";
  const auto csv = ziel.Pfad() / "als-csv.xlsx";
  const befehlstest::Lauf l = Aufrufen({"export", "artikel", "-o", datei.string()}, daten.Pfad());
  // Dieselbe Ausfuhr mit --format csv unter einem Namen auf .xlsx: CSV.
  const befehlstest::Lauf c = Aufrufen({"export", "artikel", "--format", "csv", "-o", csv.string()}, daten.Pfad());
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.aus + l.err, "");
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(ziel.Lesen("als-csv.xlsx").substr(0, 3), befehlstest::kBom);
  EXPECT_EQ(ziel.Namen(), (std::vector<std::string>{"Artikel.XLSX", "als-csv.xlsx"}));
  const std::string gelesen = XlsxGelesen(datei);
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
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  ziel.Schreiben("x.xlsx", "alt");
  const std::string pfad = (ziel.Pfad() / "x.xlsx").string();
  OrdnerDateisystem echt(ziel.Pfad().string());
  FehlerDateisystem gestoert(echt);
  gestoert.Regel({Dateiaufruf::kSchreiben, kSchreibfehler, ""});
  const befehlstest::Lauf l =
      Aufrufen({"export", "artikel", "-o", pfad}, daten.Pfad(), 1764616200, befehlstest::ZielUeber(ziel.Pfad(), gestoert));
  EXPECT_EQ(l.status, 101);
  EXPECT_EQ(l.err, "bestand: " + pfad + " lässt sich nicht schreiben: Schreiben nicht möglich (Datenträger voll) (Fehler 101).\n");
  EXPECT_EQ(ziel.Lesen("x.xlsx"), "alt");
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"x.xlsx"});
}
