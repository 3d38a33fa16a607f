// Stromausfall beim Schreiben der Befehle: ein Kindprozess führt
// "export -o" oder "sichern" aus, der Zielordner über dem Dateisystem mit
// Stromausfall; vor seinem n-ten Schritt, n = 1, 2, …, fällt der Strom aus.
// In jedem Ausgang, den das Modell dafür kennt, hält der Zielordner die
// alte Datei (oder keine) oder die ganze neue, nie einen Teil; im Ordner
// selbst (alles Ungesicherte zurück) steht keine Temporärdatei. Läuft der
// Befehl durch, fällt der Strom gleich danach aus, und die neue Datei muss
// es in jedem Ausgang überstehen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/befehle.h"
#include "app/befehle_hilfe.h"
#include "app/sichern.h"
#include "plattform/dateien.h"
#include "support/kindprozess.h"
#include "support/stromausfall_dateisystem.h"
#include "support/umgebung.h"

using befehlstest::LadenSchreiben;

namespace {

// So endet das Kind beim Stromausfall.
constexpr int kAusgefallen = 77;
constexpr std::time_t kJetzt = 1764616200;

// Was nach einem Ausfall im Zielordner gelten muss (Name → Inhalt, ohne
// Temporärdateien); durch: der Befehl lief ganz. Leer, wenn es gilt, sonst
// was nicht stimmt.
using Pruefung = std::function<std::string(const Ordnerabbild& ziel, bool durch)>;

Ordnerabbild OhneTemp(const Ordnerabbild& abbild, int& temp) {
  Ordnerabbild ohne;
  temp = 0;
  for (const auto& [name, inhalt] : abbild) {
    if (name.rfind(kTempPraefix, 0) == 0)
      ++temp;
    else
      ohne.emplace(name, inhalt);
  }
  return ohne;
}

// Im Kind: der Befehl, der Zielordner über dem Dateisystem mit Stromausfall
// vor dem n-ten Schritt; läuft er durch, fällt der Strom danach aus. Jeder
// Ausgang des Ausfalls wird im Kind geprüft, je eine Zeile in vermerke
// ("gut" oder was nicht stimmt). Rückgabe: der Exit-Code des Kindes
// (kAusgefallen oder der des Befehls).
int KindLaufen(const std::vector<std::string>& argumente, const TempOrdner& daten, const TempOrdner& ziel, int n,
               const Pruefung& pruefung, const std::string& vermerke) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    OrdnerDateisystem echt(ziel.Pfad().string());
    StromausfallDateisystem strom(echt);
    strom.EndeBei(n, Ende::kStromausfall, kAusgefallen);
    bool durch = false;
    strom.beimAusfall = [&](const std::vector<StromausfallDateisystem::Ausgang>& ausgaenge) {
      for (const auto& a : ausgaenge) {
        int temp = 0;
        const std::string fehler = pruefung(OhneTemp(a.abbild, temp), durch);
        VermerkAnhaengen(vermerke, fehler.empty() ? "gut" : a.wie + ": " + fehler);
      }
    };
    Befehlsumgebung u;
    u.datenordner = daten.Pfad().string();
    u.aus = u.err = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    u.jetzt = kJetzt;
    u.dateisystem = befehlstest::ZielUeber(ziel.Pfad(), strom);
    const int code = BefehlAusfuehren(BefehlLesen(argumente), u);
    durch = true;
    strom.Stromausfall();
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Die Läufe n = 1, 2, … bis einer durchkommt; nach jedem prüft pruefung
// auch den Zielordner selbst, der keine Temporärdatei halten darf, und
// aufraeumen stellt ihn für den nächsten wieder her.
void AusfaelleLaufen(const std::vector<std::string>& argumente, const TempOrdner& daten, const TempOrdner& ziel,
                     const Pruefung& pruefung, const std::function<void()>& aufraeumen) {
  int ausgefallen = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("Stromausfall vor Schritt " + std::to_string(n));
    TempOrdner ablage;
    const std::string vermerke = (ablage.Pfad() / "vermerke").string();
    const int code = KindLaufen(argumente, daten, ziel, n, pruefung, vermerke);
    ASSERT_TRUE(code == kAusgefallen || code == 0) << "Exit-Code " << code;
    const bool durch = code == 0;

    int temp = 0;
    EXPECT_EQ(pruefung(OhneTemp(ziel.Abbild(), temp), durch), "");
    EXPECT_EQ(temp, 0) << "eine Temporärdatei blieb im Zielordner";
    std::ifstream f(vermerke);
    int ausgaenge = 0;
    for (std::string zeile; std::getline(f, zeile); ++ausgaenge) EXPECT_EQ(zeile, "gut");
    EXPECT_GT(ausgaenge, 0) << "kein Ausgang geprüft";
    aufraeumen();
    if (durch) break;
    ++ausgefallen;
    ASSERT_LT(n, 1000) << "der Befehl kommt nie durch";
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(ausgefallen, 3) << "der Strom fiel kaum je aus";
}

}  // namespace

TEST(BefehleStromausfall, ExportNachDateiHaeltDieAlteOderDieGanzeNeue) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  const befehlstest::Lauf soll = befehlstest::Aufrufen({"export", "artikel"}, daten.Pfad());
  ASSERT_EQ(soll.status, 0);
  ziel.Schreiben("x.csv", "alt");
  AusfaelleLaufen(
      {"export", "artikel", "-o", (ziel.Pfad() / "x.csv").string()}, daten, ziel,
      [&](const Ordnerabbild& z, bool durch) -> std::string {
        if (z.size() != 1 || z.count("x.csv") == 0) return std::to_string(z.size()) + " Dateien statt x.csv";
        const std::string& ist = z.at("x.csv");
        if (ist == soll.aus || (!durch && ist == "alt")) return "";
        return "x.csv mit " + std::to_string(ist.size()) + " Byte";
      },
      [&] { ziel.Schreiben("x.csv", "alt"); });
}

// Auch neben einer älteren Sicherung derselben Sekunde: sie bleibt in
// jedem Ausgang, wie sie war, die neue steht ganz unter dem nächsten Namen
// oder fehlt.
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
  const std::string aeltere = "die ältere Sicherung";

  for (const bool mitAelterer : {false, true}) {
    SCOPED_TRACE(mitAelterer ? "neben einer älteren" : "allein");
    const std::string neu = mitAelterer ? SicherungsName(kJetzt, 2) : name;
    const auto vorbereiten = [&] {
      for (const std::string& n : ziel.Namen()) std::filesystem::remove(ziel.Pfad() / n);
      if (mitAelterer) ziel.Schreiben(name, aeltere);
    };
    vorbereiten();
    AusfaelleLaufen(
        {"sichern", ziel.Pfad().string()}, daten, ziel,
        [&](const Ordnerabbild& z, bool durch) -> std::string {
          Ordnerabbild rest = z;
          if (mitAelterer) {
            if (rest.count(name) == 0 || rest.at(name) != aeltere) return "die ältere Sicherung ist fort oder anders";
            rest.erase(name);
          }
          if (rest.empty()) return durch ? "kein Archiv" : "";
          if (rest.size() != 1 || rest.count(neu) == 0)
            return std::to_string(rest.size()) + " Dateien statt des Archivs " + neu;
          return SicherungStimmt(rest.at(neu), dateien) ? "" : "ein Archiv, das nicht stimmt";
        },
        vorbereiten);
  }
}
