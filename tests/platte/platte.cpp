// Echte Platten: Abbild anlegen (mkfs.ext4), über ein Loop-Gerät einhängen,
// im rechten Augenblick kopieren, die Kopie einhängen; der eigene
// Mount-Namensraum und die Prüfung, ob der Rechner dazwischenschreiben kann.
#include "platte/platte.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Der Journal-Takt während der Tests: länger als jeder Fall, kürzer als
// das, was ext4 annimmt.
constexpr const char* kEinhaengen = "loop,commit=3600,noauto_da_alloc,data=ordered";

// So viel ungesicherter Inhalt entsteht höchstens (ein Abbild ist kleiner):
// die Schwelle, ab der der Kern von sich aus zurückschreibt, muss weit
// darüber liegen.
constexpr long long kHoechstensSchmutzig = 128LL << 20;
// Die Frist, nach der der Kern alten Inhalt zurückschreibt, muss länger
// sein als ein Fall (wenige Sekunden); der Wächter sieht es sonst.
constexpr long kMindestFristCs = 1500;

long long Zahl(const fs::path& p) {
  const std::string s = DateiLesen(p);
  return s.empty() ? -1 : std::atoll(s.c_str());
}

// Ein Werkzeug des Systems (als root oft nur unter sbin).
std::string Werkzeug(const std::string& name) {
  for (const char* ordner : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
    const std::string p = std::string(ordner) + name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

void Aufrufen(std::vector<std::string> argv) {
  const std::string pfad = Werkzeug(argv.front());
  if (pfad.empty()) throw std::runtime_error(argv.front() + " fehlt");
  argv.front() = pfad;
  const Aufruf a = Ausfuehren(argv);
  if (a.status != 0) {
    std::string text;
    for (const auto& s : argv) text += s + " ";
    throw std::runtime_error(text + "→ " + std::to_string(a.status) + ": " + a.fehler);
  }
}

// Das Gerät, das unter wurzel eingehängt ist (aus der Einhängetabelle).
std::string GeraetVon(const fs::path& wurzel) {
  std::istringstream in(DateiLesen("/proc/self/mountinfo"));
  for (std::string zeile; std::getline(in, zeile);) {
    std::istringstream z(zeile);
    std::string id, eltern, nummern, wurzelImFs, ort;
    z >> id >> eltern >> nummern >> wurzelImFs >> ort;
    if (ort != wurzel.string()) continue;
    const auto trenner = zeile.find(" - ");
    if (trenner == std::string::npos) continue;
    std::istringstream rest(zeile.substr(trenner + 3));
    std::string art, quelle;
    rest >> art >> quelle;
    return quelle;
  }
  return {};
}

void Einhaengen(const fs::path& datei, const fs::path& wurzel, const std::string& optionen) {
  fs::create_directories(wurzel);
  Aufrufen({"mount", "-t", "ext4", "-o", optionen, datei.string(), wurzel.string()});
}

void Aushaengen(const fs::path& wurzel) {
  // Hält noch ein Prozess etwas offen: lösen, sobald er es schließt; das
  // Loop-Gerät (autoclear) geht mit.
  try {
    Aufrufen({"umount", wurzel.string()});
  } catch (const std::exception&) {
    try {
      Aufrufen({"umount", "-l", wurzel.string()});
    } catch (const std::exception&) {
    }
  }
}

std::string EigenerNamensraum() {
  static const std::string ergebnis = [] {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("kein eigener Mount-Namensraum (unshare)");
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("Einhängungen lassen sich nicht abtrennen");
    return std::string();
  }();
  return ergebnis;
}

std::string NamensraumVon(const std::string& pid) {
  std::error_code fehler;
  const fs::path ziel = fs::read_symlink(fs::path("/proc") / pid / "ns" / "mnt", fehler);
  return fehler ? std::string() : ziel.string();
}

}  // namespace

fs::path Arbeitsordner() {
  const fs::path basis = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string vorlage = (basis / ("bestand-platte-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(vorlage.data()) == nullptr) throw std::runtime_error("kein Arbeitsordner in " + basis.string());
  std::ofstream(fs::path(vorlage) / "namensraum") << NamensraumVon("self");
  return vorlage;
}

void FruehereAufraeumen() {
  // Ein früherer Lauf, der mitten im Fall starb, lässt seinen Namensraum
  // samt Einhängungen und Loop-Geräten leben, solange noch ein Prozess darin
  // ist (sein tmux, das Programm): die enden jetzt, dann ist alles frei.
  const fs::path basis = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::error_code fehler;
  for (const auto& e : fs::directory_iterator(basis, fehler)) {
    const std::string name = e.path().filename().string();
    const std::string vorsilbe = "bestand-platte-";
    if (name.rfind(vorsilbe, 0) != 0) continue;
    const std::string pid = name.substr(vorsilbe.size(), name.find('-', vorsilbe.size()) - vorsilbe.size());
    const std::string raum = DateiLesen(e.path() / "namensraum");
    if (raum.empty() || NamensraumVon(pid) == raum) continue;  // lebt noch
    for (const auto& p : fs::directory_iterator("/proc", fehler)) {
      const std::string nummer = p.path().filename().string();
      if (nummer.find_first_not_of("0123456789") == std::string::npos && NamensraumVon(nummer) == raum)
        ::kill(std::atoi(nummer.c_str()), SIGKILL);
    }
    fs::remove_all(e.path(), fehler);
  }
}

bool ImCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

std::string PlattenHindernis() {
  if (::geteuid() != 0) return "nicht als root: Loop-Geräte und Einhängen gehen nicht";
  if (::access("/dev/loop-control", F_OK) != 0) return "kein /dev/loop-control: keine Loop-Geräte";
  for (const char* w : {"mkfs.ext4", "mount", "umount"})
    if (Werkzeug(w).empty()) return std::string(w) + " fehlt (Pakete e2fsprogs, mount)";
  static const bool aufgeraeumt = (FruehereAufraeumen(), true);
  (void)aufgeraeumt;
  if (std::string n = EigenerNamensraum(); !n.empty()) return n;
  const fs::path vm = "/proc/sys/vm";
  const long long takt = Zahl(vm / "dirty_writeback_centisecs");
  const long long frist = Zahl(vm / "dirty_expire_centisecs");
  if (takt != 0 && frist >= 0 && frist < kMindestFristCs)
    return "vm.dirty_expire_centisecs = " + std::to_string(frist) +
           ": der Kern schriebe mitten im Fall zurück";
  long long schwelle = Zahl(vm / "dirty_background_bytes");
  if (schwelle <= 0) {
    long long verfuegbar = 0;
    std::istringstream in(DateiLesen("/proc/meminfo"));
    for (std::string name; in >> name;) {
      long long kib = 0;
      in >> kib;
      if (name == "MemAvailable:") verfuegbar = kib * 1024;
      std::string einheit;
      std::getline(in, einheit);
    }
    schwelle = verfuegbar / 100 * Zahl(vm / "dirty_background_ratio");
  }
  if (schwelle < kHoechstensSchmutzig)
    return "die Schwelle des Rückschreibens (" + std::to_string(schwelle >> 20) +
           " MiB) liegt zu tief: der Kern schriebe mitten im Fall zurück";
  if (Zahl(vm / "laptop_mode") > 0) return "vm.laptop_mode ist an";
  return {};
}

Platte::Platte(fs::path datei, fs::path wurzel, std::size_t mib)
    : datei_(std::move(datei)), wurzel_(std::move(wurzel)) {
  {
    std::ofstream f(datei_, std::ios::binary | std::ios::trunc);
  }
  fs::resize_file(datei_, mib << 20);
  // Ohne spätes Nullen der Tabellen: kein Kernfaden schreibt danach noch
  // von sich aus auf das Gerät.
  Aufrufen({"mkfs.ext4", "-q", "-F", "-b", "4096", "-E", "lazy_itable_init=0,lazy_journal_init=0",
            datei_.string()});
  Einhaengen(datei_, wurzel_, kEinhaengen);
  eingehaengt_ = true;
  geraet_ = GeraetVon(wurzel_);
  if (geraet_.rfind("/dev/loop", 0) != 0) throw std::runtime_error("kein Loop-Gerät unter " + wurzel_.string());
}

Platte::~Platte() {
  if (eingehaengt_) Aushaengen(wurzel_);
  std::error_code fehler;
  fs::remove(datei_, fehler);
}

void Platte::Sichern() const {
  const int fd = ::open(wurzel_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) throw std::runtime_error("syncfs " + wurzel_.string());
  ::close(fd);
}

void Platte::Abziehen(const fs::path& ziel) const {
  const fs::path inflight = fs::path("/sys/block") / fs::path(geraet_).filename() / "inflight";
  const auto ende = std::chrono::steady_clock::now() + 10s;
  for (;;) {
    std::istringstream in(DateiLesen(inflight));
    long lesen = -1, schreiben = -1;
    in >> lesen >> schreiben;
    if (lesen == 0 && schreiben == 0) break;
    if (std::chrono::steady_clock::now() > ende) throw std::runtime_error(geraet_ + " wird nicht still");
    std::this_thread::sleep_for(1ms);
  }
  fs::copy_file(datei_, ziel, fs::copy_options::overwrite_existing);
}

Abzug::Abzug(fs::path datei, fs::path wurzel) : datei_(std::move(datei)), wurzel_(std::move(wurzel)) {
  Einhaengen(datei_, wurzel_, "loop");
  eingehaengt_ = true;
}

Abzug::~Abzug() {
  if (eingehaengt_) Aushaengen(wurzel_);
  std::error_code fehler;
  fs::remove(datei_, fehler);
}

namespace {

std::string Muster(int nummer) {
  return "bestand-waechter-" + std::to_string(::getpid()) + "-" + std::to_string(nummer) + "|";
}

}  // namespace

Waechter::Waechter(const fs::path& ordner) : platte_(ordner / "waechter.img", ordner / "waechter", 16) {}

void Waechter::Stellen() {
  ++nummer_;
  std::string inhalt;
  const std::string m = Muster(nummer_);
  while (inhalt.size() < (64u << 10)) inhalt += m;
  // Der Name über append: "w" + to_string meldet g++ 12 mit -O2 fälschlich
  // als überlappendes Kopieren (-Wrestrict).
  std::string name = "w";
  name.append(std::to_string(nummer_));
  std::ofstream f(platte_.Wurzel() / name, std::ios::binary);
  f << inhalt;
}

bool Waechter::Eingegriffen() const {
  const std::string abbild = DateiLesen(platte_.Datei());
  for (int n = 1; n <= nummer_; ++n)
    if (abbild.find(Muster(n)) != std::string::npos) return true;
  return false;
}
