// FehlerAbbruch: die Zeile, die eingestellte Behandlung und das
// Prozessende mit dem Fehlercode als Status.
#include "store/fehler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/abbruch_erwarten.h"

namespace {

// Checks the error line first as plain text, then the ways FehlerAbbruch can leave: through an
// installed handler, or by ending the process with the code as its status. The handler stays set
// between calls, so the test that installs one in this process puts nullptr back; the death tests
// set theirs inside EXPECT_EXIT, where only the child sees it.
TEST(Fehler, ZeileMitDreiZiffern) {
  struct Fall {
    int code;
    const char* ort;
    const char* zeile;
  };
  const Fall faelle[] = {
      {5, "KundenLaden Kunden.dat", "Runtime error 005 at KundenLaden Kunden.dat."},
      {2, "ArtikelLaden 17.dat", "Runtime error 002 at ArtikelLaden 17.dat."},
      {100, "x", "Runtime error 100 at x."},
      {205, "Real48", "Runtime error 205 at Real48."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zeile);
    EXPECT_EQ(FehlerZeile(f.code, CP437(f.ort)), CP437(f.zeile));
  }
}

TEST(Fehler, BehandlungErhaeltCodeUndOrt) {
  FehlerBehandlungSetzen(&AbbruchWerfen);
  ErwarteAbbruch(101, "ArtikelSpeichern 17.dat", [] { FehlerAbbruch(101, CP437("ArtikelSpeichern 17.dat")); });
  FehlerBehandlungSetzen(nullptr);
}

TEST(FehlerDeathTest, OhneBehandlungStderrUndStatus) {
  EXPECT_EXIT(
      {
        FehlerBehandlungSetzen(nullptr);
        FehlerAbbruch(100, CP437("KundenLaden Kunden.dat"));
      },
      ::testing::ExitedWithCode(100), "^Runtime error 100 at KundenLaden Kunden\\.dat\\.\n$");
}

void Zurueckkehren(int, const Cp437Text&) {}

TEST(FehlerDeathTest, EineZurueckkehrendeBehandlungBeendetDennoch) {
  // A handler that comes back must not let the caller carry on: the process then dies by SIGABRT,
  // not with exit status 5.
  EXPECT_EXIT(
      {
        FehlerBehandlungSetzen(Zurueckkehren);
        FehlerAbbruch(5, CP437("x"));
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
