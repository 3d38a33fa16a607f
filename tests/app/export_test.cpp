// Die CSV-Ausfuhren auf dem kleinen Laden: Byte für Byte, ohne dass im
// Datenordner etwas entsteht oder sich ändert; -o schreibt atomar; jeder
// Fehler mit seinem Code und ohne Rest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "support/saetze.h"
#include "support/umgebung.h"
#include "support/kindprozess.h"

using befehlstest::Abbild;
using befehlstest::Aufrufen;
using befehlstest::kBom;
using befehlstest::LadenSchreiben;

namespace {

// The customers come as 7, 12, 3, not sorted by number. Empty fields keep their separators: Groß
// has no street, town or telephone and so ends in three semicolons.
const std::string kKunden = kBom +
                            "Kundennummer;Name;Vorname;Straße;PLZ und Ort;Telefon\r\n"
                            "7;Müller;Jürgen;Hauptstr. 5;12345 Quendelmarkt;0815/4711\r\n"
                            "12;\"Weiß; \"\"die Ältere\"\"\";Anna Lena;;Süderheide;\r\n"
                            "3;Groß;Hans;;;\r\n";

// Customer 3 has no article file and adds no row. The numbers keep their gaps (1, 2, 4 and 1, 3).
// The Vase has a sale price but no sale date, which is why it appears in no settlement below.
const std::string kArtikel = kBom +
                             "Kundennummer;Nr;Bezeichnung;wo;eDatum;ePreis;vDatum;vPreis;zDatum\r\n"
                             "7;1;Stehlampe;A1;05.03.2026;12,50;07.03.2026;30,00;09.03.2026\r\n"
                             "7;2;Vase;;01.03.2026;0,13;;1234,50;\r\n"
                             "7;4;\"Tisch \"\"alt\"\"\";\"B;2\";28.02.2026;-0,13;02.03.2026;0,38;\r\n"
                             "12;1;\"Uhr;golden\";;01.02.2026;10,00;07.03.2026;8,00;\r\n"
                             "12;3;Bild;C;03.02.2026;5,00;01.04.2026;7,00;\r\n";

// Ordered by sale date, not by article: number 4 of customer 7, sold on the 2nd, stands before
// number 1, sold on the 7th. On the same day customer 7 precedes customer 12. The Bild, sold on 1
// April, is outside the range.
const std::string kMaerz = kBom +
                           "Verkaufsdatum;Kundennummer;Nr;Bezeichnung;ePreis;vPreis\r\n"
                           "02.03.2026;7;4;\"Tisch \"\"alt\"\"\";-0,13;0,38\r\n"
                           "07.03.2026;7;1;Stehlampe;12,50;30,00\r\n"
                           "07.03.2026;12;1;\"Uhr;golden\";10,00;8,00\r\n";

// The header alone, to which the range test appends the rows of each case; it is also the full
// output when nothing was sold.
const std::string kKopfAbrechnung = kBom + "Verkaufsdatum;Kundennummer;Nr;Bezeichnung;ePreis;vPreis\r\n";

}  // namespace

TEST(Export, ByteFuerByteOhneAenderungImDatenordner) {
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    // A reference is enough, since the expected texts are constants at file level and outlive the
    // table.
    const std::string& soll;
  } faelle[] = {
      {"kunden", {"export", "kunden"}, kKunden},
      {"artikel", {"export", "artikel"}, kArtikel},
      {"abrechnung März", {"export", "abrechnung", "1.3.2026", "31.3.2026"}, kMaerz},
  };
  TempOrdner daten;
  // The shop has to be written before the folder loses its write permission.
  LadenSchreiben(daten);
  // Schreibgeschützt: ein Befehl, der dort etwas anlegen wollte, scheiterte.
  ::chmod(daten.Pfad().c_str(), 0555);
  // Root ignores the folder's mode, so this snapshot is what shows a change there. It is taken
  // once and compared after each export, which ties a change to its case.
  const auto vorher = Abbild(daten.Pfad());
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const befehlstest::Lauf l = Aufrufen(f.argumente, daten.Pfad());
    EXPECT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(l.err, "");
    EXPECT_EQ(l.aus, f.soll);
    EXPECT_EQ(Abbild(daten.Pfad()), vorher);
  }
  EXPECT_FALSE(daten.Existiert("3.dat")) << "die fehlende Artikeldatei wird nicht angelegt";
}

TEST(Export, AbrechnungZeitraeume) {
  struct Fall {
    const char* name;
    // Both ends belong to the range: 7.3. to 7.3. returns the two sales of that day, while 1.3. to
    // 6.3. returns only the one of the 2nd.
    const char *von, *bis;
    std::string zeilen;
  } faelle[] = {
      {"ein Tag", "7.3.2026", "7.3.2026",
       "07.03.2026;7;1;Stehlampe;12,50;30,00\r\n07.03.2026;12;1;\"Uhr;golden\";10,00;8,00\r\n"},
      {"Bis ausgeschlossen danach", "1.3.2026", "6.3.2026", "02.03.2026;7;4;\"Tisch \"\"alt\"\"\";-0,13;0,38\r\n"},
      {"über das Quartal", "1.1.2026", "30.4.2026",
       "02.03.2026;7;4;\"Tisch \"\"alt\"\"\";-0,13;0,38\r\n07.03.2026;7;1;Stehlampe;12,50;30,00\r\n"
       "07.03.2026;12;1;\"Uhr;golden\";10,00;8,00\r\n01.04.2026;12;3;Bild;5,00;7,00\r\n"},
      {"nichts verkauft", "1.1.2025", "31.12.2025", ""},
  };
  TempOrdner daten;
  LadenSchreiben(daten);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const befehlstest::Lauf l = Aufrufen({"export", "abrechnung", f.von, f.bis}, daten.Pfad());
    EXPECT_EQ(l.status, 0) << l.err;
    // An empty range is no error: status 0 and the header without rows.
    EXPECT_EQ(l.aus, kKopfAbrechnung + f.zeilen);
  }
}

TEST(Export, NachDateiAtomarMitDenRechtenDerAltenDatei) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  const auto vorher = Abbild(daten.Pfad());
  // The target lies in a folder of its own, so that its listing shows anything the export leaves
  // beside the file.
  const std::string pfad = (ziel.Pfad() / "kunden.csv").string();
  befehlstest::Lauf l = Aufrufen({"export", "kunden", "-o", pfad}, daten.Pfad());
  EXPECT_EQ(l.status, 0) << l.err;
  // With -o the data go to the file and nothing to standard output.
  EXPECT_EQ(l.aus, "");
  EXPECT_EQ(ziel.Lesen("kunden.csv"), kKunden);
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"kunden.csv"});

  // Eine vorhandene Datei wird ersetzt und behält ihre Rechte.
  ::chmod(pfad.c_str(), 0640);
  // Another table is written to the same name, so the content proves the replacement.
  l = Aufrufen({"export", "artikel", "-o", pfad}, daten.Pfad());
  EXPECT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(ziel.Lesen("kunden.csv"), kArtikel);
  struct stat st {};
  ASSERT_EQ(::stat(pfad.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type. 0640 was set by hand above; a new
  // file renamed over the old one has to take that mode over.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"kunden.csv"});

  // Ein bloßer Name landet im Datenordner, wenn der Bediener es so will.
  l = Aufrufen({"export", "kunden", "-o", (daten.Pfad() / "kunden.csv").string()}, daten.Pfad());
  EXPECT_EQ(l.status, 0) << l.err;
  // The expected state is the old snapshot plus exactly one entry, so a changed shop file or a
  // leftover temporary file would both show.
  auto nachher = vorher;
  nachher["kunden.csv"] = kKunden;
  EXPECT_EQ(Abbild(daten.Pfad()), nachher);
}

TEST(Export, FehlerImDatenordnerMitCodeUndOhneRest) {
  struct Fall {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and can act only on the folder they
    // are given.
    void (*vorbereiten)(const TempOrdner&);
    std::vector<std::string> argumente;
    int code;
    // The whole line on stderr without its line end, which the comparison adds. An additional
    // message would therefore fail the case.
    std::string zeile;
  } faelle[] = {
      {"Kunden.dat fehlt", [](const TempOrdner&) {}, {"export", "kunden"}, 2,
       "bestand: Kunden.dat lässt sich nicht lesen: Datei nicht gefunden (Fehler 2)."},
      {"Kunden.dat unvollständig",
       [](const TempOrdner& o) { o.Schreiben("Kunden.dat", KundenBytes({KundeMit(1)}) + "x"); },
       {"export", "kunden"}, 100,
       "bestand: Kunden.dat lässt sich nicht lesen: Datei beschädigt (unvollständiger Satz) (Fehler 100)."},
      {"KUNDEN.DAT unvollständig, unter seinem Namen",
       [](const TempOrdner& o) { o.Schreiben("KUNDEN.DAT", "x"); }, {"export", "kunden"}, 100,
       "bestand: KUNDEN.DAT lässt sich nicht lesen: Datei beschädigt (unvollständiger Satz) (Fehler 100)."},
      {"Kunden.dat ist ein Ordner",
       [](const TempOrdner& o) { std::filesystem::create_directory(o.Pfad() / "Kunden.dat"); },
       {"export", "kunden"}, 5, "bestand: Kunden.dat lässt sich nicht lesen: Zugriff verweigert (Fehler 5)."},
      {"Artikeldatei unvollständig",
       [](const TempOrdner& o) {
         // Customer 1 gets no article file here, and that is passed over; the error names 2.dat of
         // customer 2.
         o.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), KundeMit(2)}));
         // One whole record followed by two stray bytes: the readable record must not reach the
         // output either.
         o.Schreiben("2.dat", ArtikelBytes({ArtikelMit(1)}) + "xy");
       },
       {"export", "artikel"}, 100,
       "bestand: 2.dat lässt sich nicht lesen: Datei beschädigt (unvollständiger Satz) (Fehler 100)."},
      {"Artikeldatei verlässt den Ordner",
       [](const TempOrdner& o) {
         Kunde k = KundeMit(4);
         // The name comes from the customer record, not from the command line. It leads out of the
         // data folder and is refused with code 3, and the message shows it as stored.
         k.SetzeArtikeldatei(CP437("../4.dat"));
         o.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), k}));
       },
       {"export", "abrechnung", "1.1.2026", "1.2.2026"}, 3,
       "bestand: ../4.dat lässt sich nicht lesen: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
      {"Artikeldatei heißt Kunden.dat",
       [](const TempOrdner& o) {
         Kunde k = KundeMit(4);
         // Differs from Kunden.dat only in upper and lower case and is refused all the same, so
         // the customer file is not read as articles.
         k.SetzeArtikeldatei(CP437("KUNDEN.dat"));
         o.Schreiben("Kunden.dat", KundenBytes({k}));
       },
       {"export", "artikel"}, 3,
       "bestand: KUNDEN.dat lässt sich nicht lesen: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
      {"Steuercode im Namen als Glyphe",
       [](const TempOrdner& o) {
         Kunde k = KundeMit(4);
         // Sent raw, this sequence would clear a terminal. The message shows code 0x1b as its
         // CP437 glyph, the arrow, so it stays plain text.
         k.SetzeArtikeldatei(CP437("a/\x1b[2J"));
         o.Schreiben("Kunden.dat", KundenBytes({k}));
       },
       {"export", "artikel"}, 3,
       "bestand: a/←[2J lässt sich nicht lesen: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // New folders for each case, because the preparations write the same names with different
    // contents.
    TempOrdner daten, ziel;
    f.vorbereiten(daten);
    // Taken after the preparation, so only what the export itself does can differ.
    const auto vorher = Abbild(daten.Pfad());
    // The same failure has to look the same both ways: equal code and message, nothing on stdout,
    // and no file in the target folder.
    for (bool mitDatei : {false, true}) {
      SCOPED_TRACE(mitDatei ? "mit -o" : "auf stdout");
      std::vector<std::string> argumente = f.argumente;
      if (mitDatei) argumente.insert(argumente.end(), {"-o", (ziel.Pfad() / "x.csv").string()});
      const befehlstest::Lauf l = Aufrufen(argumente, daten.Pfad());
      EXPECT_EQ(l.status, f.code);
      EXPECT_EQ(l.err, f.zeile + "\n");
      EXPECT_EQ(l.aus, "");
      EXPECT_EQ(Abbild(daten.Pfad()), vorher);
      EXPECT_TRUE(ziel.Namen().empty());
    }
  }
}

TEST(Export, FehlerDerAusgabeMitCodeUndOhneRest) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  // Serves twice: as a file that must survive, and as a path component that is not a folder.
  ziel.Schreiben("alt.csv", "alt");
  std::filesystem::create_directory(ziel.Pfad() / "ordner");
  // The link's target is relative and is resolved from the folder that holds the link, so it
  // points to "ordner" beside it.
  std::filesystem::create_directory_symlink("ordner", ziel.Pfad() / "zum-ordner");
  const auto datenVorher = Abbild(daten.Pfad());
  // Taken after the setup, so it includes alt.csv, the folder and the link.
  const auto zielVorher = Abbild(ziel.Pfad());
  const std::string z = ziel.Pfad().string();
  // Declared after the setup because the paths and messages are built from the two folders, whose
  // names are known only at run time.
  struct Fall {
    const char* name;
    std::string pfad;
    // Code 3 means that the way to the target does not exist, code 5 that the target itself is
    // refused: a folder, a device or a file of the shop.
    int code;
    std::string zeile;
  } faelle[] = {
      {"Ordner fehlt", z + "/fehlt/x.csv", 3,
       "bestand: " + z + "/fehlt/x.csv lässt sich nicht schreiben: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
      {"Ordner ist eine Datei", z + "/alt.csv/x.csv", 3,
       "bestand: " + z + "/alt.csv/x.csv lässt sich nicht schreiben: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
      {"Ziel ist ein Ordner", z + "/ordner", 5,
       "bestand: " + z + "/ordner ist ein Ordner; nach -o gehört der Name einer Datei (Fehler 5)."},
      {"Ziel ist ein Verweis auf einen Ordner", z + "/zum-ordner", 5,
       "bestand: " + z + "/zum-ordner ist ein Ordner; nach -o gehört der Name einer Datei (Fehler 5)."},
      {"Ziel endet auf /", z + "/", 5, "bestand: " + z + "/ ist ein Ordner; nach -o gehört der Name einer Datei (Fehler 5)."},
      {"Ziel ist ..", z + "/..", 5, "bestand: " + z + "/.. ist ein Ordner; nach -o gehört der Name einer Datei (Fehler 5)."},
      {"Ziel ist ein Gerät", "/dev/null", 5, "bestand: /dev/null lässt sich nicht schreiben: Zugriff verweigert (Fehler 5)."},
      {"Kunden.dat des Datenordners", (daten.Pfad() / "Kunden.dat").string(), 5,
       "bestand: " + (daten.Pfad() / "Kunden.dat").string() +
           " ist eine Datei des Datenordners und wird nicht überschrieben (Fehler 5)."},
      {"eine Artikeldatei, anders geschrieben", (daten.Pfad() / "12.dat").string(), 5,
       "bestand: " + (daten.Pfad() / "12.dat").string() +
           " ist eine Datei des Datenordners und wird nicht überschrieben (Fehler 5)."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const befehlstest::Lauf l = Aufrufen({"export", "kunden", "-o", f.pfad}, daten.Pfad());
    EXPECT_EQ(l.status, f.code);
    EXPECT_EQ(l.err, f.zeile + "\n");
    EXPECT_EQ(Abbild(daten.Pfad()), datenVorher);
    EXPECT_EQ(Abbild(ziel.Pfad()), zielVorher);
  }
}

// Jeder Schritt des Schreibens nach -o scheitert einmal, nachdem die Daten
// gelesen sind: bis zum rename bleibt die alte Datei, danach steht die
// neue (nur vielleicht nicht dauerhaft); nie bleibt eine Temporärdatei.
TEST(Export, EinScheiternderSchrittDesSchreibensNachDatei) {
  struct Fall {
    const char* name;
    // The step that is made to fail; the rows follow the order of writing, from the status query
    // to the fsync of the folder.
    Dateiaufruf aufruf;
    Fehlercode code;
    const char* text;
    // True only for the fsync of the folder, which comes after the rename: the new content is in
    // place, yet the command still reports an error.
    bool ersetzt;
  } faelle[] = {
      {"Status", Dateiaufruf::kStatus, kZugriffVerweigert, "Zugriff verweigert", false},
      {"Temporärdatei anlegen", Dateiaufruf::kTempAnlegen, kZuVieleDateien, "zu viele offene Dateien", false},
      {"Schreiben", Dateiaufruf::kSchreiben, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)", false},
      {"fsync", Dateiaufruf::kSichern, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)", false},
      {"Schließen", Dateiaufruf::kSchliessen, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)", false},
      {"rename", Dateiaufruf::kUmbenennen, kZugriffVerweigert, "Zugriff verweigert", false},
      {"fsync des Ordners", Dateiaufruf::kOrdnerSichern, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)",
       true},
  };
  TempOrdner daten;
  LadenSchreiben(daten);
  const auto datenVorher = Abbild(daten.Pfad());
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner ziel;
    // The old content differs from any export, so the check below can tell which version survived.
    ziel.Schreiben("x.csv", "alt");
    const std::string pfad = (ziel.Pfad() / "x.csv").string();
    OrdnerDateisystem echt(ziel.Pfad().string());
    // Wraps the real file system of the target folder and fails only the step named in the rule;
    // the other steps really happen on disk.
    FehlerDateisystem gestoert(echt);
    gestoert.Regel({f.aufruf, f.code, ""});
    // Only the target goes through the disturbed file system. The shop is read as usual, so the
    // failure falls in the writing.
    const befehlstest::Lauf l = Aufrufen({"export", "kunden", "-o", pfad}, daten.Pfad(), 1764616200,
                                         befehlstest::ZielUeber(ziel.Pfad(), gestoert));
    EXPECT_EQ(l.status, f.code);
    EXPECT_EQ(l.err, "bestand: " + pfad + " lässt sich nicht schreiben: " + f.text + " (Fehler " +
                         std::to_string(f.code) + ").\n");
    EXPECT_EQ(l.aus, "");
    // Shows that the step was reached and not tried again; otherwise the case could pass through
    // some other error.
    EXPECT_EQ(gestoert.Aufrufe(f.aufruf), 1);
    EXPECT_EQ(ziel.Lesen("x.csv"), f.ersetzt ? kKunden : "alt");
    // Holds before and after the rename alike: the temporary file is either removed or has become
    // x.csv.
    EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"x.csv"});
    EXPECT_EQ(Abbild(daten.Pfad()), datenVorher);
  }
}

// Im Kindprozess: voller Datenträger (kleine RLIMIT_FSIZE, SIGXFSZ
// übergangen), zu viele offene Dateien, ein Ordner ohne Schreibrecht.
namespace {

// Runs a command on the real descriptors 1 and 2, so that limits and redirections set in the child
// take effect. The callers pass the result to _exit, which makes it the exit code that the test
// expects.
int ImKind(const std::vector<std::string>& argumente, const std::filesystem::path& daten) {
  Befehlsumgebung u;
  u.datenordner = daten.string();
  u.aus = STDOUT_FILENO;
  u.err = STDERR_FILENO;
  return BefehlAusfuehren(BefehlLesen(argumente), u);
}

// Belegt alle Dateinummern bis auf frei.
void DateinummernErschoepfen(int frei) {
  // The low limit keeps the loop below short. The hard limit falls too, so an unprivileged process
  // cannot raise it again; hence this belongs in a child.
  struct rlimit r {64, 64};
  ::setrlimit(RLIMIT_NOFILE, &r);
  std::vector<int> fds;
  // Ends at the first open that fails, when no number below the limit is left.
  for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) fds.push_back(fd);
  // Gives back the numbers opened last. With frei = 1 exactly one file can be open at a time
  // beyond those already held.
  for (int i = 0; i < frei && !fds.empty(); ++i) {
    ::close(fds.back());
    fds.pop_back();
  }
}

}  // namespace

// Each EXPECT_EXIT block runs in a child process, so size limits, used-up descriptors and dropped
// rights end with it. The folders are shared, however: what a child leaves on disk is seen by the
// checks after it.
TEST(Export, VollerDatentraegerZuVieleDateienKeinSchreibrecht) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  // The last child gives up its rights and must still be able to read the shop; otherwise it would
  // fail on Kunden.dat and not on the target.
  befehlstest::FuerAlleLesbar(daten.Pfad());
  const std::string voll = (ziel.Pfad() / "x.csv").string();
  const auto vorher = Abbild(daten.Pfad());

  // Die Grenze liegt unter der Ausfuhr (fast 400 Byte), doch über der
  // Fehlerzeile, die der Test aus einer Datei liest.
  EXPECT_EXIT(
      {
        DateigroesseBegrenzen(300);
        ::_exit(ImKind({"export", "artikel", "-o", voll}, daten.Pfad()));
      },
      ::testing::ExitedWithCode(101),
      "bestand: .*/x\\.csv lässt sich nicht schreiben: Schreiben nicht möglich \\(Datenträger voll\\) \\(Fehler 101\\)\\.");
  EXPECT_TRUE(ziel.Namen().empty()) << "keine halbe Datei, keine Temporärdatei";

  // A separate folder for the redirected output, since the target folder has to stay empty for the
  // checks that follow.
  TempOrdner ablage;
  // A regular file, because the size limit does not apply to a pipe or a terminal.
  const std::string umgeleitet = (ablage.Pfad() / "aus").string();
  EXPECT_EXIT(
      {
        ::dup2(::open(umgeleitet.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        DateigroesseBegrenzen(300);
        ::_exit(ImKind({"export", "artikel"}, daten.Pfad()));
      },
      ::testing::ExitedWithCode(101),
      "bestand: Standardausgabe lässt sich nicht schreiben: Schreiben nicht möglich \\(Datenträger voll\\) \\(Fehler 101\\)\\.")
      << "auch auf stdout, wenn sie in eine Datei geht";

  // Eine Nummer frei: der Datenordner öffnet sich, Kunden.dat nicht mehr.
  // Ein erster Lauf vorweg: die Prüfungen eines Sanitizer-Baus brauchen
  // selbst Dateinummern, wenn sie einen Typ zum ersten Mal sehen.
  EXPECT_EXIT(
      {
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ImKind({"export", "kunden"}, daten.Pfad());
        DateinummernErschoepfen(1);
        ::_exit(ImKind({"export", "kunden", "-o", voll}, daten.Pfad()));
      },
      ::testing::ExitedWithCode(4), "bestand: Kunden\\.dat lässt sich nicht lesen: zu viele offene Dateien \\(Fehler 4\\)\\.");
  // The run ended at reading Kunden.dat, so the target was not even begun.
  EXPECT_TRUE(ziel.Namen().empty());

  ::chmod(ziel.Pfad().c_str(), 0555);
  // The target folder is closed only now, since the runs before had to fail on their own causes.
  // The rights are dropped because root could write despite mode 0555.
  EXPECT_EXIT(
      {
        befehlstest::RechteAbgeben();
        ::_exit(ImKind({"export", "kunden", "-o", voll}, daten.Pfad()));
      },
      ::testing::ExitedWithCode(5), "bestand: .*/x\\.csv lässt sich nicht schreiben: Zugriff verweigert \\(Fehler 5\\)\\.");
  EXPECT_TRUE(ziel.Namen().empty());
  // One comparison covers all the runs above: none of them changed the shop.
  EXPECT_EQ(Abbild(daten.Pfad()), vorher);
}
