// Die Sicherung: das Archiv mit dem tar des Systems und mit libarchive
// ausgepackt und Datei für Datei verglichen; Name nach der Ortszeit;
// jeder Fehler mit seinem Code und ohne zurückgelassenes Archiv.
#include "app/sichern.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/befehle_hilfe.h"
#include "plattform/senke.h"
#include "support/saetze.h"
#include "support/tmux.h"
#include "support/umgebung.h"
#include "support/kindprozess.h"

using befehlstest::Abbild;
using befehlstest::Aufrufen;
using befehlstest::LadenSchreiben;

namespace {

// Der Pfad, den sichern ausgibt, ohne Zeilenende.
std::filesystem::path ArchivAus(const befehlstest::Lauf& l) {
  // The ASSERT macros need a function that returns void, so EXPECT is used here. Callers therefore
  // assert status 0 first and ask for the path only after a successful run.
  EXPECT_FALSE(l.aus.empty());
  EXPECT_EQ(l.aus.back(), '\n');
  return l.aus.substr(0, l.aus.size() - 1);
}

// Was im Archiv stehen muss: "Kunden.dat" und die vorhandenen Artikeldateien
// der Kunden vor dem Endesatz, unter ihren Namen im Ordner.
std::map<std::string, std::string> Erwartet(const TempOrdner& daten) {
  // A map keyed by file name compares names and contents but forgets the order in the archive; the
  // order needs its own check with tar -t. 12.DAT keeps its capitals because files are archived
  // under the name they have on disk.
  std::map<std::string, std::string> soll;
  for (const char* name : {"Kunden.dat", "7.dat", "12.DAT"}) soll[name] = daten.Lesen(name);
  return soll;
}

}  // namespace

TEST(Sichern, ArchivMitTarAusgepacktGleichtDemDatenordner) {
  TempOrdner daten, ziel, aus;
  LadenSchreiben(daten);
  daten.Schreiben("rechen.dat", "Arbeitsdatei");
  daten.Schreiben("LPT1", "Ausdrucke");
  // Taken after the two extra files are written, so the later comparison also notices if the
  // backup touches them or leaves something of its own in the data folder.
  const auto vorher = Abbild(daten.Pfad());
  const befehlstest::Lauf l = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad());
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.err, "");
  const std::filesystem::path archiv = ArchivAus(l);
  // Aufrufen gets no time here, and its default is the fixed moment 1764616200. That makes the
  // archive name predictable.
  EXPECT_EQ(archiv, ziel.Pfad() / SicherungsName(1764616200));
  EXPECT_EQ(ziel.Namen(), std::vector<std::string>{archiv.filename().string()}) << "keine Temporärdatei";
  EXPECT_EQ(Abbild(daten.Pfad()), vorher);

  // Unpacking with the system's tar keeps the check independent of the program's own packing and
  // reading code.
  const Aufruf tar = Ausfuehren({"tar", "-xzf", archiv.string(), "-C", aus.Pfad().string()});
  ASSERT_EQ(tar.status, 0) << tar.fehler;
  EXPECT_EQ(tar.fehler, "") << "ein sauberes Archiv, ohne Warnung";
  // Equality works in both directions: a missing file fails, and so would rechen.dat or LPT1,
  // which lie in the data folder but belong to no customer.
  EXPECT_EQ(Abbild(aus.Pfad()), Erwartet(daten));

  // Sorting by name would give 12.DAT, 7.dat, Kunden.dat. The expected list differs from that, so
  // it proves that the customer file comes first and the article files follow in customer order.
  const Aufruf liste = Ausfuehren({"tar", "-tzf", archiv.string()});
  EXPECT_EQ(liste.ausgabe, "Kunden.dat\n7.dat\n12.DAT\n") << "in der Folge der Kunden";
}

TEST(Sichern, WiederhergestelltLaedtDerBestandGleich) {
  // Zurückspielen: in einen leeren Ordner auspacken, dort liest jede
  // Ausfuhr dasselbe wie im alten Ordner.
  TempOrdner daten, ziel, neu;
  LadenSchreiben(daten);
  const befehlstest::Lauf l = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad());
  ASSERT_EQ(l.status, 0) << l.err;
  ASSERT_EQ(Ausfuehren({"tar", "-xzf", ArchivAus(l).string(), "-C", neu.Pfad().string()}).status, 0);
  // The old folder serves as the reference, so no expected text has to be kept here. Each export
  // is run on both folders and its output compared.
  for (const std::vector<std::string>& a : {std::vector<std::string>{"export", "kunden"},
                                           {"export", "artikel"},
                                           {"export", "abrechnung", "1.1.2026", "31.12.2026"}}) {
    SCOPED_TRACE(a[1]);
    EXPECT_EQ(Aufrufen(a, neu.Pfad()).aus, Aufrufen(a, daten.Pfad()).aus);
  }
}

TEST(Sichern, BeschaedigteArtikeldateiUndGrossschreibungKommenMit) {
  TempOrdner daten, ziel, aus;
  Kunde a = KundeMit(1), b = KundeMit(2), c = KundeMit(3);
  // The name is given in lower case while the file on disk is 1.DAT. The lookup must therefore
  // ignore case, and the file must enter the archive once although two customers name it; the
  // listing at the end shows a single 1.DAT.
  c.SetzeArtikeldatei(CP437("1.dat"));  // zwei Kunden nennen dieselbe Datei
  daten.Schreiben("KUNDEN.DAT", KundenBytes({a, b, c}));
  daten.Schreiben("1.DAT", ArtikelBytes({ArtikelMit(1, "Lampe")}));
  // The six extra bytes leave an incomplete record at the end. Article files are copied byte for
  // byte, so the damage travels along instead of stopping the backup; a damaged Kunden.dat does
  // stop it, because the file names come from there.
  daten.Schreiben("2.dat", ArtikelBytes({ArtikelMit(1)}) + "kaputt");
  const befehlstest::Lauf l = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad());
  ASSERT_EQ(l.status, 0) << l.err;
  ASSERT_EQ(Ausfuehren({"tar", "-xzf", ArchivAus(l).string(), "-C", aus.Pfad().string()}).status, 0);
  // The whole folder can be compared here, because each file in it is either the customer file or
  // named by a customer.
  EXPECT_EQ(Abbild(aus.Pfad()), Abbild(daten.Pfad()));
  EXPECT_EQ(Ausfuehren({"tar", "-tzf", ArchivAus(l).string()}).ausgabe, "KUNDEN.DAT\n1.DAT\n2.dat\n");
}

TEST(Sichern, NameNachDerOrtszeit) {
  // Als POSIX-Regel, so braucht der Test keine Zeitzonendaten.
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // 1.12.2026 19:30:05 UTC ist 20:30:05 in Berlin.
  EXPECT_EQ(SicherungsName(1796153405), "bestand-20261201-203005.tar.gz");
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The same instant as above, now without the hour of Central European winter time: 203005
  // becomes 193005.
  EXPECT_EQ(SicherungsName(1796153405), "bestand-20261201-193005.tar.gz");
  // Number 1 is the plain name without a suffix; counting becomes visible from 2 on. Code that
  // looks for the next free name can therefore start at 1.
  EXPECT_EQ(SicherungsName(1796153405, 1), "bestand-20261201-193005.tar.gz");
  EXPECT_EQ(SicherungsName(1796153405, 2), "bestand-20261201-193005-2.tar.gz");
  EXPECT_EQ(SicherungsName(1796153405, 17), "bestand-20261201-193005-17.tar.gz");
  ::unsetenv("TZ");
  ::tzset();
}

TEST(Sichern, PruefungErkenntJedeAbweichung) {
  GeleseneDatei k{"Kunden.dat", std::string(425, 'k'), {}}, a{"7.dat", std::string(108, 'a'), {}};
  TextSenke gepackt;
  ASSERT_TRUE(SicherungPacken({&k, &a}, gepackt));
  const std::string& archiv = gepackt.text;
  // The counterpart to the cases below: without one accepted archive, a check that refuses
  // everything would pass the test as well.
  EXPECT_TRUE(SicherungStimmt(archiv, {&k, &a}));

  GeleseneDatei anders = a;
  // The length stays at 108 bytes, so only a comparison of the contents can find the difference.
  anders.bytes[50] = 'b';
  GeleseneDatei umbenannt = a;
  umbenannt.name = "7.DAT";
  std::string gekippt = archiv;
  // XOR with 0x10 flips exactly one bit in the middle of the packed data and leaves the archive's
  // length unchanged.
  gekippt[gekippt.size() / 2] = static_cast<char>(gekippt[gekippt.size() / 2] ^ 0x10);
  struct Fall {
    const char* name;
    // Each case pairs an archive with the list of files it is held against. The list is ordered
    // and may name a file twice: k, a, a asks for three entries where the archive has two. The
    // pointers refer to the locals above, which must outlive the loop.
    std::string archiv;
    std::vector<const GeleseneDatei*> dateien;
  } faelle[] = {
      {"ein Byte anders", archiv, {&k, &anders}},
      {"anderer Name", archiv, {&k, &umbenannt}},
      {"eine Datei zu viel im Archiv", archiv, {&k}},
      {"eine Datei fehlt im Archiv", archiv, {&k, &a, &a}},
      {"andere Folge", archiv, {&a, &k}},
      {"abgeschnitten", archiv.substr(0, archiv.size() / 2), {&k, &a}},
      {"ein Bit gekippt", gekippt, {&k, &a}},
      {"leer", "", {&k, &a}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_FALSE(SicherungStimmt(f.archiv, f.dateien));
  }
}

TEST(Sichern, FehlerMitCodeUndOhneArchiv) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  // This file serves twice: as a target that is not a folder, and as the only name that may be in
  // the target folder after each failure.
  ziel.Schreiben("datei", "x");
  const std::string z = ziel.Pfad().string();
  struct Fall {
    const char* name;
    // A null pointer means that the data stay intact and only the target is wrong. The other cases
    // damage the data folder just before the call.
    void (*vorbereiten)(const TempOrdner&);
    std::string ordner;
    int code;
    std::string zeile;
  } faelle[] = {
      {"Zielordner fehlt", nullptr, z + "/stick", 3,
       "bestand: " + z + "/stick lässt sich nicht schreiben: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
      {"Zielordner ist eine Datei", nullptr, z + "/datei", 3,
       "bestand: " + z + "/datei lässt sich nicht schreiben: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
      {"Kunden.dat fehlt", [](const TempOrdner& o) { std::filesystem::remove(o.Pfad() / "Kunden.dat"); }, z, 2,
       "bestand: Kunden.dat lässt sich nicht lesen: Datei nicht gefunden (Fehler 2)."},
      {"Kunden.dat unvollständig", [](const TempOrdner& o) { o.Schreiben("Kunden.dat", "kurz"); }, z, 100,
       "bestand: Kunden.dat lässt sich nicht lesen: Datei beschädigt (unvollständiger Satz) (Fehler 100)."},
      {"Artikeldatei verlässt den Ordner",
       [](const TempOrdner& o) {
         // The path exists on Unix systems, so error 3 shows that the name itself is refused. A
         // file that merely could not be found would give 2.
         Kunde k = KundeMit(5);
         k.SetzeArtikeldatei(CP437("/etc/passwd"));
         o.Schreiben("Kunden.dat", KundenBytes({KundeMit(7), k}));
       },
       z, 3,
       "bestand: /etc/passwd lässt sich nicht lesen: Pfad nicht gefunden oder Name unzulässig (Fehler 3)."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Written anew for each case, because an earlier one may have removed or shortened Kunden.dat.
    // The snapshot follows the preparation, so it holds the damaged state that the command must
    // leave alone.
    LadenSchreiben(daten);
    if (f.vorbereiten) f.vorbereiten(daten);
    const auto vorher = Abbild(daten.Pfad());
    const befehlstest::Lauf l = Aufrufen({"sichern", f.ordner}, daten.Pfad());
    EXPECT_EQ(l.status, f.code);
    EXPECT_EQ(l.err, f.zeile + "\n");
    // The path goes to standard output only on success; a caller that reads it gets nothing after
    // an error.
    EXPECT_EQ(l.aus, "");
    EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"datei"});
    EXPECT_EQ(Abbild(daten.Pfad()), vorher);
  }
}

// Jeder Schritt des Schreibens des Archivs scheitert einmal, nachdem die
// Daten gelesen sind: kein Archiv und keine Temporärdatei bleibt; nur wenn
// erst das Sichern des Ordners nach dem rename scheitert, steht es schon da
// (vielleicht nicht dauerhaft), und der Befehl meldet den Fehler.
TEST(Sichern, EinScheiternderSchrittDesSchreibens) {
  struct Fall {
    const char* name;
    Dateiaufruf aufruf;
    Fehlercode code;
    const char* text;
  } faelle[] = {
      {"Temporärdatei anlegen", Dateiaufruf::kTempAnlegen, kZuVieleDateien, "zu viele offene Dateien"},
      {"Schreiben", Dateiaufruf::kSchreiben, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)"},
      {"fsync", Dateiaufruf::kSichern, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)"},
      {"Schließen", Dateiaufruf::kSchliessen, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)"},
      {"rename", Dateiaufruf::kUmbenennen, kZugriffVerweigert, "Zugriff verweigert"},
      {"fsync des Ordners", Dateiaufruf::kOrdnerSichern, kSchreibfehler, "Schreiben nicht möglich (Datenträger voll)"},
  };
  TempOrdner daten;
  LadenSchreiben(daten);
  const auto vorher = Abbild(daten.Pfad());
  const std::string name = SicherungsName(1764616200);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh target for each case, since the one with the folder's fsync leaves its archive
    // behind and would spoil the next check for an empty folder.
    TempOrdner ziel;
    OrdnerDateisystem echt(ziel.Pfad().string());
    // The faulty layer is put over the target folder only. The data are read past it, so the
    // failure can only hit the writing of the archive.
    FehlerDateisystem gestoert(echt);
    gestoert.Regel({f.aufruf, f.code, ""});
    const befehlstest::Lauf l = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad(), 1764616200,
                                         befehlstest::ZielUeber(ziel.Pfad(), gestoert));
    EXPECT_EQ(l.status, f.code);
    // The message names the final path even when the temporary file is what failed, so the user
    // never sees a temporary name.
    EXPECT_EQ(l.err, "bestand: " + (ziel.Pfad() / name).string() + " lässt sich nicht schreiben: " + f.text +
                         " (Fehler " + std::to_string(f.code) + ").\n");
    EXPECT_EQ(l.aus, "");
    // Exactly one call: the step was really reached, and it is not tried again after the failure.
    EXPECT_EQ(gestoert.Aufrufe(f.aufruf), 1);
    if (f.aufruf == Dateiaufruf::kOrdnerSichern) {
      EXPECT_EQ(ziel.Namen(), std::vector<std::string>{name});
    } else {
      EXPECT_TRUE(ziel.Namen().empty());
    }
    EXPECT_EQ(Abbild(daten.Pfad()), vorher);
  }
}

// Das Archiv lässt sich nicht nachlesen: es wird entfernt, gemeldet wird
// der Vergleich; lässt es sich auch nicht entfernen, bleibt es beim Fehler.
TEST(Sichern, NachlesenScheitert) {
  TempOrdner daten;
  LadenSchreiben(daten);
  const std::string name = SicherungsName(1764616200);
  for (const bool entfernenScheitert : {false, true}) {
    SCOPED_TRACE(entfernenScheitert ? "Entfernen scheitert" : "entfernt");
    TempOrdner ziel;
    OrdnerDateisystem echt(ziel.Pfad().string());
    FehlerDateisystem gestoert(echt);
    // The rule is tied to the final name, so writing and renaming succeed and only the reading
    // back of the finished archive fails.
    gestoert.Regel({Dateiaufruf::kLesen, kLesefehler, name});
    if (entfernenScheitert) gestoert.Regel({Dateiaufruf::kLoeschen, kZugriffVerweigert, name});
    const befehlstest::Lauf l = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad(), 1764616200,
                                         befehlstest::ZielUeber(ziel.Pfad(), gestoert));
    EXPECT_EQ(l.status, 101);
    EXPECT_EQ(l.err, "bestand: " + (ziel.Pfad() / name).string() +
                         " stimmt beim Nachlesen nicht mit den Daten überein und wurde entfernt (Fehler 101).\n");
    EXPECT_EQ(l.aus, "");
    // One attempt to remove the archive in both rounds; a refusal is not followed by a second try.
    EXPECT_EQ(gestoert.Aufrufe(Dateiaufruf::kLoeschen, name), 1);
    EXPECT_EQ(ziel.Namen().size(), entfernenScheitert ? 1u : 0u);
  }
}

namespace {

// Runs the command directly in the child process, with its real standard output and error, so that
// EXPECT_EXIT can match the message. The time is the real one, which is why the patterns below
// accept any digits in the name.
int SichernImKind(const std::filesystem::path& daten, const std::filesystem::path& ziel) {
  Befehlsumgebung u;
  u.datenordner = daten.string();
  u.aus = STDOUT_FILENO;
  u.err = STDERR_FILENO;
  u.jetzt = std::time(nullptr);
  return BefehlAusfuehren(BefehlLesen({"sichern", ziel.string()}), u);
}

}  // namespace

TEST(Sichern, VollerDatentraegerUndKeinSchreibrecht) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  // The second child gives up its rights and must still be able to read the data; otherwise it
  // would fail on reading before it came to the target folder.
  befehlstest::FuerAlleLesbar(daten.Pfad());
  // The size limit is set inside the child, so the test process itself keeps writing freely. _exit
  // passes the status on without running exit handlers copied from the parent.
  EXPECT_EXIT(
      {
        DateigroesseBegrenzen(300);
        ::_exit(SichernImKind(daten.Pfad(), ziel.Pfad()));
      },
      ::testing::ExitedWithCode(101),
      "bestand: .*/bestand-[0-9]{8}-[0-9]{6}\\.tar\\.gz lässt sich nicht schreiben: Schreiben nicht möglich "
      "\\(Datenträger voll\\) \\(Fehler 101\\)\\.");
  EXPECT_TRUE(ziel.Namen().empty()) << "kein halbes Archiv, keine Temporärdatei";

  ::chmod(ziel.Pfad().c_str(), 0555);
  // Root ignores the missing write permission of mode 0555, so the child drops its rights first.
  // Reading the folder remains allowed, and the parent can still list it afterwards.
  EXPECT_EXIT(
      {
        befehlstest::RechteAbgeben();
        ::_exit(SichernImKind(daten.Pfad(), ziel.Pfad()));
      },
      ::testing::ExitedWithCode(5),
      "bestand: .*/bestand-[0-9]{8}-[0-9]{6}\\.tar\\.gz lässt sich nicht schreiben: Zugriff verweigert "
      "\\(Fehler 5\\)\\.");
  EXPECT_TRUE(ziel.Namen().empty());
}

// Mehrere Sicherungen in einer Sekunde: jede unter dem nächsten freien
// Namen, keine ersetzt eine frühere; auch was sonst unter einem Namen
// steht (ein Ordner, ein verwaister Verweis), bleibt und gilt als vergeben.
TEST(Sichern, NieUeberEineVorhandeneDatei) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  // All runs share this one second, which forces them to compete for the same name.
  const std::time_t jetzt = 1764616200;
  const befehlstest::Lauf erste = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad(), jetzt);
  ASSERT_EQ(erste.status, 0) << erste.err;
  EXPECT_EQ(ArchivAus(erste), ziel.Pfad() / SicherungsName(jetzt));
  const std::string inhalt = ziel.Lesen(SicherungsName(jetzt));
  // Die zweite sieht andere Daten: ersetzte sie die erste, fiele es auf.
  daten.Schreiben("7.dat", ArtikelBytes({ArtikelMit(1, "neu")}));
  const befehlstest::Lauf zweite = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad(), jetzt);
  ASSERT_EQ(zweite.status, 0) << zweite.err;
  EXPECT_EQ(ArchivAus(zweite), ziel.Pfad() / SicherungsName(jetzt, 2));
  EXPECT_EQ(ziel.Lesen(SicherungsName(jetzt)), inhalt) << "die erste Sicherung bleibt, wie sie war";

  std::filesystem::create_directory(ziel.Pfad() / SicherungsName(jetzt, 3));
  // A link to nothing looks absent to a test that follows links, and a plain create would write
  // through it to fehlt. The backup must count the name itself as taken and move on to 5.
  std::filesystem::create_symlink("fehlt", ziel.Pfad() / SicherungsName(jetzt, 4));
  const befehlstest::Lauf fuenfte = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad(), jetzt);
  ASSERT_EQ(fuenfte.status, 0) << fuenfte.err;
  EXPECT_EQ(ArchivAus(fuenfte), ziel.Pfad() / SicherungsName(jetzt, 5));
  EXPECT_FALSE(std::filesystem::exists(ziel.Pfad() / "fehlt")) << "nichts am Ziel des Verweises";
  // Two archives, the folder, the link and the third archive under number 5.
  EXPECT_EQ(ziel.Namen().size(), 5u);

  // Alle Namen der Sekunde vergeben: 5, und keine Temporärdatei bleibt.
  TempOrdner voll;
  // Fills the numbers 1 to kSicherungsNamen, so the search for a free name runs to its end and
  // must give up instead of replacing something.
  for (int nr = 1; nr <= kSicherungsNamen; ++nr) voll.Schreiben(SicherungsName(jetzt, nr), "alt");
  const befehlstest::Lauf ohne = Aufrufen({"sichern", voll.Pfad().string()}, daten.Pfad(), jetzt);
  EXPECT_EQ(ohne.status, 5);
  EXPECT_EQ(ohne.aus, "");
  EXPECT_EQ(voll.Namen().size(), static_cast<std::size_t>(kSicherungsNamen));
}

namespace {

// Nimmt den Namen, den die Sicherung gewählt hat, kurz vor ihrem rename
// selbst (wie eine zweite Sicherung derselben Sekunde), einmal.
class NimmtDenNamen : public DurchreichDateisystem {
 public:
  NimmtDenNamen(Dateisystem& innen, const TempOrdner& ordner) : DurchreichDateisystem(innen), ordner_(ordner) {}
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override {
    // The empty string means that no name has been taken yet. On the first call the foreign file
    // appears before the request is passed on, so the real rename finds the name occupied; the
    // next attempt goes through undisturbed.
    if (genommen.empty()) {
      genommen = std::string(neu);
      ordner_.Schreiben(genommen, "fremd");
    }
    return DurchreichDateisystem::UmbenennenOhneErsetzen(alt, neu);
  }
  // A rename that may replace its target is refused, so a backup falling back on it would fail the
  // test instead of overwriting the foreign file.
  Fehlercode Umbenennen(std::string_view, std::string_view) override { return kZugriffVerweigert; }
  std::string genommen;

 private:
  // Only a reference: the folder must outlive this object. Writing through it goes straight to the
  // folder, past the wrapped file system.
  const TempOrdner& ordner_;
};

}  // namespace

TEST(Sichern, EinNameDerInzwischenVergebenIst) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  OrdnerDateisystem echt(ziel.Pfad().string());
  NimmtDenNamen nimmt(echt, ziel);
  const befehlstest::Lauf l = Aufrufen({"sichern", ziel.Pfad().string()}, daten.Pfad(), 1764616200,
                                       befehlstest::ZielUeber(ziel.Pfad(), nimmt));
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(nimmt.genommen, SicherungsName(1764616200));
  EXPECT_EQ(ArchivAus(l), ziel.Pfad() / SicherungsName(1764616200, 2));
  EXPECT_EQ(ziel.Lesen(nimmt.genommen), "fremd");
  // The archive with number 2 is listed first because '-' sorts before '.', which makes -2.tar.gz
  // smaller than .tar.gz.
  EXPECT_EQ(ziel.Namen(), (std::vector<std::string>{SicherungsName(1764616200, 2), SicherungsName(1764616200)}));
}

// In den Datenordner selbst, wie auch immer geschrieben: 64, nichts entsteht.
TEST(Sichern, NichtInDenDatenordner) {
  TempOrdner daten;
  LadenSchreiben(daten);
  const auto vorher = Abbild(daten.Pfad());
  // Three spellings of one folder: the plain path, with /. added, and by way of the parent.
  // Comparing the strings would catch only the first.
  for (const std::string& ziel : {daten.Pfad().string(), (daten.Pfad() / ".").string(),
                                  (daten.Pfad() / ".." / daten.Pfad().filename()).string()}) {
    SCOPED_TRACE(ziel);
    const befehlstest::Lauf l = Aufrufen({"sichern", ziel}, daten.Pfad());
    EXPECT_EQ(l.status, 64);
    EXPECT_EQ(l.aus, "");
    EXPECT_EQ(l.err, "bestand: " + ziel +
                         " ist der Datenordner; eine Sicherung neben den Daten schützt nichts. Bitte einen anderen "
                         "Ordner angeben (etwa auf einem USB-Stick).\n");
    // The refusal must come before anything is written, so not even a temporary file may show up
    // among the data.
    EXPECT_EQ(Abbild(daten.Pfad()), vorher);
  }
}
