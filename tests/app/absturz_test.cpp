// Absturzfestigkeit: ein Kindprozess führt einen Bedienablauf, der speichert,
// über dem echten Ordner aus und stirbt (SIGKILL) vor dem n-ten Schritt des
// Dateisystems, n = 1, 2, …, oder mitten im n-ten Speichern, nachdem die
// Temporärdatei halb oder ganz geschrieben ist. Danach hält jede Datei für
// sich ihren Stand vor oder nach dem Ablauf, jede Kundin sieht ihre Artikel
// von vorher oder nachher, und ein Neustart räumt die Temporärdateien weg.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "support/absturz.h"
#include "support/stromausfall_dateisystem.h"

namespace {

// Wo das Kind stirbt.
struct Tod {
  const char* name;
  Stelle stelle;
};

const Tod kTode[] = {
    {"vor_dem_Schritt", Stelle::kSchritt},       // vor dem n-ten Schritt
    {"Temporaerdatei_halb", Stelle::kTempHalb},  // im n-ten Speichern: Temporärdatei halb geschrieben
    {"vor_dem_rename", Stelle::kUmbenennen},     // im n-ten Speichern: Temporärdatei ganz, vor dem rename
};

void PrintTo(const Tod& tod, std::ostream* os) { *os << tod.name; }

class AbsturzAblauf : public ::testing::TestWithParam<std::tuple<Ablauf, Tod>> {};

TEST_P(AbsturzAblauf, JedeDateiHaeltIhrenStandVorOderNach) {
  const auto& [ablauf, tod] = GetParam();
  Ordnerabbild vorher, nachher;
  ASSERT_NO_FATAL_FAILURE(OhneAusfallLaufen(ablauf, vorher, nachher));
  AusfaelleLaufen(ablauf, vorher, nachher, Ende::kTod, tod.stelle);
}

// "Kunde_loeschen_vor_dem_rename"
std::string Name(const ::testing::TestParamInfo<std::tuple<Ablauf, Tod>>& info) {
  return AblaufBezeichner(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Absturz, AbsturzAblauf,
                         ::testing::Combine(::testing::ValuesIn(Ablaeufe()), ::testing::ValuesIn(kTode)),
                         Name);

}  // namespace
