// Der Start im echten Programm, wenn der Datenordner nicht hält, was das
// Speichern braucht: ein Rohr oder ein Verweis statt "Kunden.dat" endet
// sofort mit der Fehlerzeile, statt zu hängen; ein Ordner, der keine neue
// Datei anlegen lässt, endet vor dem ersten Bild mit einer deutschen Zeile
// und 5, ein Datenträger ohne Platz für das größte Speichern ebenso mit
// 101, so dass keine Eingabe verloren geht.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startpruefung.h"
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

// Ein kleines tmpfs, eingehängt an einem eigenen Ordner und am Ende wieder
// ausgehängt, auch wenn der Test scheitert. Nur root darf einhängen.
class KleinesDateisystem {
 public:
  explicit KleinesDateisystem(std::uint64_t groesse) {
    const std::string optionen = "size=" + std::to_string(groesse) + ",mode=0755";
    if (::mount("bestand-test", punkt_.Pfad().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, optionen.c_str()) == 0)
      eingehaengt_ = true;
    else
      fehler_ = std::strerror(errno);
  }
  ~KleinesDateisystem() {
    // Hält noch jemand etwas offen, wird es gelöst, sobald er es schließt.
    if (eingehaengt_ && ::umount2(punkt_.Pfad().c_str(), 0) != 0) ::umount2(punkt_.Pfad().c_str(), MNT_DETACH);
  }
  KleinesDateisystem(const KleinesDateisystem&) = delete;
  KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;

  bool Eingehaengt() const { return eingehaengt_; }
  const std::string& Fehler() const { return fehler_; }
  const fs::path& Pfad() const { return punkt_.Pfad(); }

  // Frei für ein Programm ohne Sonderrechte (f_bavail × f_frsize) und die
  // Blockgröße.
  std::uint64_t Frei() const {
    struct statvfs s {};
    return ::statvfs(Pfad().c_str(), &s) == 0 ? std::uint64_t{s.f_bavail} * s.f_frsize : 0;
  }
  std::uint64_t Block() const {
    struct statvfs s {};
    return ::statvfs(Pfad().c_str(), &s) == 0 ? s.f_frsize : 0;
  }

  // Füllt es mit der Datei name, bis nur noch frei Bytes bleiben (0:
  // randvoll).
  void Fuellen(const std::string& name, std::uint64_t frei) const {
    const int fd = ::open((Pfad() / name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string nullen(1 << 20, '\0');
    for (std::uint64_t jetzt = Frei(); jetzt > frei; jetzt = Frei()) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(jetzt - frei, nullen.size()));
      if (::write(fd, nullen.data(), n) <= 0) {
        ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
        break;
      }
    }
    ::close(fd);
  }

 private:
  TempOrdner punkt_;
  bool eingehaengt_ = false;
  std::string fehler_;
};

// Der Bildschirm mit umbrochenen Zeilen wieder verbunden.
std::string VerbundenesBild(Tmux& t) { return t.Befehl({"capture-pane", "-p", "-J", "-t", "e2e"}).ausgabe; }

// Ein Datenträger, dessen Platz nicht für das größte Speichern reicht,
// lässt die Probe einer leeren Datei gelingen (sie braucht keinen Block):
// erst der freie Platz hält das Programm vor dem ersten Bild an.
TEST(Startpruefung, ZuWenigPlatzEndetVorDemErstenBild) {
  KleinesDateisystem klein(8 << 20);
  if (!klein.Eingehaengt()) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true")
      FAIL() << "kein tmpfs einhängbar (" << klein.Fehler() << "), in CI verlangt";
    GTEST_SKIP() << "kein tmpfs einhängbar (" << klein.Fehler() << (::geteuid() != 0 ? ", nicht root" : "")
                 << ")";
  }
  const fs::path laden = klein.Pfad() / "laden";
  fs::create_directory(laden);
  {
    std::ofstream(laden / "Kunden.dat", std::ios::binary) << KundenBytes(HansUndErika());
    std::ofstream(laden / "7.dat", std::ios::binary) << ArtikelBytes({ArtikelMit(1, "Vase", 1, 2, D(1, 12, 2026))});
  }
  const Ordnerabbild vorher = OrdnerAbbilden(laden.string());
  const std::uint64_t block = klein.Block();
  const std::uint64_t bedarf = Platzbedarf(block);
  ASSERT_GT(klein.Frei(), bedarf) << "das Dateisystem ist groß genug für alle Fälle";

  struct Fall {
    const char* name;
    std::uint64_t frei;
    bool startet;
  };
  // Von randvoll bis genau genug; dazwischen Platz für zweimal
  // "Kunden.dat", aber nicht für einen Stapel des Artikellöschens.
  for (const Fall f : {Fall{"randvoll", 0, false}, Fall{"Platz für Kunden.dat", 2 << 20, false},
                       Fall{"ein Block zu wenig", bedarf - block, false}, Fall{"genau genug", bedarf, true}}) {
    SCOPED_TRACE(f.name);
    fs::remove(klein.Pfad() / "fueller");
    ASSERT_NO_FATAL_FAILURE(klein.Fuellen("fueller", f.frei));
    ASSERT_EQ(klein.Frei(), f.frei);

    Tmux t({.ordner = laden});
    if (f.startet) {
      ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
      ASSERT_NO_FATAL_FAILURE(MitEscBeenden(t));
    } else {
      ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 101));
      std::string bild;
      ASSERT_TRUE(t.Bis([&] { return (bild = VerbundenesBild(t)).find("Bitte Platz schaffen.") != std::string::npos; },
                        2s))
          << bild;
      EXPECT_NE(bild.find("bestand: Auf dem Datenträger des Datenordners sind nur " + std::to_string(f.frei / 1024) +
                          " KB frei"),
                std::string::npos)
          << bild;
      EXPECT_NE(bild.find("(Fehler 101), so ginge eine Eingabe verloren. Bitte Platz schaffen."), std::string::npos)
          << bild;
      EXPECT_EQ(bild.find(kDatumFrage), std::string::npos) << bild;
      EXPECT_EQ(bild.find("Bestandsverwaltung"), std::string::npos) << bild;
    }
    TerminalWieVorher(t);
    EXPECT_EQ(OrdnerAbbilden(laden.string()), vorher) << "keine Datei verändert, keine übrig";
  }
}

}  // namespace
