// Der Start im echten Programm, wenn der Datenordner nicht hält, was das
// Speichern braucht: ein Rohr oder ein Verweis statt "Kunden.dat" endet
// sofort mit der Fehlerzeile, statt zu hängen; ein Ordner, der keine neue
// Datei anlegen lässt, endet vor dem ersten Bild mit einer deutschen Zeile
// und 5, so dass keine Eingabe verloren geht.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr uid_t kNiemand = 65534;

TEST(Startpruefung, RohrOderVerweisStattKundenDat) {
  struct Fall {
    const char* name;
    bool rohr;  // sonst ein Verweis auf eine Datei außerhalb
    int code;
    const char* zeile;
  };
  for (const Fall f : {Fall{"Rohr", true, 5, "Runtime error 005 at KundenLaden Kunden.dat."},
                       Fall{"Verweis", false, 3, "Runtime error 003 at KundenLaden Kunden.dat."}}) {
    SCOPED_TRACE(f.name);
    TempOrdner ordner, draussen;
    const fs::path kunden = ordner.Pfad() / "Kunden.dat";
    if (f.rohr) {
      ASSERT_EQ(::mkfifo(kunden.c_str(), 0644), 0);
    } else {
      draussen.Schreiben("Kunden.dat", KundenBytes({KundeMit(1, "Anna", "Alt")}));
      fs::create_symlink(draussen.Pfad() / "Kunden.dat", kunden);
    }
    Tmux t({.ordner = ordner.Pfad()});
    const auto ende = t.Status(5s);
    ASSERT_TRUE(ende.has_value()) << "das Programm hängt\n" << t.BildText();
    EXPECT_EQ(*ende, f.code);
    EXPECT_TRUE(t.WartenIrgendwo(f.zeile, 2s)) << t.BildText();
    TerminalWieVorher(t);
    EXPECT_EQ(fs::symlink_status(kunden).type(), f.rohr ? fs::file_type::fifo : fs::file_type::symlink);
    EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"Kunden.dat"});
  }
}

// true, wenn ein Kind als kNiemand das Programm ausführen dürfte.
bool NiemandDarfStarten() {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0) ::_exit(1);
    ::_exit(::access(BESTAND_PROGRAMM, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ordner 0555, Dateien 0644 desselben Benutzers. Als root läuft das
// Programm als Benutzer ohne Sonderrechte (root legt überall an).
TEST(Startpruefung, OrdnerOhneNeueDateienEndetVorDemErstenBild) {
  TempOrdner ordner, werkzeug;
  BestandAnlegen(ordner, HansUndErika(), {{3, {}}, {7, {ArtikelMit(1, "Vase", 1, 2, D(1, 12, 2026))}}});
  const std::vector<std::string> namen = ordner.Namen();
  const std::string kunden = ordner.Lesen("Kunden.dat");
  TmuxStart start{.ordner = ordner.Pfad()};
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0 || !NiemandDarfStarten())
      GTEST_SKIP() << "kein Start als Benutzer ohne Sonderrechte möglich";
    for (const auto& n : namen) ASSERT_EQ(::chown((ordner.Pfad() / n).c_str(), kNiemand, kNiemand), 0);
    ASSERT_EQ(::chown(ordner.Pfad().c_str(), kNiemand, kNiemand), 0);
    ASSERT_NO_FATAL_FAILURE(SkriptAnlegen(werkzeug, "als-niemand",
                                          "exec /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups -- '" +
                                              std::string(BESTAND_PROGRAMM) + "'\n"));
    start.programm = (werkzeug.Pfad() / "als-niemand").string();
  }
  for (const auto& n : namen) ASSERT_EQ(::chmod((ordner.Pfad() / n).c_str(), 0644), 0);
  ASSERT_EQ(::chmod(ordner.Pfad().c_str(), 0555), 0);

  Tmux t(start);
  ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 5));
  EXPECT_TRUE(t.WartenIrgendwo("bestand: Im Datenordner lässt sich keine neue Datei anlegen (Fehler 005)", 2s))
      << t.BildText();
  EXPECT_TRUE(t.WartenIrgendwo("Bitte die Rechte des Ordners prüfen.", 1s)) << t.BildText();
  // Kein Bild des Programms: weder die Datumsfrage noch die Titelzeile.
  EXPECT_EQ(t.BildText().find(kDatumFrage), std::string::npos) << t.BildText();
  EXPECT_EQ(t.BildText().find("Bestandsverwaltung"), std::string::npos) << t.BildText();
  TerminalWieVorher(t);
  EXPECT_EQ(ordner.Namen(), namen);
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), kunden);
}

}  // namespace
