// Absturzfestigkeit: ein Kindprozess führt einen Bedienablauf, der speichert,
// auf der Plattform im Speicher aus und stirbt (SIGKILL) vor dem n-ten
// Schritt des Dateisystems, n = 1, 2, …, oder mitten im n-ten Speichern,
// nachdem die Temporärdatei halb oder ganz geschrieben ist. Danach hält
// jede Datei für sich ihren Stand vor oder nach dem Ablauf, jede Kundin
// sieht ihre Artikel von vorher oder nachher, und ein Neustart räumt die
// Temporärdateien weg.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <string_view>

#include "plattform/dateisystem.h"
#include "support/absturz.h"
#include "support/dateisysteme.h"

namespace {

// Wo das Kind stirbt.
enum class Tod {
  VorOperation,  // vor dem n-ten Schritt, der den Ordner verändern kann
  TempHalb,      // im n-ten Speichern: Temporärdatei zur Hälfte geschrieben
  TempGanz,      // im n-ten Speichern: Temporärdatei ganz und gesichert, vor dem rename
};

// Das Dateisystem des Kindes: zählt seine Schritte und stirbt an der
// gewählten Stelle. Bloße Blicke (Status, Einträge, Lesen) zählen nicht:
// ein Tod davor hinterließe denselben Stand wie einer vor dem nächsten
// Schritt.
class ToetendesDateisystem : public DurchreichDateisystem {
 public:
  ToetendesDateisystem(Dateisystem& innen, Tod tod, int bei)
      : DurchreichDateisystem(innen), tod_(tod), bei_(bei) {}

  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override {
    Zaehlen();
    return DurchreichDateisystem::Oeffnen(name, art, handle);
  }
  Fehlercode TempAnlegen(std::string& name, int& handle) override {
    Zaehlen();
    return DurchreichDateisystem::TempAnlegen(name, handle);
  }
  Fehlercode Schreiben(int handle, std::string_view bytes) override {
    Zaehlen();
    if (tod_ == Tod::TempHalb && Temporaer(handle) && ++speichern_ == bei_) {
      (void)DurchreichDateisystem::Schreiben(handle, bytes.substr(0, bytes.size() / 2));
      ::raise(SIGKILL);
    }
    return DurchreichDateisystem::Schreiben(handle, bytes);
  }
  Fehlercode Kuerzen(int handle, std::uint64_t laenge) override {
    Zaehlen();
    return DurchreichDateisystem::Kuerzen(handle, laenge);
  }
  Fehlercode Sichern(int handle) override {
    Zaehlen();
    return DurchreichDateisystem::Sichern(handle);
  }
  Fehlercode Schliessen(int handle) override {
    Zaehlen();
    return DurchreichDateisystem::Schliessen(handle);
  }
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override {
    Zaehlen();
    if (tod_ == Tod::TempGanz && ++speichern_ == bei_) ::raise(SIGKILL);
    return DurchreichDateisystem::Umbenennen(alt, neu);
  }
  Fehlercode Loeschen(std::string_view name) override {
    Zaehlen();
    return DurchreichDateisystem::Loeschen(name);
  }
  Fehlercode OrdnerSichern() override {
    Zaehlen();
    return DurchreichDateisystem::OrdnerSichern();
  }

 private:
  void Zaehlen() {
    if (tod_ == Tod::VorOperation && ++schritte_ == bei_) ::raise(SIGKILL);
  }
  bool Temporaer(int handle) const { return NameVon(handle).rfind(kTempPraefix, 0) == 0; }

  Tod tod_;
  int bei_;
  int schritte_ = 0;
  int speichern_ = 0;
};

TEST(Absturz, JedeDateiHaeltIhrenStandVorOderNach) {
  struct Art {
    const char* name;
    Tod tod;
  } arten[] = {{"vor der Operation", Tod::VorOperation},
               {"Temporärdatei halb", Tod::TempHalb},
               {"Temporärdatei ganz, vor dem rename", Tod::TempGanz}};
  for (const Ablauf& ablauf : Ablaeufe()) {
    SCOPED_TRACE(ablauf.name);
    // Vorher und nachher ohne Tod.
    Ordnerabbild vorher, nachher;
    ASSERT_NO_FATAL_FAILURE(OhneAusfallLaufen(ablauf, vorher, nachher));

    for (const Art& art : arten) {
      SCOPED_TRACE(art.name);
      AusfaelleLaufen(ablauf, vorher, nachher, -SIGKILL, art.tod != Tod::VorOperation,
                      [&](int n, Dateisystem& echt, const Lauf& lauf) {
                        ToetendesDateisystem fs(echt, art.tod, n);
                        return lauf(fs);
                      });
      if (HasFailure()) return;
    }
  }
}

}  // namespace
