// Stromausfall: ein Kindprozess führt einen Bedienablauf, der speichert, über
// dem Dateisystem mit Stromausfall aus; vor seinem n-ten Schritt, n = 1, 2,
// …, fällt der Strom aus: alles, was nicht gesichert war, ist fort. Danach
// hält jede Datei ihren Stand vor oder nach dem Ablauf, wie nach einem
// getöteten Prozess. Läuft der Ablauf durch, fällt der Strom gleich danach
// aus, und alles Gespeicherte muss das überstehen: dann steht der Ordner
// genau wie nach dem Ablauf.
#include <gtest/gtest.h>

#include <string>

#include "support/absturz.h"
#include "support/stromausfall_dateisystem.h"

namespace {

// So endet das Kind beim Stromausfall.
constexpr int kAusgefallen = 77;

class StromausfallAblauf : public ::testing::TestWithParam<Ablauf> {};

TEST_P(StromausfallAblauf, JedeDateiHaeltIhrenStandVorOderNach) {
  const Ablauf& ablauf = GetParam();
  Ordnerabbild vorher, nachher;
  ASSERT_NO_FATAL_FAILURE(OhneAusfallLaufen(ablauf, vorher, nachher));

  // Läuft der Ablauf durch, fällt der Strom gleich danach aus: das
  // Gespeicherte muss es überstehen.
  AusfaelleLaufen(ablauf, vorher, nachher, kAusgefallen, false,
                  [](int n, Dateisystem& echt, const Lauf& lauf) {
                    StromausfallDateisystem fs(echt);
                    fs.EndeBei(n, Ende::kStromausfall, kAusgefallen);
                    const int code = lauf(fs);
                    fs.Stromausfall();
                    return code;
                  });
}

std::string Testname(const ::testing::TestParamInfo<Ablauf>& info) { return AblaufBezeichner(info.param); }

INSTANTIATE_TEST_SUITE_P(Stromausfall, StromausfallAblauf, ::testing::ValuesIn(Ablaeufe()), Testname);

}  // namespace
