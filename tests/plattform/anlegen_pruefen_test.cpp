// Die Prüfung beim Start, ob der Datenordner neue Dateien annimmt: ein
// Ordner, dessen Dateien beschreibbar sind, der aber keine Temporärdatei
// anlegen lässt, fällt auf, bevor der Bediener etwas eingibt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "support/tempordner.h"
#include "support/dateisysteme.h"

namespace {


// Ein Benutzer ohne Sonderrechte für die Fälle, die root nicht zeigt.
constexpr uid_t kNiemand = 65534;

TEST(AnlegenPruefen, EinGewoehnlicherOrdnerBleibtUnveraendert) {
  TempOrdner o;
  o.Schreiben("Kunden.dat", "k");
  EchteDateien echt(o.Pfad().string());
  ASSERT_TRUE(echt.dateien.Sperren());
  EXPECT_EQ(echt.dateien.AnlegenPruefen(), kOk);
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"Kunden.dat"}) << "die Probe ist wieder fort";
}

TEST(AnlegenPruefen, VerweigertesAnlegenIst5) {
  TempOrdner o;
  OrdnerDateisystem echt(o.Pfad().string());
  FehlerDateisystem fs(echt);
  fs.Regel({Dateiaufruf::kTempAnlegen, kZugriffVerweigert, "", 1, 0});
  Dateien d(fs);
  EXPECT_EQ(d.AnlegenPruefen(), kZugriffVerweigert);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kTempAnlegen), 5) << "wie jedes Öffnen wiederholt";
  EXPECT_TRUE(o.Namen().empty());
}

// Ordner 0555, Dateien 0644 desselben Benutzers: Speichern ginge nicht,
// obwohl jede Datei beschreibbar ist. Als root im Kindprozess als
// Benutzer ohne Sonderrechte (root legt überall an).
TEST(AnlegenPruefen, OrdnerOhneSchreibrecht) {
  TempOrdner o;
  o.Schreiben("Kunden.dat", "k");
  const bool alsRoot = ::geteuid() == 0;
  if (alsRoot) {
    ASSERT_EQ(::chown(o.Name("Kunden.dat").c_str(), kNiemand, kNiemand), 0);
    ASSERT_EQ(::chown(o.Pfad().c_str(), kNiemand, kNiemand), 0);
  }
  ASSERT_EQ(::chmod(o.Name("Kunden.dat").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(o.Pfad().c_str(), 0555), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (alsRoot && (::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0)) ::_exit(90);
    EchteDateien echt(o.Pfad().string());
    if (!echt.dateien.Sperren()) ::_exit(91);
    // Die Datei selbst ließe sich beschreiben; nur das Anlegen fehlt.
    int h = -1;
    if (echt.dateisystem.Oeffnen("Kunden.dat", Oeffnung::kPruefen, h) != kOk) ::_exit(92);
    (void)echt.dateisystem.Schliessen(h);
    ::_exit(echt.dateien.AnlegenPruefen());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 90) GTEST_SKIP() << "kein Wechsel des Benutzers möglich";
  EXPECT_EQ(WEXITSTATUS(status), kZugriffVerweigert);
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"Kunden.dat"});
}

}  // namespace
