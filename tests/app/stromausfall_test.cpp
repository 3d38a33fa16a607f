// Stromausfall: ein Kindprozess führt einen Bedienablauf, der speichert, über
// dem Dateisystem mit Stromausfall aus; vor seinem n-ten Schritt, n = 1, 2,
// …, fällt der Strom aus: was nicht gesichert war, kann fort sein, und
// jeder Ausgang, den das Modell dafür kennt, wird geprüft. Danach hält jede
// Datei ihren Stand vor oder nach dem Ablauf, wie nach einem getöteten
// Prozess. Läuft der Ablauf durch, fällt der Strom gleich danach aus, und
// alles Gespeicherte muss das überstehen: dann steht der Ordner in jedem
// Ausgang genau wie nach dem Ablauf.
#include <gtest/gtest.h>

#include <string>

#include "support/absturz.h"
#include "support/stromausfall_dateisystem.h"

namespace {

class StromausfallAblauf : public ::testing::TestWithParam<Ablauf> {};

TEST_P(StromausfallAblauf, JedeDateiHaeltIhrenStandVorOderNach) {
  const Ablauf& ablauf = GetParam();
  Ordnerabbild vorher, nachher;
  ASSERT_NO_FATAL_FAILURE(OhneAusfallLaufen(ablauf, vorher, nachher));
  AusfaelleLaufen(ablauf, vorher, nachher, Ende::kStromausfall);
}

std::string Testname(const ::testing::TestParamInfo<Ablauf>& info) { return AblaufBezeichner(info.param); }

INSTANTIATE_TEST_SUITE_P(Stromausfall, StromausfallAblauf, ::testing::ValuesIn(Ablaeufe()), Testname);

}  // namespace
