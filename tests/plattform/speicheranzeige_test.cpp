// Die Anzeige des Speicherns am Datenordner, wie ein Befehl sie von außen
// sieht: jedes Speichern und Löschen zählt einmal, eine Einheit einmal für
// alles darin; während sie offen ist, heißt es "speichert". Sie vergeht
// mit dem Prozess, ein neuer Lauf zählt anders, und scheitert das
// Anzeigen, wird nichts gespeichert.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "plattform/dateien.h"
#include "plattform/kalender.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/stapel.h"
#include "store/bestand.h"
#include "store/fehler.h"
#include "support/abbruch_erwarten.h"
#include "support/dateisysteme.h"
#include "support/tempordner.h"

namespace {

// Reads the state afresh on each call. The function returns a value, so a failed read can only be
// noted with EXPECT, and the comparisons after it still run on s.
Speicherstand Blick(Dateisystem& blick) {
  Speicherstand s;
  EXPECT_EQ(blick.SpeicherstandLesen(s), kOk);
  return s;
}

// Two separate accesses to one folder: the tests save through programm and look through blick, as
// another program would. ordner has to stay the first member, because the initialisers of the
// other two take its path.
struct Anzeige : ::testing::Test {
  Anzeige() { EXPECT_EQ(blick.OrdnerOeffnen(), kOk); }
  TempOrdner ordner;
  EchteDateien programm{ordner.Pfad().string()};
  OrdnerDateisystem blick{ordner.Pfad().string()};
};

}  // namespace

TEST_F(Anzeige, JedesSpeichernZaehltEinmal) {
  EXPECT_EQ(Blick(blick), Speicherstand{}) << "noch nichts gespeichert";
  Dateien& d = programm.dateien;
  ASSERT_EQ(d.Schreiben("a.dat", "1"), kOk);
  // The baseline for the cases. Its counter only has to differ from 0, as no starting value is
  // promised; after that only differences are compared.
  Speicherstand vorher = Blick(blick);
  EXPECT_FALSE(vorher.speichert);
  EXPECT_NE(vorher.zaehler, 0u);

  Stapel stapel(d);
  const struct Fall {
    const char* name;
    // The calls run in the loop, not while the table is built, and their order matters: b.dat must
    // be created before the next case can delete it.
    std::function<Fehlercode()> speichern;
  } faelle[] = {
      {"Schreiben", [&] { return d.Schreiben("a.dat", "2"); }},
      {"LeerAnlegen einer neuen Datei", [&] { return d.LeerAnlegen("b.dat"); }},
      {"Loeschen", [&] { return d.Loeschen("b.dat"); }},
      {"ein Stapel mit zwei Dateien",
       [&] {
         if (Fehlercode code = stapel.Vormerken("a.dat", "3")) return code;
         if (Fehlercode code = stapel.Vormerken("c.dat", "3")) return code;
         return stapel.Festschreiben();
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(f.speichern(), kOk);
    const Speicherstand jetzt = Blick(blick);
    EXPECT_FALSE(jetzt.speichert);
    // Exactly one more than after the previous case, so four cases end at the baseline plus 4. The
    // stack replaces two files and still adds 1, not 2.
    EXPECT_EQ(jetzt.zaehler, vorher.zaehler + 1);
    vorher = jetzt;
  }
  EXPECT_EQ(ordner.Lesen("c.dat"), "3");
}

TEST_F(Anzeige, EineEinheitIstEinSpeichern) {
  Dateien& d = programm.dateien;
  ASSERT_EQ(d.Schreiben("a.dat", "1"), kOk);
  const Speicherstand vorher = Blick(blick);
  ASSERT_EQ(d.EinheitBeginnen(), kOk);
  EXPECT_TRUE(Blick(blick).speichert);
  {
    const Speichereinheit innen(d);  // geschachtelt: sperrt und löst nichts
    ASSERT_EQ(innen.Fehler(), kOk);
    ASSERT_EQ(d.Schreiben("a.dat", "2"), kOk);
    ASSERT_EQ(d.Schreiben("b.dat", "2"), kOk);
  }
  ASSERT_EQ(d.Loeschen("a.dat"), kOk);
  // Two writes, the end of the inner unit and a deletion lie behind, and the state still reads as
  // saving: only the outer EinheitBeenden releases it.
  EXPECT_TRUE(Blick(blick).speichert);
  d.EinheitBeenden();
  EXPECT_EQ(Blick(blick), (Speicherstand{false, vorher.zaehler + 1}));
}

TEST_F(Anzeige, VergehtMitDemProzessEinNeuerLaufZaehltAnders) {
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    // Ein Programm, das mitten im Speichern getötet wird.
    EchteDateien p(ordner.Pfad().string());
    // One finished save puts a.dat in place, then a unit is left open, so the process is killed
    // while it shows that it is saving.
    const bool begonnen = p.dateien.Schreiben("a.dat", "1") == kOk && p.dateien.EinheitBeginnen() == kOk;
    (void)!::write(rohr[1], begonnen ? "j" : "n", 1);
    ::pause();
    ::_exit(0);
  }
  // This read blocks until the child has reported, so the look below cannot come before the unit
  // was opened; no waiting time has to be guessed.
  char c = 0;
  ASSERT_EQ(::read(rohr[0], &c, 1), 1);
  EXPECT_EQ(c, 'j');
  const Speicherstand beimSpeichern = Blick(blick);
  EXPECT_TRUE(beimSpeichern.speichert);
  EXPECT_NE(beimSpeichern.zaehler, 0u);
  ::kill(kind, SIGKILL);
  int status = 0;
  // kill only sends the signal. Once waitpid returns, the process has ended and its descriptors
  // are closed, so the next look cannot still meet them.
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ::close(rohr[0]);
  ::close(rohr[1]);
  EXPECT_EQ(Blick(blick), Speicherstand{}) << "nichts bleibt zurück";
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"a.dat"});

  ASSERT_EQ(programm.dateien.Schreiben("a.dat", "2"), kOk);
  const Speicherstand neu = Blick(blick);
  EXPECT_NE(neu.zaehler, 0u);
  // An observer who remembered the number from the killed run must not take the new run's first
  // save for the state already seen.
  EXPECT_NE(neu.zaehler, beimSpeichern.zaehler);
}

TEST_F(Anzeige, ScheitertDasAnzeigenWirdNichtsGespeichert) {
  ordner.Schreiben("a.dat", "alt");
  FehlerDateisystem fs(programm.dateisystem);
  // This one rule has to serve for all the saves below, so it must not be used up by the first
  // failure.
  fs.Regel({Dateiaufruf::kSpeichernSperren, kZugriffVerweigert, {}, 1, 0});
  Dateien d(fs);
  EXPECT_EQ(d.Schreiben("a.dat", "neu"), kZugriffVerweigert);
  EXPECT_EQ(d.Loeschen("a.dat"), kZugriffVerweigert);
  EXPECT_EQ(d.LeerAnlegen("b.dat"), kZugriffVerweigert);
  Stapel stapel(d);
  ASSERT_EQ(stapel.Vormerken("a.dat", "neu"), kOk);
  // Vormerken still succeeded, as it replaces nothing yet; the refusal comes at Festschreiben,
  // which must also remove the temporary file already written.
  EXPECT_EQ(stapel.Festschreiben(), kZugriffVerweigert);
  EXPECT_EQ(stapel.Fehlername(), "a.dat");
  EXPECT_EQ(d.EinheitBeginnen(), kZugriffVerweigert);
  d.EinheitBeenden();  // begann nicht: nichts zu lösen
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"a.dat"}) << "keine Temporärdatei";
  EXPECT_EQ(ordner.Lesen("a.dat"), "alt");
  EXPECT_EQ(Blick(blick), Speicherstand{});

  // Der Bestand endet dann wie bei jedem Speichern über FehlerAbbruch.
  FehlerBehandlungSetzen(&AbbruchWerfen);
  Kalender kalender;
  Bestand b(d, kalender);
  ErwarteAbbruch(kZugriffVerweigert, "SpeichernSperren Datenordner", [&] { const Bestand::Einheit e(b); });
  // The handler is set for the whole process and would otherwise stay in force for the tests that
  // follow.
  FehlerBehandlungSetzen(nullptr);
}
