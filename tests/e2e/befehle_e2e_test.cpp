// Die Befehle als Prozess des gebauten Programms: ohne Terminal, mit
// Status und Ausgaben, und neben einem Programm, das im selben Ordner an
// der Kasse läuft.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "app/befehle_hilfe.h"
#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"
#include "support/xlsx_leser.h"
#include "bench/erzeuger.h"

namespace {

// Runs the built program as a separate process and checks exit status, both output streams and the
// files it leaves behind. Starten gives each run the same small environment, so language and time
// zone do not depend on the machine. The tests keep the data folder apart from the folders for
// results, which lets them compare the data before and after. One test has the program open in a
// terminal at the same time, and another repeats its two backups until both fall into the same
// second.
const std::vector<std::string> kUmgebung = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TZ=UTC"};

// Takes the arguments by value because the program's path is put in front of them. The folder
// decides which stock is read: the commands name no data folder and find Kunden.dat where they are
// started.
Aufruf Starten(std::vector<std::string> argumente, const std::filesystem::path& ordner) {
  argumente.insert(argumente.begin(), BESTAND_PROGRAMM);
  return Ausfuehren(argumente, ordner, kUmgebung);
}

}  // namespace

TEST(Befehle, OhneTerminalMitStatusUndAusgabe) {
  TempOrdner daten, ziel;
  befehlstest::LadenSchreiben(daten);
  // Taken before the first command and compared at the end, so one check shows that none of the
  // calls altered the data, failed ones included.
  const auto vorher = befehlstest::Abbild(daten.Pfad());

  const Aufruf version = Starten({"--version"}, daten.Pfad());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.ausgabe, "bestand 1.0\n");

  const Aufruf falsch = Starten({"export"}, daten.Pfad());
  // A wrong call ends with 64, an unreadable file further down with 2, so scripts can tell the two
  // apart. Standard output stays empty; the message goes to the error stream.
  EXPECT_EQ(falsch.status, 64);
  EXPECT_EQ(falsch.ausgabe, "");
  // rfind with position 0 can only match at the very start, so this asks whether the text begins
  // that way. The rest of the usage text is left open.
  EXPECT_EQ(falsch.fehler.rfind("bestand: export braucht kunden, artikel, abrechnung, konten oder liegezeit.\nAufruf:\n", 0), 0u)
      << falsch.fehler;

  const Aufruf aufStdout = Starten({"export", "artikel"}, daten.Pfad());
  EXPECT_EQ(aufStdout.status, 0) << aufStdout.fehler;
  EXPECT_EQ(aufStdout.ausgabe.rfind(befehlstest::kBom + "Kundennummer;Nr;Bezeichnung;", 0), 0u);
  const std::string datei = (ziel.Pfad() / "artikel.csv").string();
  const Aufruf nachDatei = Starten({"export", "artikel", "-o", datei}, daten.Pfad());
  EXPECT_EQ(nachDatei.status, 0) << nachDatei.fehler;
  EXPECT_EQ(nachDatei.ausgabe, "");
  // With -o the file must hold the same bytes as standard output, byte order mark included.
  EXPECT_EQ(ziel.Lesen("artikel.csv"), aufStdout.ausgabe);

  // Started in the result folder, which holds only artikel.csv, so the customer file is missing.
  const Aufruf fehlt = Starten({"export", "kunden"}, ziel.Pfad());
  EXPECT_EQ(fehlt.status, 2);
  EXPECT_EQ(fehlt.fehler, "bestand: Kunden.dat lässt sich nicht lesen: Datei nicht gefunden (Fehler 2).\n");
  EXPECT_EQ(befehlstest::Abbild(daten.Pfad()), vorher);
}

// Die Arbeitsmappe aus dem gebauten Programm, das auf mehreren Fäden packt:
// ein fremder Leser findet jede Zeile der CSV, bis zur letzten.
TEST(Befehle, ArbeitsmappeAusDemProgramm) {
  TempOrdner daten, ziel;
  Erzeugerwahl w;
  w.kunden = 200;
  w.artikel = 100;  // 20.000 Zeilen, etwa 7 MB XML: viele Blöcke
  (void)BestandErzeugenIn(daten.Pfad(), w);
  const Aufruf csv = Starten({"export", "artikel"}, daten.Pfad());
  ASSERT_EQ(csv.status, 0) << csv.fehler;
  const std::string xlsx = (ziel.Pfad() / "Artikel.xlsx").string();
  const Aufruf mappe = Starten({"export", "artikel", "-o", xlsx}, daten.Pfad());
  ASSERT_EQ(mappe.status, 0) << mappe.fehler;
  EXPECT_EQ(mappe.ausgabe + mappe.fehler, "");
  // Exactly one name: no temporary file may remain beside the finished workbook.
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"Artikel.xlsx"});
  // Die letzte Zeile der CSV: Kundennummer;Nr;Bezeichnung;… Die Mappe hat
  // dieselbe Zahl an Zeilen, und ihre letzte beginnt mit denselben Zellen.
  const std::string& t = csv.ausgabe;
  // The header counts too, so 200 customers with 100 articles each give 20001, which is also the
  // number of the last row in the sheet.
  const std::size_t zeilen = static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
  // The search starts before the final newline, otherwise it would find that one. In "K\r\nA\r\n"
  // it starts at index 4, finds the newline at 2, and the last line begins at 3.
  const std::size_t anfang = t.rfind('\n', t.size() - 2) + 1;
  const std::string letzte = t.substr(anfang, t.size() - anfang - 1);
  // Cutting at plain semicolons works only while the last Bezeichnung needs no quotes. The
  // carriage return left at the end of the line does no harm, as only the first three fields are
  // used.
  const std::size_t s1 = letzte.find(';'), s2 = letzte.find(';', s1 + 1), s3 = letzte.find(';', s2 + 1);
  const std::string z = std::to_string(zeilen);
  // The first two cells must arrive as numbers (n) and the name as text (s).
  const std::string erwartet = "Blatt Artikel\nZeilen " + z + "\nA" + z + " n " + letzte.substr(0, s1) + " General\nB" +
                              z + " n " + letzte.substr(s1 + 1, s2 - s1 - 1) + " General\nC" + z + " s " +
                              letzte.substr(s2 + 1, s3 - s2 - 1) + " General\n";
  const std::string gelesen = XlsxGelesen(xlsx, "--kurz");
  EXPECT_EQ(gelesen.rfind(erwartet, 0), 0u) << gelesen << "\nerwartet am Anfang:\n" << erwartet;
}

TEST(Befehle, NebenDemLaufendenProgramm) {
  TempOrdner daten, ziel, aus;
  befehlstest::LadenSchreiben(daten);
  Tmux t({.ordner = daten.Pfad()});
  // A fatal failure inside a helper ends only the helper. The macro also stops the test, which
  // makes no sense without the main menu.
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  // Taken once the menu is up, so anything the program does to the folder while starting is not
  // blamed on the commands.
  const auto vorher = befehlstest::Abbild(daten.Pfad());

  // Das Programm hält die Sperre des Ordners; die Befehle lesen trotzdem.
  const Aufruf abrechnung = Starten({"export", "abrechnung", "1.3.2026", "31.3.2026"}, daten.Pfad());
  EXPECT_EQ(abrechnung.status, 0) << abrechnung.fehler;
  // The rows are ordered by sale date, then by customer: on 07.03. customer 7 comes before 12. A
  // field containing a semicolon or quotes is quoted, with inner quotes doubled.
  EXPECT_EQ(abrechnung.ausgabe, befehlstest::kBom +
                                    "Verkaufsdatum;Kundennummer;Nr;Bezeichnung;ePreis;vPreis\r\n"
                                    "02.03.2026;7;4;\"Tisch \"\"alt\"\"\";-0,13;0,38\r\n"
                                    "07.03.2026;7;1;Stehlampe;12,50;30,00\r\n"
                                    "07.03.2026;12;1;\"Uhr;golden\";10,00;8,00\r\n");

  const Aufruf sichern = Starten({"sichern", ziel.Pfad().string()}, daten.Pfad());
  ASSERT_EQ(sichern.status, 0) << sichern.fehler;
  ASSERT_EQ(ziel.Namen().size(), 1u);
  const std::filesystem::path archiv = ziel.Pfad() / ziel.Namen()[0];
  EXPECT_EQ(sichern.ausgabe, archiv.string() + "\n");
  EXPECT_TRUE(std::regex_match(ziel.Namen()[0], std::regex("bestand-[0-9]{8}-[0-9]{6}\\.tar\\.gz")));
  // Unpacked with the system's tar, so the archive has to be readable by more than the program
  // itself.
  ASSERT_EQ(Ausfuehren({"tar", "-xzf", archiv.string(), "-C", aus.Pfad().string()}).status, 0);
  // Comparing whole maps also rules out extra files in the archive, and 12.DAT must keep its
  // capital letters.
  EXPECT_EQ(befehlstest::Abbild(aus.Pfad()),
            (std::map<std::string, std::string>{{"Kunden.dat", daten.Lesen("Kunden.dat")},
                                                {"7.dat", daten.Lesen("7.dat")},
                                                {"12.DAT", daten.Lesen("12.DAT")}}));

  EXPECT_EQ(befehlstest::Abbild(daten.Pfad()), vorher);
  // Das Programm an der Kasse hat nichts bemerkt.
  EXPECT_TRUE(UeberschriftIst(t, kHauptmenue)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MitEscBeenden(t));
}

// Zwei Sicherungen derselben Sekunde (ein zweiter geplanter Auftrag, ein
// Bediener, der zweimal startet): zwei Archive, die zweite unter -2, jede
// ganz; keine ersetzt die andere. Fallen die beiden Läufe in zwei
// Sekunden, beweisen sie nichts und werden wiederholt.
TEST(Befehle, ZweiSicherungenInEinerSekunde) {
  TempOrdner daten;
  befehlstest::LadenSchreiben(daten);
  for (int versuch = 0; versuch < 10; ++versuch) {
    // A new folder for each attempt, otherwise archives from an earlier one would upset the count
    // of two.
    TempOrdner ziel;
    const Aufruf erste = Starten({"sichern", ziel.Pfad().string()}, daten.Pfad());
    const Aufruf zweite = Starten({"sichern", ziel.Pfad().string()}, daten.Pfad());
    ASSERT_EQ(erste.status, 0) << erste.fehler;
    ASSERT_EQ(zweite.status, 0) << zweite.fehler;
    const std::vector<std::string> namen = ziel.Namen();
    ASSERT_EQ(namen.size(), 2u) << erste.ausgabe << zweite.ausgabe;
    std::smatch m;
    // Drops the folder and the separator after it, leaving the file name and its newline.
    const std::string eins = erste.ausgabe.substr(ziel.Pfad().string().size() + 1);
    ASSERT_TRUE(std::regex_match(eins, m, std::regex("(bestand-[0-9]{8}-[0-9]{6})\\.tar\\.gz\n"))) << eins;
    if (zweite.ausgabe == erste.ausgabe) FAIL() << "beide nennen " << erste.ausgabe;
    const std::string stamm = m[1];
    // Without the first run's time stamp in its name, the second archive belongs to another second
    // and the attempt proves nothing.
    if (zweite.ausgabe.find(stamm) == std::string::npos) continue;  // die nächste Sekunde
    EXPECT_EQ(zweite.ausgabe, (ziel.Pfad() / (stamm + "-2.tar.gz")).string() + "\n");
    // The name with -2 comes first because '-' sorts before '.'.
    EXPECT_EQ(namen, (std::vector<std::string>{stamm + "-2.tar.gz", stamm + ".tar.gz"}));
    for (const std::string& n : namen) {
      SCOPED_TRACE(n);
      TempOrdner aus;
      ASSERT_EQ(Ausfuehren({"tar", "-xzf", (ziel.Pfad() / n).string(), "-C", aus.Pfad().string()}).status, 0);
      EXPECT_EQ(befehlstest::Abbild(aus.Pfad()),
                (std::map<std::string, std::string>{{"Kunden.dat", daten.Lesen("Kunden.dat")},
                                                    {"7.dat", daten.Lesen("7.dat")},
                                                    {"12.DAT", daten.Lesen("12.DAT")}}));
    }
    // One attempt within a single second is enough; the failure below is reached only after ten
    // attempts without one.
    return;
  }
  FAIL() << "keine zwei Läufe in einer Sekunde";
}
