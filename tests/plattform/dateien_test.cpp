// Die Dateischicht: Fehlercodes, bloße Namen, Schreibweise der Namen,
// atomares Speichern (auch wenn ein einzelner Schritt scheitert),
// Wiederholungen, Rechte, Sperre und Aufräumen der Temporärdateien.
#include "plattform/dateien.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "support/tempordner.h"
#include "support/dateisysteme.h"
#include "support/kindprozess.h"

namespace {

// The members build on one another: dateien works through dateisystem, which passes on to echt,
// which works in ordner. Their order must stay, because members are constructed from top to bottom
// and destroyed in reverse, so the folder outlives everything that uses it.
class DateienTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running on a folder that did not open.
  void SetUp() override { ASSERT_EQ(dateien.Oeffnen(), kOk); }

  mode_t Rechte(const std::string& name) const {
    // Zeroed first, so that a failing stat yields 0 instead of a random value. The mask 07777
    // drops the file type and leaves the permission bits.
    struct stat st {};
    EXPECT_EQ(::stat(ordner.Name(name).c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  TempOrdner ordner;
  OrdnerDateisystem echt{ordner.Pfad().string()};
  // Reicht alles durch, bis ein Test eine Regel setzt; wartet nie.
  FehlerDateisystem dateisystem{echt};
  Dateien dateien{dateisystem};
};

TEST(DateienCodes, ErrnoZuFehlercode) {
  struct Fall {
    int err;
    int oeffnen;
    int schreiben;
  };
  // The same errno gives different codes depending on the operation: ENOENT is 2 when opening but
  // 101 when writing. In this table writing knows just two results, 5 if access is refused or the
  // target is a folder or read-only, and 101 for the rest.
  const Fall faelle[] = {
      {ENOENT, 2, 101},  {ENOTDIR, 3, 101}, {ENAMETOOLONG, 3, 101}, {ELOOP, 3, 101},
      {EMFILE, 4, 101},  {ENFILE, 4, 101},  {EACCES, 5, 5},         {EPERM, 5, 5},
      {EISDIR, 5, 5},    {EROFS, 5, 5},     {EBUSY, 5, 101},        {ENOSPC, 101, 101},
      {EDQUOT, 101, 101}, {EFBIG, 101, 101}, {EIO, 5, 101},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.err);
    EXPECT_EQ(FehlercodeOeffnen(f.err), f.oeffnen);
    EXPECT_EQ(FehlercodeSchreiben(f.err), f.schreiben);
  }
}

TEST(DateienNamen, BloserNameUndArtikeldatei) {
  struct Fall {
    const char* name;
    std::string wert;
    bool bloss;
    bool artikeldatei;
  };
  // Some names are bare and still no article file: the customer file, rechen.dat, lpt1 and names
  // of temporary files. Case does not matter for the first two, as KUNDEN.DAT and Rechen.Dat show.
  // The printer name is reserved only as a whole, so LPT1.dat passes. The NUL case needs the
  // explicit length 3, or the string would end after the "a".
  const Fall faelle[] = {
      {"17.dat", "17.dat", true, true},
      {"leer", "", false, false},
      {"Punkt", ".", false, false},
      {"zwei Punkte", "..", false, false},
      {"nach oben", "../x.dat", false, false},
      {"absolut", "/tmp/x.dat", false, false},
      {"Rückstrich", "a\\b", false, false},
      {"NUL", std::string("a\0b", 3), false, false},
      {"Kunden.dat", "Kunden.dat", true, false},
      {"KUNDEN.DAT", "KUNDEN.DAT", true, false},
      {"rechen.dat", "Rechen.Dat", true, false},
      {"lpt1", "lpt1", true, false},
      {"LPT1.dat ist erlaubt", "LPT1.dat", true, true},
      {"Temporärdatei", ".bestand-tmp-1-2", true, false},
      {"Punkt vorn", ".17.dat", true, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(BloserName(f.wert), f.bloss);
    EXPECT_EQ(ArtikeldateiNameZulaessig(f.wert), f.artikeldatei);
  }
}

TEST_F(DateienTest, UnzulaessigeNamenBeruehrenNichts) {
  TempOrdner aussen;
  // An absolute path into a second folder that really exists: if the name were let through, the
  // write would succeed and leave a trace there.
  const std::string fremd = aussen.Name("x.dat");
  std::string inhalt;
  for (const std::string& name : {std::string("../x.dat"), fremd, std::string("a/b")}) {
    SCOPED_TRACE(name);
    // Every operation must turn the name down itself with the same code; Existiert has no code to
    // return and says false.
    EXPECT_EQ(dateien.Schreiben(name, "abc"), kPfadNichtGefunden);
    EXPECT_EQ(dateien.LeerAnlegen(name), kPfadNichtGefunden);
    EXPECT_EQ(dateien.Anhaengen(name, "abc"), kPfadNichtGefunden);
    EXPECT_EQ(dateien.Lesen(name, inhalt), kPfadNichtGefunden);
    EXPECT_EQ(dateien.Loeschen(name), kPfadNichtGefunden);
    EXPECT_FALSE(dateien.Existiert(name));
  }
  EXPECT_TRUE(ordner.Namen().empty());
  EXPECT_TRUE(aussen.Namen().empty());
  // "../x.dat" would end up beside the test folder, which neither of the two listings above would
  // show.
  EXPECT_FALSE(std::filesystem::exists(ordner.Pfad().parent_path() / "x.dat"));
}

TEST_F(DateienTest, LesenSchreibenAnhaengenLoeschen) {
  // Filled beforehand to show that a failed Lesen empties the target and does not leave old
  // content standing.
  std::string inhalt = "alt";
  EXPECT_EQ(dateien.Lesen("fehlt.dat", inhalt), kNichtGefunden);
  EXPECT_EQ(inhalt, "");

  // A NUL in the middle and a byte above 127 show that content passes through as raw bytes; the
  // length 4 keeps the constructor from stopping at the NUL.
  const std::string bytes("a\0b\xff", 4);
  EXPECT_EQ(dateien.Schreiben("a.dat", bytes), kOk);
  EXPECT_EQ(ordner.Lesen("a.dat"), bytes);
  EXPECT_EQ(dateien.Lesen("a.dat", inhalt), kOk);
  EXPECT_EQ(inhalt, bytes);
  // Writing nothing empties the file but does not remove it.
  EXPECT_EQ(dateien.Schreiben("a.dat", ""), kOk);
  EXPECT_EQ(ordner.Lesen("a.dat"), "");

  // The first call creates the missing file, the second continues at its end; line ends stay as
  // given.
  EXPECT_EQ(dateien.Anhaengen("rechen.dat", "eins\r\n"), kOk);
  EXPECT_EQ(dateien.Anhaengen("rechen.dat", "zwei\r\n"), kOk);
  EXPECT_EQ(ordner.Lesen("rechen.dat"), "eins\r\nzwei\r\n");

  EXPECT_EQ(dateien.Loeschen("rechen.dat"), kOk);
  EXPECT_FALSE(ordner.Existiert("rechen.dat"));
  EXPECT_EQ(dateien.Loeschen("rechen.dat"), kNichtGefunden);
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"a.dat"});
}

TEST_F(DateienTest, LeerAnlegenLaesstVorhandeneDateiStehen) {
  EXPECT_EQ(dateien.LeerAnlegen("n.dat"), kOk);
  EXPECT_TRUE(ordner.Existiert("n.dat"));
  EXPECT_EQ(ordner.Lesen("n.dat"), "");
  ordner.Schreiben("v.dat", "Inhalt");
  EXPECT_EQ(dateien.LeerAnlegen("v.dat"), kOk);
  EXPECT_EQ(ordner.Lesen("v.dat"), "Inhalt");
}

TEST_F(DateienTest, VerwaisterVerweisLegtNichtsAusserhalbAn) {
  // Ein Verweis im Datenordner, dessen Ziel fehlt: Anlegen darf ihm nicht
  // folgen und keine Datei außerhalb des Ordners erzeugen.
  TempOrdner draussen;
  const std::filesystem::path ziel = draussen.Pfad() / "fremd.dat";
  // The link exists as a directory entry while its target does not, so a plain existence check of
  // the target would take the name for free.
  std::filesystem::create_symlink(ziel, ordner.Pfad() / "7.dat");
  EXPECT_EQ(dateien.LeerAnlegen("7.dat"), kPfadNichtGefunden);
  EXPECT_FALSE(std::filesystem::exists(ziel));
}

TEST_F(DateienTest, EinOrdnerIstKeineDatei) {
  std::filesystem::create_directory(ordner.Pfad() / "Kunden.dat");
  // Existiert asks for a file, so a folder of that name counts as absent, yet the operations below
  // refuse it with a code of their own and do not report it as not found.
  EXPECT_FALSE(dateien.Existiert("Kunden.dat"));
  std::string inhalt;
  EXPECT_EQ(dateien.Lesen("Kunden.dat", inhalt), kZugriffVerweigert);
  EXPECT_EQ(dateien.LeerAnlegen("Kunden.dat"), kZugriffVerweigert);
  EXPECT_EQ(dateien.Schreiben("Kunden.dat", "x"), kZugriffVerweigert);
  EXPECT_EQ(dateien.Anhaengen("Kunden.dat", "x"), kZugriffVerweigert);
  EXPECT_EQ(dateien.Loeschen("Kunden.dat"), kZugriffVerweigert);
  EXPECT_TRUE(std::filesystem::is_directory(ordner.Pfad() / "Kunden.dat"));
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"Kunden.dat"});  // keine Temporärdatei
}

TEST_F(DateienTest, SchreibweiseDerNamen) {
  ordner.Schreiben("KUNDEN.DAT", "gross");
  // Aufloesen tries the exact name, then a spelling that differs only in case, provided there is
  // just one such file; otherwise it returns the name as asked for.
  EXPECT_EQ(dateien.Aufloesen("Kunden.dat"), "KUNDEN.DAT");
  EXPECT_TRUE(dateien.Existiert("Kunden.dat"));
  std::string inhalt;
  EXPECT_EQ(dateien.Lesen("Kunden.dat", inhalt), kOk);
  EXPECT_EQ(inhalt, "gross");
  // Saving must go to the resolved name, or a second customer file would appear beside KUNDEN.DAT.
  EXPECT_EQ(dateien.Schreiben("Kunden.dat", "neu"), kOk);
  EXPECT_EQ(dateien.Anhaengen("kunden.dat", "+"), kOk);
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"KUNDEN.DAT"});
  EXPECT_EQ(ordner.Lesen("KUNDEN.DAT"), "neu+");

  // Der genaue Name geht vor.
  ordner.Schreiben("Kunden.dat", "genau");
  EXPECT_EQ(dateien.Aufloesen("Kunden.dat"), "Kunden.dat");
  EXPECT_EQ(dateien.Lesen("Kunden.dat", inhalt), kOk);
  EXPECT_EQ(inhalt, "genau");

  // Mehrdeutig: eine neue Datei unter dem genauen Namen.
  ordner.Schreiben("17.DAT", "a");
  ordner.Schreiben("17.Dat", "b");
  // Two candidates, 17.DAT and 17.Dat, and no exact match: picking one would be arbitrary, so the
  // name counts as new and both files stay untouched.
  EXPECT_EQ(dateien.Aufloesen("17.dat"), "17.dat");
  EXPECT_FALSE(dateien.Existiert("17.dat"));
  EXPECT_EQ(dateien.Schreiben("17.dat", "c"), kOk);
  EXPECT_EQ(ordner.Lesen("17.dat"), "c");
  EXPECT_EQ(ordner.Lesen("17.DAT"), "a");

  ordner.Schreiben("9.DAT", "weg");
  EXPECT_EQ(dateien.Loeschen("9.dat"), kOk);
  EXPECT_FALSE(ordner.Existiert("9.DAT"));
  // Nur ASCII-Buchstaben: "ü" und "Ü" (CP437) sind verschiedene Namen.
  ordner.Schreiben("\x81.dat", "x");
  // The two bytes differ only by case in CP437. Folding is limited to ASCII letters, so the name
  // comes back unchanged and does not lead to the existing file.
  EXPECT_EQ(dateien.Aufloesen("\x9a.dat"), "\x9a.dat");
}

TEST_F(DateienTest, SchreibenBehaeltRechteDerAltenDatei) {
  ordner.Schreiben("r.dat", "alt");
  ASSERT_EQ(::chmod(ordner.Name("r.dat").c_str(), 0640), 0);
  EXPECT_EQ(dateien.Schreiben("r.dat", "neu"), kOk);
  // Saving replaces the file by a newly created one, so the old permissions survive only if they
  // are carried over.
  EXPECT_EQ(Rechte("r.dat"), 0640u);

  // umask can be read only by setting it, so it is set to 0 and put back at once; it applies to
  // the whole process, and no file may be created in between.
  const mode_t maske = ::umask(0);
  ::umask(maske);
  EXPECT_EQ(dateien.Schreiben("neu.dat", "x"), kOk);
  // With a mask of 022 this gives 0644, with 077 it gives 0600.
  EXPECT_EQ(Rechte("neu.dat"), 0644u & ~maske);
  EXPECT_EQ(dateien.LeerAnlegen("leer.dat"), kOk);
  EXPECT_EQ(Rechte("leer.dat"), 0644u & ~maske);
}

TEST_F(DateienTest, SchreibgeschuetzteDateiBleibt) {
  // Das Dateisystem verweigert das Schreiben wie bei Rechten 0444, auch
  // wenn der Test als root läuft.
  dateisystem.Regel({Dateiaufruf::kOeffnenPruefen, kZugriffVerweigert, "17.dat", 1, 0});
  ordner.Schreiben("17.dat", "alt");
  EXPECT_EQ(dateien.Schreiben("17.dat", "neu"), kZugriffVerweigert);
  EXPECT_EQ(ordner.Lesen("17.dat"), "alt");
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"17.dat"});
  // Permission is probed on the old file before anything is created. A rename alone would not
  // notice the protection, since it needs rights on the folder and not on the file.
  EXPECT_EQ(dateisystem.Aufrufe(Dateiaufruf::kTempAnlegen), 0) << "keine Temporärdatei angefangen";
}

// Scheitert ein Schritt des Speicherns, bleibt die alte Datei und die
// Temporärdatei geht; erst nach dem rename steht der neue Inhalt.
TEST_F(DateienTest, EinScheiternderSchrittDesSpeicherns) {
  struct Fall {
    const char* name;
    Dateiaufruf aufruf;
    Fehlercode code;
    const char* danach;
  };
  // The cases follow the order of a save. Up to and including the rename the old content stays; if
  // only the fsync of the folder fails, the new content is already in place and the caller still
  // gets the error, because the rename may not survive a power loss.
  const Fall faelle[] = {
      {"Temporärdatei anlegen", Dateiaufruf::kTempAnlegen, kZuVieleDateien, "alt"},
      {"Schreiben", Dateiaufruf::kSchreiben, kSchreibfehler, "alt"},
      {"fsync der Datei", Dateiaufruf::kSichern, kSchreibfehler, "alt"},
      {"Schließen", Dateiaufruf::kSchliessen, kSchreibfehler, "alt"},
      {"rename", Dateiaufruf::kUmbenennen, kZugriffVerweigert, "alt"},
      {"fsync des Ordners", Dateiaufruf::kOrdnerSichern, kSchreibfehler, "neu"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Folder, file system and Dateien are built anew for each case, so that neither a rule nor a
    // file carries over to the next.
    TempOrdner o;
    o.Schreiben("a.dat", "alt");
    OrdnerDateisystem echtFall(o.Pfad().string());
    FehlerDateisystem fs(echtFall);
    fs.Regel({f.aufruf, f.code, "", 1, 0});
    Dateien d(fs);
    EXPECT_EQ(d.Schreiben("a.dat", "neu"), f.code);
    EXPECT_EQ(o.Lesen("a.dat"), f.danach);
    // In every case exactly one name is left, so the temporary file is removed after an error too.
    EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.dat"});
  }
}

// Was ein Speichern nur nebenbei tut, hält es nicht auf: ein Status, der
// scheitert, schon; das Schließen der Schreibprobe der alten Datei nicht.
TEST_F(DateienTest, StatusUndSchreibprobeDesSpeicherns) {
  ordner.Schreiben("17.dat", "alt");
  dateisystem.Regel({Dateiaufruf::kStatus, kZugriffVerweigert, "17.dat", 1, 0});
  EXPECT_EQ(dateien.Schreiben("17.dat", "neu"), kZugriffVerweigert);
  // Four pauses lie between five attempts; the last value of the rule, 0, makes each of them fail.
  EXPECT_EQ(dateisystem.pausen, 4) << "mit Wiederholungen";
  EXPECT_EQ(dateisystem.Aufrufe(Dateiaufruf::kTempAnlegen), 0);
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"17.dat"});
  EXPECT_EQ(ordner.Lesen("17.dat"), "alt");

  TempOrdner o;
  o.Schreiben("17.dat", "alt");
  OrdnerDateisystem echtFall(o.Pfad().string());
  FehlerDateisystem fs(echtFall);
  // The rule names 17.dat, so it hits only the handle of the write probe. The temporary file has
  // another name and closes normally; a failure there would make the save fail.
  fs.Regel({Dateiaufruf::kSchliessen, kSchreibfehler, "17.dat", 1, 0});
  Dateien d(fs);
  EXPECT_EQ(d.Schreiben("17.dat", "neu"), kOk);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kSchliessen, "17.dat"), 1) << "die Probe wurde geschlossen";
  EXPECT_EQ(o.Lesen("17.dat"), "neu");
}

// Ein nur lesend geöffnetes Handle, dessen Schließen scheitert: gelesen
// (oder angelegt) ist trotzdem, was es war.
TEST_F(DateienTest, ScheiterndesSchliessenNachDemLesenZaehltNicht) {
  ordner.Schreiben("a.dat", "Inhalt");
  // Nothing was written through these handles, so an error on closing cannot mean lost data,
  // unlike on the temporary file of a save.
  dateisystem.Regel({Dateiaufruf::kSchliessen, kSchreibfehler, "a.dat", 1, 0});
  dateisystem.Regel({Dateiaufruf::kSchliessen, kSchreibfehler, "neu.dat", 1, 0});
  std::string inhalt;
  EXPECT_EQ(dateien.Lesen("a.dat", inhalt), kOk);
  EXPECT_EQ(inhalt, "Inhalt");
  Dateiangaben angaben;
  EXPECT_EQ(dateien.NurLesen("a.dat", inhalt, angaben), kOk);
  EXPECT_EQ(inhalt, "Inhalt");
  char ziel[16] = {};
  std::size_t gelesen = 0;
  EXPECT_EQ(dateien.Laden("a.dat", ziel, sizeof ziel, gelesen), kOk);
  // The length must come from gelesen: Laden fills a plain buffer, and a file may contain NUL
  // bytes.
  EXPECT_EQ(std::string(ziel, gelesen), "Inhalt");
  EXPECT_EQ(dateien.LeerAnlegen("neu.dat"), kOk);
  EXPECT_TRUE(ordner.Existiert("neu.dat"));
  // One close each for Lesen, NurLesen and Laden: the error is passed over, but no handle stays
  // open.
  EXPECT_EQ(dateisystem.Aufrufe(Dateiaufruf::kSchliessen, "a.dat"), 3);
  EXPECT_EQ(dateisystem.Aufrufe(Dateiaufruf::kSchliessen, "neu.dat"), 1);
}

// Laden liest unmittelbar ins Ziel: eine Datei, die vor dem Ziel endet, mit
// einem Aufruf für ihre Länge und einem, der ihr Ende sieht (nicht in
// Stücken); ein Dateisystem, das nur Stücke gibt, füllt das Ziel Stück für
// Stück bis zur Grenze.
TEST_F(DateienTest, LadenLiestUnmittelbarBisZurGrenze) {
  const std::string gross(850000, 'k');
  ordner.Schreiben("Kunden.dat", gross);
  // One byte more than the file, so that room is left after the first read: it delivers 850000
  // bytes, the second finds the end with 0 bytes.
  std::vector<char> ziel(gross.size() + 1);
  std::size_t gelesen = 0;
  ASSERT_EQ(dateien.Laden("Kunden.dat", ziel.data(), ziel.size(), gelesen), kOk);
  EXPECT_EQ(gelesen, gross.size());
  EXPECT_EQ(std::string(ziel.data(), gelesen), gross);
  EXPECT_EQ(dateisystem.Aufrufe(Dateiaufruf::kLesen), 2);

  // Gives at most 3 bytes per call, as a read may always deliver less than asked for. With a
  // capacity of 10 the file comes in as 3 + 3 + 3 + 1, with 4 as 3 + 1; a loader that took the
  // first short read for the end would stop after "abc".
  class Stueckweise : public DurchreichDateisystem {
   public:
    using DurchreichDateisystem::DurchreichDateisystem;
    Fehlercode Lesen(int handle, char* z, std::size_t hoechstens, std::size_t& n) override {
      return DurchreichDateisystem::Lesen(handle, z, std::min<std::size_t>(hoechstens, 3), n);
    }
  } stueckweise(echt);
  Dateien d(stueckweise);
  ordner.Schreiben("a.dat", "abcdefghij");
  struct Fall {
    std::size_t kapazitaet;
    const char* erwartet;
  };
  for (const Fall f : {Fall{16, "abcdefghij"}, Fall{10, "abcdefghij"}, Fall{4, "abcd"}, Fall{0, ""}}) {
    SCOPED_TRACE(f.kapazitaet);
    char z[16];
    // The filler makes a write past the limit visible: everything from gelesen on must still be
    // '#'. The buffer holds 16 characters, so no capacity in the list may be larger.
    std::fill(std::begin(z), std::end(z), '#');
    ASSERT_EQ(d.Laden("a.dat", z, f.kapazitaet, gelesen), kOk);
    EXPECT_EQ(std::string(z, gelesen), f.erwartet);
    EXPECT_TRUE(std::all_of(z + gelesen, std::end(z), [](char c) { return c == '#'; })) << "über die Grenze";
  }
}

// Lässt sich der Ordner nicht auflisten, bleibt es beim genauen Namen: eine
// Datei in anderer Schreibweise wird dann nicht gefunden, und ein Speichern
// legt den genauen Namen neu an.
TEST_F(DateienTest, AufloesenOhneListeDesOrdners) {
  ordner.Schreiben("KUNDEN.DAT", "gross");
  dateisystem.Regel({Dateiaufruf::kEintraege, kZuVieleDateien, "", 1, 0});
  EXPECT_EQ(dateien.Aufloesen("Kunden.dat"), "Kunden.dat");
  EXPECT_FALSE(dateien.Existiert("Kunden.dat"));
  std::string inhalt;
  EXPECT_EQ(dateien.Lesen("Kunden.dat", inhalt), kNichtGefunden);
  EXPECT_EQ(dateien.Schreiben("Kunden.dat", "neu"), kOk);
  // Upper case sorts before lower case in ASCII, hence this order.
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"KUNDEN.DAT", "Kunden.dat"}));
  EXPECT_EQ(ordner.Lesen("KUNDEN.DAT"), "gross");
  // Shows that the listing was really attempted, so the results above come from its failure.
  EXPECT_GT(dateisystem.Aufrufe(Dateiaufruf::kEintraege), 0);
}

// Die Probe, ob der Ordner neue Dateien annimmt: scheitert das Schließen
// der leeren Temporärdatei, wird sie doch entfernt, und es zählt das.
TEST_F(DateienTest, AnlegenPruefenEntferntAuchNachScheiterndemSchliessen) {
  dateisystem.Regel({Dateiaufruf::kSchliessen, kSchreibfehler, "", 1, 0});
  // The probe creates an empty temporary file, closes it and deletes it. What decides is whether
  // creating and deleting work, so the failing close does not change the result.
  EXPECT_EQ(dateien.AnlegenPruefen(), kOk);
  EXPECT_TRUE(ordner.Namen().empty());
  // Fails once only, in addition to the close rule, which still applies: the code returned is that
  // of the deletion.
  dateisystem.Regel({Dateiaufruf::kLoeschen, kZugriffVerweigert, "", 1, 1});
  EXPECT_EQ(dateien.AnlegenPruefen(), kZugriffVerweigert);
}

// Öffnen wird fünfmal versucht, mit vier Pausen; es zählt der letzte Code.
// Laden versucht den genauen Namen zuerst einmal ohne Pause.
TEST_F(DateienTest, OeffnenWirdWiederholt) {
  struct Fall {
    const char* name;
    int fehlschlaege;
    int code;
  };
  // With four failures the fifth and last attempt succeeds; 1000 is simply more than the attempts
  // there are.
  for (const Fall f :
       {Fall{"viermal gescheitert", 4, kOk}, Fall{"immer gescheitert", 1000, kZuVieleDateien}}) {
    SCOPED_TRACE(f.name);
    TempOrdner o;
    o.Schreiben("a.dat", "Inhalt");
    OrdnerDateisystem echtFall(o.Pfad().string());
    FehlerDateisystem fs(echtFall);
    fs.Regel({Dateiaufruf::kOeffnenLesen, kZuVieleDateien, "a.dat", 1, f.fehlschlaege});
    Dateien d(fs);
    std::string inhalt;
    EXPECT_EQ(d.Lesen("a.dat", inhalt), f.code);
    EXPECT_EQ(inhalt, f.code == kOk ? "Inhalt" : "");
    EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kOeffnenLesen), 5);
    EXPECT_EQ(fs.pausen, 4);
  }
  // Laden: der erste Versuch scheitert, die Datei gibt es aber; sie wird
  // nicht neu angelegt, der zweite Versuch liest sie.
  ordner.Schreiben("a.dat", "Inhalt");
  // A single failure uses up just the first, immediate attempt. The next one follows without a
  // pause, so pausen stays 0. Creating the file after any failed opening would be wrong, because
  // only a missing file may be created.
  dateisystem.Regel({Dateiaufruf::kOeffnenLesen, kZuVieleDateien, "a.dat", 1, 1});
  char ziel[16] = {};
  std::size_t gelesen = 0;
  EXPECT_EQ(dateien.Laden("a.dat", ziel, sizeof ziel, gelesen), kOk);
  EXPECT_EQ(std::string(ziel, gelesen), "Inhalt");
  EXPECT_EQ(dateisystem.Aufrufe(Dateiaufruf::kOeffnenLeerAnlegen), 0);
  EXPECT_EQ(dateisystem.pausen, 0);
}

TEST_F(DateienTest, SperreGiltFuerDenOrdnerAuchNachDemSpeichern) {
  ASSERT_TRUE(dateien.Sperren());
  EXPECT_TRUE(dateien.Sperren());  // wiederholt: bleibt gesperrt
  {
    // Both openings are in the same process, so the lock must belong to the opened folder and not
    // to the process, or the second Sperren would succeed.
    EchteDateien zweite(ordner.Pfad().string());
    ASSERT_EQ(zweite.dateien.Oeffnen(), kOk);
    EXPECT_FALSE(zweite.dateien.Sperren());
    // Each save puts a new file in place of the old one. A lock held on the file itself would be
    // lost with it; the lock on the folder survives.
    ASSERT_EQ(dateien.Schreiben("Kunden.dat", "x"), kOk);
    ASSERT_EQ(dateien.Schreiben("Kunden.dat", "y"), kOk);
    EXPECT_FALSE(zweite.dateien.Sperren());
  }
  // Erst wenn das erste Dateisystem seinen Ordner schließt, ist er frei.
  EchteDateien dritte(ordner.Pfad().string());
  // The fixture still holds its folder open, and the attempt by zweite and its end have not
  // released the lock.
  EXPECT_FALSE(dritte.dateien.Sperren());
}

TEST(DateienSperre, FreiNachDemSchliessen) {
  TempOrdner ordner;
  {
    EchteDateien erste(ordner.Pfad().string());
    // The block ends the life of erste and with it the lock; no explicit unlocking is needed.
    ASSERT_TRUE(erste.dateien.Sperren());
  }
  EchteDateien zweite(ordner.Pfad().string());
  EXPECT_TRUE(zweite.dateien.Sperren());
}

TEST_F(DateienTest, TemporaereAufraeumenNurUnterDerSperre) {
  ordner.Schreiben(".bestand-tmp-4711-0", "rest");
  ordner.Schreiben(".bestand-tmp-1-22", "rest");
  ordner.Schreiben("17.dat", "bleibt");
  ordner.Schreiben(".bestand-andere", "bleibt");
  // Carries the prefix of temporary files but is a folder, so it must survive the clean-up.
  std::filesystem::create_directory(ordner.Pfad() / ".bestand-tmp-ordner");

  // Without the lock, a temporary file could belong to a save that another process is still
  // carrying out.
  dateien.TemporaereAufraeumen();  // ohne Sperre: nichts
  EXPECT_EQ(ordner.Namen().size(), 5u);

  ASSERT_TRUE(dateien.Sperren());
  // Ein Ordner, der sich nicht auflisten lässt, und eine Temporärdatei,
  // die sich nicht entfernen lässt: der Rest geht, sie beim nächsten Mal.
  dateisystem.Regel({Dateiaufruf::kEintraege, kZuVieleDateien, "", 1, 1});
  // The failed listing ends this run without removing anything; its rule then expires, so the next
  // run gets through.
  dateien.TemporaereAufraeumen();
  EXPECT_EQ(ordner.Namen().size(), 5u);
  dateisystem.Regel({Dateiaufruf::kLoeschen, kZugriffVerweigert, ".bestand-tmp-1-22", 1, 1});
  // One of the two remains is deleted, the other resists once. The failure must not stop the run,
  // and five entries become four.
  dateien.TemporaereAufraeumen();
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{".bestand-andere", ".bestand-tmp-1-22",
                                                      ".bestand-tmp-ordner", "17.dat"}));
  // No rule applies any more, so the leftover file goes now, which leaves three entries.
  dateien.TemporaereAufraeumen();
  EXPECT_EQ(ordner.Namen(),
            (std::vector<std::string>{".bestand-andere", ".bestand-tmp-ordner", "17.dat"}));
}

// Die Prozessnummer im Namen der Temporärdatei ist die des Prozesses, der
// sie anlegt, auch im Kind nach einem fork.
TEST(DateienTemp, NameTraegtDieNummerDesProzesses) {
  TempOrdner o;
  OrdnerDateisystem fs(o.Pfad().string());
  ASSERT_EQ(fs.OrdnerOeffnen(), kOk);
  // Creates a temporary file, removes it again and checks only the start of its name: rfind with
  // position 0 can match nowhere but at the beginning. The "-" after the number matters, or
  // process 12 would also accept a name from process 123.
  const auto vonDiesem = [&fs] {
    std::string name;
    int h = -1;
    if (fs.TempAnlegen(name, h) != kOk) return false;
    (void)fs.Schliessen(h);
    (void)fs.Loeschen(name);
    return name.rfind(std::string(kTempPraefix) + std::to_string(::getpid()) + "-", 0) == 0;
  };
  // Called before the fork, so that a number remembered from the first call would be passed on to
  // the child and be noticed there.
  ASSERT_TRUE(vonDiesem());
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  // _exit ends the child without running destructors or exit handlers; otherwise it would clean up
  // the folder the parent still uses and go on with the test run.
  if (kind == 0) ::_exit(vonDiesem() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "das Kind nahm die Nummer der Eltern";
  EXPECT_TRUE(vonDiesem());
}

TEST(DateienOrdner, FehlenderOrdner) {
  TempOrdner basis;
  OrdnerDateisystem echt((basis.Pfad() / "fehlt").string());
  FehlerDateisystem fs(echt);
  Dateien d(fs);
  EXPECT_EQ(d.Oeffnen(), kNichtGefunden);
  std::string inhalt;
  EXPECT_EQ(d.Lesen("Kunden.dat", inhalt), kNichtGefunden);
  EXPECT_FALSE(d.Sperren());
  // Oeffnen, Lesen and Sperren each try to open the folder again, five times: 3 * 5 = 15. An
  // earlier failure is therefore not remembered, and a folder that appears later can still be
  // found.
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kOrdnerOeffnen), 15) << "fünf Versuche je Operation";
}

TEST_F(DateienTest, VollerDatentraegerLaesstAlteDateiStehen) {
  const std::string alt(300, 'a');
  ordner.Schreiben("a.dat", alt);
  ordner.Schreiben("rechen.dat", "kopf\r\n");
  // The statement runs in a child process, so the limit on the file size does not affect the other
  // tests. Both writes of 5000 bytes exceed 1000. The exit code brings the result back, and the
  // files on disk can be checked by the parent afterwards.
  EXPECT_EXIT(
      {
        DateigroesseBegrenzen(1000);
        const int schreiben = dateien.Schreiben("a.dat", std::string(5000, 'n'));
        const int anhaengen = dateien.Anhaengen("rechen.dat", std::string(5000, 'z'));
        ::_exit(schreiben == kSchreibfehler && anhaengen == kSchreibfehler ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ordner.Lesen("a.dat"), alt);
  // The half-written temporary file is gone as well.
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"a.dat", "rechen.dat"}));
}

}  // namespace
