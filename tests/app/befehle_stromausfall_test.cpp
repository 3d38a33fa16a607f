// Stromausfall beim Schreiben der Befehle: ein Kindprozess führt
// "export -o" oder "sichern" aus, der Zielordner über dem Dateisystem mit
// Stromausfall; vor seinem n-ten Schritt, n = 1, 2, …, fällt der Strom aus.
// Danach hält der Zielordner die alte Datei (oder keine) oder die ganze
// neue, nie einen Teil, und keine Temporärdatei. Läuft der Befehl durch,
// fällt der Strom gleich danach aus, und die neue Datei muss es überstehen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "app/sichern.h"
#include "plattform/dateien.h"
#include "support/stromausfall_dateisystem.h"
#include "support/umgebung.h"

using befehlstest::LadenSchreiben;

namespace {

// So endet das Kind beim Stromausfall.
constexpr int kAusgefallen = 77;
constexpr std::time_t kJetzt = 1764616200;

// Im Kind: der Befehl, der Zielordner über dem Dateisystem mit Stromausfall
// vor dem n-ten Schritt; läuft er durch, fällt der Strom danach aus.
// Rückgabe: der Exit-Code des Kindes (kAusgefallen oder der des Befehls).
int KindLaufen(const std::vector<std::string>& argumente, const TempOrdner& daten, const TempOrdner& ziel,
               int n) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    OrdnerDateisystem echt(ziel.Pfad().string());
    StromausfallDateisystem strom(echt);
    strom.EndeBei(n, Ende::kStromausfall, kAusgefallen);
    Befehlsumgebung u;
    u.datenordner = daten.Pfad().string();
    u.aus = u.err = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    u.jetzt = kJetzt;
    u.dateisystem = befehlstest::ZielUeber(ziel.Pfad(), strom);
    const int code = BefehlAusfuehren(BefehlLesen(argumente), u);
    strom.Stromausfall();
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Die Läufe n = 1, 2, … bis einer durchkommt; nach jedem prüft stand den
// Zielordner (durch: der Befehl lief ganz) und setzt ihn für den nächsten
// zurück.
void AusfaelleLaufen(const std::vector<std::string>& argumente, const TempOrdner& daten, const TempOrdner& ziel,
                     const std::function<void(bool durch)>& stand) {
  int ausgefallen = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("Stromausfall vor Schritt " + std::to_string(n));
    const int code = KindLaufen(argumente, daten, ziel, n);
    ASSERT_TRUE(code == kAusgefallen || code == 0) << "Exit-Code " << code;
    stand(code == 0);
    if (code == 0) break;
    ++ausgefallen;
    ASSERT_LT(n, 1000) << "der Befehl kommt nie durch";
  }
  EXPECT_GT(ausgefallen, 3) << "der Strom fiel kaum je aus";
}

}  // namespace

TEST(BefehleStromausfall, ExportNachDateiHaeltDieAlteOderDieGanzeNeue) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  const befehlstest::Lauf soll = befehlstest::Aufrufen({"export", "artikel"}, daten.Pfad());
  ASSERT_EQ(soll.status, 0);
  const std::vector<std::string> argumente{"export", "artikel", "-o", (ziel.Pfad() / "x.csv").string()};
  ziel.Schreiben("x.csv", "alt");
  AusfaelleLaufen(argumente, daten, ziel, [&](bool durch) {
    EXPECT_EQ(ziel.Namen(), std::vector<std::string>{"x.csv"}) << "keine Temporärdatei";
    const std::string ist = ziel.Lesen("x.csv");
    if (durch) {
      EXPECT_EQ(ist, soll.aus);
    } else {
      EXPECT_TRUE(ist == "alt" || ist == soll.aus) << ist.size() << " Byte";
    }
    ziel.Schreiben("x.csv", "alt");
  });
}

TEST(BefehleStromausfall, SicherungIstGanzOderFehlt) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  // Was im Archiv stehen muss: so, wie die Sicherung den Ordner liest.
  EchteDateien echt(daten.Pfad().string());
  Bestandsabzug abzug;
  ASSERT_EQ(BestandAbziehen(echt.dateien, abzug, Artikelsaetze::Ohne), kOk);
  std::vector<const GeleseneDatei*> dateien{&abzug.kundendatei};
  for (const GeleseneDatei& d : abzug.artikeldateien) dateien.push_back(&d);
  const std::string name = SicherungsName(kJetzt);

  AusfaelleLaufen({"sichern", ziel.Pfad().string()}, daten, ziel, [&](bool durch) {
    const std::vector<std::string> namen = ziel.Namen();
    if (durch) {
      ASSERT_EQ(namen, std::vector<std::string>{name});
    } else {
      ASSERT_TRUE(namen.empty() || namen == std::vector<std::string>{name}) << namen.size() << " Dateien";
    }
    if (!namen.empty()) {
      EXPECT_TRUE(SicherungStimmt(ziel.Lesen(name), dateien)) << "ein ganzes Archiv";
    }
    for (const std::string& n : namen) std::filesystem::remove(ziel.Pfad() / n);
  });
}
