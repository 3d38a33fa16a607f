// Die Befehlszeile: was gelesen wird, was als falsch gilt (Status 64 mit
// dem Aufruftext auf stderr), Hilfe und Version.
#include "app/befehle.h"
#include "plattform/cp437.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/befehle_hilfe.h"
#include "app/sichern.h"
#include "support/saetze.h"
#include "support/umgebung.h"

using befehlstest::Aufrufen;

// Tests the command line in two stages: BefehlLesen turns the arguments into a Befehl, and
// BefehlAusfuehren runs it with a data folder, two output descriptors and a fixed time, giving an
// exit status. The earlier tests compare parsed fields or, through Aufrufen, the status together
// with the text on stdout and stderr. The later ones hand in descriptors that refuse writing, to
// tell which commands report a lost output and which keep their status. The cases stand in tables
// of Fall; those of a table often share folders, so checks after the loop see what all of them
// left behind.
TEST(Befehlszeile, GueltigeAufrufe) {
  // ausgabe is the file name after -o and is expected to be empty where inDatei is false, so a
  // name that slipped in from another argument would be noticed.
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    Befehlsart art;
    bool inDatei;
    std::string ausgabe;
  } faelle[] = {
      {"ohne Argumente das Programm", {}, Befehlsart::Programm, false, ""},
      {"-h", {"-h"}, Befehlsart::Hilfe, false, ""},
      {"--help", {"--help"}, Befehlsart::Hilfe, false, ""},
      {"--help mit mehr", {"--help", "x"}, Befehlsart::Hilfe, false, ""},
      {"-h vor einem Befehl", {"-h", "export", "kunden"}, Befehlsart::Hilfe, false, ""},
      {"--version", {"--version"}, Befehlsart::Version, false, ""},
      {"kunden", {"export", "kunden"}, Befehlsart::ExportKunden, false, ""},
      {"artikel nach -o", {"export", "artikel", "-o", "a.csv"}, Befehlsart::ExportArtikel, true, "a.csv"},
      {"-o vorn", {"export", "-o", "/tmp/k.csv", "kunden"}, Befehlsart::ExportKunden, true, "/tmp/k.csv"},
      {"abrechnung", {"export", "abrechnung", "1.3.2026", "31.3.2026"}, Befehlsart::ExportAbrechnung, false, ""},
      {"abrechnung -o zwischen den Daten", {"export", "abrechnung", "1.3.2026", "-o", "m.csv", "31.3.2026"},
       Befehlsart::ExportAbrechnung, true, "m.csv"},
      {"konten ohne Stichtag", {"export", "konten"}, Befehlsart::ExportKonten, false, ""},
      {"liegezeit mit allem", {"export", "--ab", "30", "liegezeit", "-o", "l.csv", "29.2.2028"},
       Befehlsart::ExportLiegezeit, true, "l.csv"},
      {"sichern", {"sichern", "/media/stick"}, Befehlsart::Sichern, false, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Befehl b = BefehlLesen(f.argumente);
    // The parser's own message is printed if the kind differs, since it tells why a valid call was
    // refused.
    EXPECT_EQ(b.art, f.art) << b.fehler;
    EXPECT_EQ(b.inDatei, f.inDatei);
    EXPECT_EQ(b.ausgabe, f.ausgabe);
  }
  // Commas separate the parts of a date as well as dots do, and leading zeros are allowed:
  // „5,3,2026“ and „05.03.2026“ both become 5 March 2026. VON and BIS on the same day form a valid
  // period of one day; BIS before VON is refused in the table of wrong calls.
  const Befehl a = BefehlLesen({"export", "abrechnung", "5,3,2026", "05.03.2026"});
  EXPECT_EQ(a.von, D(5, 3, 2026));
  EXPECT_EQ(a.bis, D(5, 3, 2026));
  EXPECT_EQ(BefehlLesen({"sichern", "ziel"}).zielordner, "ziel");
  // A missing key date or --ab stays an empty optional. The parser puts in no default, so whoever
  // runs the command can still tell „not given“ from a given value.
  const Befehl k = BefehlLesen({"export", "konten"});
  EXPECT_FALSE(k.stichtag.has_value());
  EXPECT_FALSE(k.ab.has_value());
  // The digits are read as a decimal number, so „007“ is 7. The key date may stand before --ab, as
  // here, or after it, as in the case „liegezeit mit allem“.
  const Befehl l = BefehlLesen({"export", "liegezeit", "1,12,2026", "--ab", "007"});
  EXPECT_EQ(l.stichtag, D(1, 12, 2026));
  EXPECT_EQ(l.ab, 7);
  // XLSX wie bei den anderen Ausfuhren.
  EXPECT_TRUE(BefehlLesen({"export", "liegezeit", "-o", "l.XLSX"}).xlsx);
  // The name „k“ has no ending, so the format comes from --format alone, which may stand between
  // the key date and -o.
  EXPECT_TRUE(BefehlLesen({"export", "konten", "31.12.2026", "--format", "xlsx", "-o", "k"}).xlsx);
}

// Each case goes through the parser alone and then through a full run, which pins both the kind
// Falsch and what the caller sees of it. The usage text belongs on stderr and stdout stays empty,
// so a call redirected into a file puts no usage text there.
TEST(Befehlszeile, FalscheAufrufeGebenDenAufruftextUndStatus64) {
  // meldung is just the middle of what stderr must hold; the prefix, the line end and the usage
  // text are added when comparing.
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    const char* meldung;
  } faelle[] = {
      {"unbekannter Befehl", {"drucken"}, "unbekannter Befehl „drucken“."},
      {"leeres Argument", {""}, "unbekannter Befehl „“."},
      {"--version mit mehr", {"--version", "x"}, "--version steht allein; überzählig: „x“."},
      {"export allein", {"export"}, "export braucht kunden, artikel, abrechnung, konten oder liegezeit."},
      {"unbekannte Ausfuhr", {"export", "lieferanten"}, "unbekannte Ausfuhr „lieferanten“."},
      {"zu viele", {"export", "kunden", "mehr"}, "zu viele Argumente."},
      {"-o ohne Datei", {"export", "kunden", "-o"}, "nach -o fehlt der Dateiname."},
      {"-o leer", {"export", "kunden", "-o", ""}, "nach -o fehlt der Dateiname."},
      {"-o doppelt", {"export", "kunden", "-o", "a", "-o", "b"}, "-o ist doppelt angegeben."},
      {"unbekannte Option", {"export", "kunden", "--ausgabe=x"}, "unbekannte Option „--ausgabe=x“."},
      {"abrechnung ohne Bis", {"export", "abrechnung", "1.3.2026"}, "export abrechnung braucht VON und BIS."},
      {"Tag 32", {"export", "abrechnung", "32.3.2026", "1.4.2026"}, "„32.3.2026“ ist kein gültiges Datum (T.M.JJJJ)."},
      {"Monat 13", {"export", "abrechnung", "1.3.2026", "1.13.2026"}, "„1.13.2026“ ist kein gültiges Datum (T.M.JJJJ)."},
      {"Jahr fehlt", {"export", "abrechnung", "1.3.", "1.4.2026"}, "„1.3.“ ist kein gültiges Datum (T.M.JJJJ)."},
      {"Buchstaben", {"export", "abrechnung", "1.März.2026", "1.4.2026"}, "„1.März.2026“ ist kein gültiges Datum (T.M.JJJJ)."},
      {"drei Punkte", {"export", "abrechnung", "1.3.2026.", "1.4.2026"}, "„1.3.2026.“ ist kein gültiges Datum (T.M.JJJJ)."},
      {"Bis vor Von", {"export", "abrechnung", "6.7.2026", "5.7.2026"}, "Der angegebene Zeitraum ist ungültig."},
      {"konten mit zwei Tagen", {"export", "konten", "1.3.2026", "2.3.2026"}, "zu viele Argumente."},
      {"Stichtag ohne Jahr", {"export", "konten", "1.3."}, "„1.3.“ ist kein gültiges Datum (T.M.JJJJ)."},
      {"Stichtag 30.2.", {"export", "liegezeit", "30.2.2026"}, "„30.2.2026“ ist kein Tag des Kalenders."},
      {"Stichtag 29.2. ohne Schaltjahr", {"export", "konten", "29.2.2100"}, "„29.2.2100“ ist kein Tag des Kalenders."},
      {"--ab negativ", {"export", "liegezeit", "--ab", "-3"}, "„-3“ ist keine Zahl von Tagen (nur Ziffern)."},
      {"--ab mit Buchstaben", {"export", "liegezeit", "--ab", "30T"}, "„30T“ ist keine Zahl von Tagen (nur Ziffern)."},
      {"--ab leer", {"export", "liegezeit", "--ab", ""}, "„“ ist keine Zahl von Tagen (nur Ziffern)."},
      {"--ab ohne Zahl", {"export", "liegezeit", "--ab"}, "nach --ab fehlt die Zahl der Tage."},
      {"--ab doppelt", {"export", "liegezeit", "--ab", "1", "--ab", "2"}, "--ab ist doppelt angegeben."},
      {"--ab bei konten", {"export", "konten", "--ab", "30"}, "--ab gibt es nur bei export liegezeit."},
      {"--ab bei artikel", {"export", "artikel", "--ab", "30"}, "--ab gibt es nur bei export liegezeit."},
      {"konten als XLSX ohne -o", {"export", "konten", "--format", "xlsx"}, "XLSX braucht -o DATEI."},
      {"Format unbekannt", {"export", "kunden", "--format", "ods", "-o", "k.ods"}, "unbekanntes Format „ods“ (csv oder xlsx)."},
      {"Format groß", {"export", "kunden", "--format", "XLSX", "-o", "k.xlsx"}, "unbekanntes Format „XLSX“ (csv oder xlsx)."},
      {"Format ohne Wert", {"export", "kunden", "--format"}, "nach --format fehlt csv oder xlsx."},
      {"Format doppelt", {"export", "kunden", "--format", "csv", "--format", "csv"}, "--format ist doppelt angegeben."},
      {"xlsx ohne -o", {"export", "artikel", "--format", "xlsx"}, "XLSX braucht -o DATEI."},
      {"sichern ohne Ziel", {"sichern"}, "sichern braucht genau einen ZIELORDNER."},
      {"sichern mit zwei", {"sichern", "a", "b"}, "sichern braucht genau einen ZIELORDNER."},
  };
  // One empty folder serves all cases. None of them may write there, so a single check after the
  // loop is enough; a folder filled beforehand would make that check fail.
  TempOrdner daten;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(BefehlLesen(f.argumente).art, Befehlsart::Falsch);
    const befehlstest::Lauf l = Aufrufen(f.argumente, daten.Pfad());
    EXPECT_EQ(l.status, 64);
    EXPECT_EQ(l.aus, "");
    // The whole text is compared, not a part of it. For „drucken“ it is the line „bestand:
    // unbekannter Befehl „drucken“.“, directly followed by Aufruftext().
    EXPECT_EQ(l.err, std::string("bestand: ") + f.meldung + "\n" + Aufruftext());
  }
  EXPECT_TRUE(daten.Namen().empty());
}

// Where --format is given, it decides; otherwise the ending of the name after -o does, compared
// without regard to case; with neither it is CSV. So „k.xlsx“ with --format csv stays CSV, and
// „k.csv“ with --format xlsx becomes XLSX. The ending must be the last one („k.xlsx.csv“ is CSV)
// and needs a name before it („.xlsx“ alone is CSV).
TEST(Befehlszeile, FormatNachNameUndOption) {
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    bool xlsx;
  } faelle[] = {
      {"ohne -o", {"export", "kunden"}, false},
      {"Name .csv", {"export", "kunden", "-o", "k.csv"}, false},
      {"Name .xlsx", {"export", "kunden", "-o", "k.xlsx"}, true},
      {"Name .XlSx", {"export", "artikel", "-o", "ordner/K.XlSx"}, true},
      {"nur die Endung", {"export", "kunden", "-o", ".xlsx"}, false},
      {"xlsx mitten im Namen", {"export", "kunden", "-o", "k.xlsx.csv"}, false},
      {"--format csv vor dem Namen", {"export", "kunden", "--format", "csv", "-o", "k.xlsx"}, false},
      {"--format xlsx vor dem Namen", {"export", "abrechnung", "1.3.2026", "-o", "k.csv", "31.3.2026", "--format", "xlsx"}, true},
      {"--format csv ohne -o", {"export", "kunden", "--format", "csv"}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Befehl b = BefehlLesen(f.argumente);
    // A refused call has no meaningful format, and a false there could match the expectation by
    // accident, so the test stops here and shows the parser's message.
    ASSERT_NE(b.art, Befehlsart::Falsch) << b.fehler;
    EXPECT_EQ(b.xlsx, f.xlsx);
  }
}

// Help wins over what follows it, even over arguments that would be wrong on their own: „-h
// sichern a b“ gives status 0, though „sichern a b“ is refused with 64.
TEST(Befehlszeile, HilfeUndVersionAufStdout) {
  TempOrdner daten;
  for (const std::vector<std::string>& hilfe :
       {std::vector<std::string>{"-h"}, {"--help"}, {"--help", "x"}, {"-h", "sichern", "a", "b"}}) {
    SCOPED_TRACE(hilfe.back());
    const befehlstest::Lauf l = Aufrufen(hilfe, daten.Pfad());
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.aus, Aufruftext());
    EXPECT_EQ(l.err, "");
  }
  const std::string text = Aufruftext();
  for (const char* teil : {"export kunden [-o DATEI]", "export artikel [-o DATEI]",
                           "export abrechnung VON BIS [-o DATEI]", "export konten [STICHTAG] [-o DATEI]",
                           "export liegezeit [STICHTAG] [--ab TAGE] [-o DATEI]", "bericht VON BIS [-o DATEI]",
                           "sichern ZIELORDNER", "--version"})
    EXPECT_NE(text.find(teil), std::string::npos) << teil;
  // Jede Zeile passt in ein Terminal von 80 Spalten (Zeichen in UTF-8).
  for (std::size_t anfang = 0, ende; anfang < text.size(); anfang = ende + 1) {
    ende = text.find('\n', anfang);
    // The last line may lack its line end. Without this step ende + 1 would wrap from npos to 0
    // and the loop would start over for ever; with it anfang becomes text.size() + 1 and the loop
    // ends.
    if (ende == std::string::npos) ende = text.size();
    // The limit is strict: 79 characters pass, 80 fail. Counting bytes would charge an umlaut
    // twice and fail lines that fit.
    EXPECT_LT(Utf8Laenge(std::string_view(text).substr(anfang, ende - anfang)), 80u) << text.substr(anfang, ende - anfang);
  }
  const befehlstest::Lauf v = Aufrufen({"--version"}, daten.Pfad());
  EXPECT_EQ(v.status, 0);
  // The version is joined to its neighbours by the compiler, as adjacent string literals, so the
  // macro must expand to a quoted literal and not to a bare number.
  EXPECT_EQ(v.aus, "bestand " BESTAND_VERSION_TEST "\n");
  EXPECT_TRUE(daten.Namen().empty());
}

// Eine Ausgabe, die nichts annimmt (geschlossen: 5): Hilfe und Version
// gehen ungeprüft hinaus (der Status bleibt 0), eine Fehlerzeile ebenso
// (der Status bleibt ihr Code); die CSV-Ausfuhr auf stdout und der Pfad
// der Sicherung melden ihr Scheitern.
TEST(Befehlszeile, AusgabeOhneAbnehmer) {
  // ziel must start empty, because the count at the end takes its only entry for the archive.
  TempOrdner daten, ziel;
  befehlstest::LadenSchreiben(daten);
  const int zu = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // write: EBADF
  ASSERT_GE(zu, 0);
  // Just the status is expected, because both outputs go to the dead descriptor and nothing can be
  // read back.
  struct Fall {
    std::vector<std::string> argumente;
    int status;
  } faelle[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"sichern", ziel.Pfad().string()}, 5},
      {{"export", "kunden", "-o", (ziel.Pfad() / "fehlt" / "x.csv").string()}, 3},
      {{"falsch"}, kFalscherAufruf},
      {{"export", "kunden"}, 5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.argumente[0]);
    Befehlsumgebung u;
    u.datenordner = daten.Pfad().string();
    u.aus = u.err = zu;
    u.jetzt = 1764616200;
    // The status keeps the first cause: the export into the missing folder „fehlt“ ends with 3 and
    // the unknown command with kFalscherAufruf, although neither can write its message. 5 comes
    // where the lost text was itself the result, the CSV rows or the path of the archive.
    EXPECT_EQ(BefehlAusfuehren(BefehlLesen(f.argumente), u), f.status);
  }
  ::close(zu);
  // sichern ended with 5 and its archive is there all the same. The single entry also shows that
  // the export into „fehlt“ created nothing in ziel.
  EXPECT_EQ(ziel.Namen().size(), 1u) << "die Sicherung ist geschrieben";
}

namespace {

// Ein Befehl, dessen Standardausgabe aus ist (ein offener Deskriptor oder
// -1 für einen geschlossenen); stderr in eine Speicherdatei.
befehlstest::Lauf MitAusgabe(const std::vector<std::string>& argumente, const std::filesystem::path& daten,
                             int aus) {
  // A file in memory can be read back after the command has ended; a pipe could fill up and block
  // the command while nobody reads.
  const int err = ::memfd_create("err", MFD_CLOEXEC);
  Befehlsumgebung u;
  u.datenordner = daten.string();
  u.aus = aus;
  u.err = err;
  // The same number goes into SicherungsName where the next test builds the expected archive name;
  // change both together.
  u.jetzt = 1764616200;
  // l.aus stays empty: what went to aus is left with the caller, who opened that descriptor, reads
  // it if needed and closes it.
  befehlstest::Lauf l;
  l.status = BefehlAusfuehren(BefehlLesen(argumente), u);
  l.err = befehlstest::FdLesen(err);
  ::close(err);
  return l;
}

}  // namespace

// Meldungen, die sagen, was ist: eine geschlossene Ausgabe ist kein voller
// Datenträger, ein Ordner nach -o keine Datei des Datenordners, --help mit
// mehr die Hilfe, ein leerer Name einer Artikeldatei nennt den Kunden, und
// eine Sicherung, deren Pfad nicht hinausgeht, meldet das (das Archiv
// bleibt).
TEST(Befehlszeile, MeldungenSagenWasIst) {
  TempOrdner daten, ziel, leer;
  befehlstest::LadenSchreiben(daten);
  // Customer 5 gets an empty name for the article file and stands behind customer 7. The folder
  // holds Kunden.dat and no article file at all, yet the expected message is about the empty name
  // of customer 5, not about a file that cannot be found.
  Kunde ohne = KundeMit(5, "Ohne", "Datei");
  ohne.SetzeArtikeldatei(Cp437Text());
  leer.Schreiben("Kunden.dat", KundenBytes({KundeMit(7), ohne}));
  // /dev/full can be opened, but writing to it fails with ENOSPC, which gives a full device
  // without filling a disk.
  const int voll = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(voll, 0);
  // Several cases share this descriptor and their output adds up in it, so its content is checked
  // once, after the loop.
  const int speicher = ::memfd_create("aus", MFD_CLOEXEC);
  const std::string archiv = (ziel.Pfad() / SicherungsName(1764616200)).string();
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    // A reference, so that the cases use the one prepared folder; the folders must outlive the
    // table.
    const TempOrdner& ordner;
    int aus;
    int status;
    std::string zeile;  // auf stderr, ohne Zeilenende; leer: nichts
  } faelle[] = {
      {"stdout geschlossen", {"export", "kunden"}, daten, -1, 5,
       "bestand: Standardausgabe lässt sich nicht schreiben: sie ist geschlossen oder nimmt nichts an (Fehler 5)."},
      {"stdout voll", {"export", "kunden"}, daten, voll, 101,
       "bestand: Standardausgabe lässt sich nicht schreiben: Schreiben nicht möglich (Datenträger voll) (Fehler 101)."},
      {"-o .", {"export", "kunden", "-o", "."}, daten, speicher, 5,
       "bestand: . ist ein Ordner; nach -o gehört der Name einer Datei (Fehler 5)."},
      {"--help x", {"--help", "x"}, daten, speicher, 0, ""},
      {"Artikeldatei ohne Namen (export)", {"export", "artikel"}, leer, speicher, 3,
       "bestand: Kunde 5 nennt keine Artikeldatei (der Name ist leer) (Fehler 3)."},
      {"Artikeldatei ohne Namen (sichern)", {"sichern", ziel.Pfad().string()}, leer, speicher, 3,
       "bestand: Kunde 5 nennt keine Artikeldatei (der Name ist leer) (Fehler 3)."},
      {"Pfad der Sicherung auf vollem Gerät", {"sichern", ziel.Pfad().string()}, daten, voll, 101,
       "bestand: Sicherung " + archiv +
           " geschrieben, doch die Standardausgabe lässt sich nicht schreiben: Schreiben nicht möglich "
           "(Datenträger voll) (Fehler 101)."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const befehlstest::Lauf l = MitAusgabe(f.argumente, f.ordner.Pfad(), f.aus);
    EXPECT_EQ(l.status, f.status);
    // All of stderr is compared, so a second line, such as an added usage text, fails the case.
    EXPECT_EQ(l.err, f.zeile.empty() ? "" : f.zeile + "\n");
  }
  // Four cases had this descriptor as stdout. Three of them fail and may not have put out anything
  // before that, so exactly one usage text remains.
  EXPECT_EQ(befehlstest::FdLesen(speicher), Aufruftext()) << "nur die Hilfe ging auf stdout";
  // Two cases back up into ziel. The one reading leer fails and must leave nothing, not even a
  // partial file; the one reading daten leaves its archive although the path could not be put out.
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{SicherungsName(1764616200)}) << "das Archiv bleibt";
  ::close(voll);
  ::close(speicher);
}
