// Die Dateischicht: jeder Name wird geprüft und relativ zum Handle des
// Datenordners geöffnet; Speichern ersetzt eine Datei atomar.
#include "plattform/dateien.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Öffnen wird so oft versucht, mit dieser Pause dazwischen.
constexpr int kVersuche = 5;
constexpr long kPauseNs = 20L * 1000 * 1000;

// Rechte einer neu angelegten Datei (die umask zieht das Ihre noch ab).
constexpr mode_t kNeueRechte = 0644;

std::atomic<unsigned> tempZaehler{0};

void Pause() {
  timespec rest{0, kPauseNs};
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

// Führt einen Versuch aus, bis er gelingt oder die Versuche aufgebraucht
// sind; zählt der Code des letzten Versuchs.
template <class Versuch>
int MitWiederholung(Versuch versuch) {
  int code = kOk;
  for (int i = 0; i < kVersuche; ++i) {
    code = versuch();
    if (code == kOk) return kOk;
    if (i + 1 < kVersuche) Pause();
  }
  return code;
}

int AllesSchreiben(int fd, std::string_view daten) {
  std::size_t geschrieben = 0;
  while (geschrieben < daten.size()) {
    const ssize_t n = ::write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FehlercodeSchreiben(errno);
    }
    if (n == 0) return kSchreibfehler;  // kurzes Schreiben
    geschrieben += static_cast<std::size_t>(n);
  }
  return kOk;
}

// close meldet auf manchen Dateisystemen erst hier einen vollen Datenträger.
int Schliessen(int fd) {
  if (::close(fd) != 0 && errno != EINTR) return FehlercodeSchreiben(errno);
  return kOk;
}

char Klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool GleichOhneGross(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Klein(a[i]) != Klein(b[i])) return false;
  return true;
}

std::string NeuerTempName() {
  return std::string(kTempPraefix) + std::to_string(::getpid()) + "-" +
         std::to_string(tempZaehler.fetch_add(1));
}

}  // namespace

int FehlercodeOeffnen(int err) {
  switch (err) {
    case ENOENT:
      return kNichtGefunden;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPfadNichtGefunden;
    case EMFILE:
    case ENFILE:
      return kZuVieleDateien;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kSchreibfehler;
    default:  // EACCES, EPERM, EISDIR, EROFS und alles andere
      return kZugriffVerweigert;
  }
}

int FehlercodeSchreiben(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kZugriffVerweigert;
    default:  // ENOSPC, EDQUOT, EFBIG, EIO …: das Schreiben ließ sich nicht vollenden
      return kSchreibfehler;
  }
}

bool BloserName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

bool ArtikeldateiNameZulaessig(std::string_view name) {
  if (!BloserName(name)) return false;
  for (std::string_view eigen : {"Kunden.dat", "rechen.dat", "LPT1"})
    if (GleichOhneGross(name, eigen)) return false;
  // Eine Datei mit diesem Anfang räumte der nächste Start als Temporärdatei weg.
  if (name.size() >= kTempPraefix.size() &&
      GleichOhneGross(name.substr(0, kTempPraefix.size()), kTempPraefix))
    return false;
  return true;
}

Dateien::Dateien(std::string ordner) : ordner_(std::move(ordner)) {}

Dateien::~Dateien() {
  if (fd_ >= 0) ::close(fd_);  // gibt auch die Sperre frei
}

int Dateien::Oeffnen() {
  if (fd_ >= 0) return kOk;
  return MitWiederholung([&] {
    fd_ = ::open(ordner_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd_ < 0 ? FehlercodeOeffnen(errno) : kOk;
  });
}

int Dateien::Bereit() { return fd_ >= 0 ? kOk : Oeffnen(); }

bool Dateien::Sperren() {
  if (gesperrt_) return true;
  if (Bereit() != kOk) return false;
  // Die Sperre liegt auf dem Ordner selbst: rename ersetzt die Datendateien
  // und nähme eine Sperre auf ihnen mit.
  gesperrt_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  return gesperrt_;
}

std::vector<std::string> Dateien::Eintraege() {
  std::vector<std::string> namen;
  if (Bereit() != kOk) return namen;
  // Eine eigene Öffnung des Ordners: ein dup teilte die Leseposition.
  const int lfd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lfd < 0) return namen;
  DIR* d = ::fdopendir(lfd);
  if (d == nullptr) {
    ::close(lfd);
    return namen;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") namen.emplace_back(n);
  }
  ::closedir(d);
  return namen;
}

void Dateien::TemporaereAufraeumen() {
  // Ohne die Sperre könnten die Dateien einem laufenden Programm gehören.
  if (!gesperrt_) return;
  for (const std::string& n : Eintraege()) {
    if (n.compare(0, kTempPraefix.size(), kTempPraefix) != 0) continue;
    struct stat st {};
    if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(fd_, n.c_str(), 0);
  }
}

int Dateien::OrdnerSichern() {
  // EINVAL: das Dateisystem kennt kein fsync auf Ordnern.
  if (::fsync(fd_) != 0 && errno != EINVAL) return FehlercodeSchreiben(errno);
  return kOk;
}

std::string Dateien::Aufloesen(std::string_view name) {
  std::string genau(name);
  if (!BloserName(name) || Bereit() != kOk) return genau;
  struct stat st {};
  if (::fstatat(fd_, genau.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
    return genau;
  std::string gefunden;
  int treffer = 0;
  for (const std::string& n : Eintraege()) {
    if (GleichOhneGross(n, name)) {
      gefunden = n;
      ++treffer;
    }
  }
  // Mehrdeutig oder gar nicht: der genaue Name (für eine neue Datei).
  return treffer == 1 ? gefunden : genau;
}

bool Dateien::Existiert(std::string_view name) {
  if (!BloserName(name) || Bereit() != kOk) return false;
  const std::string echt = Aufloesen(name);
  struct stat st {};
  return ::fstatat(fd_, echt.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

int Dateien::LeerAnlegen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int fd = -1;
  // Nur lesend geöffnet: eine vorhandene schreibgeschützte Datei bleibt, wie sie ist.
  int code = MitWiederholung([&] {
    const std::string echt = Aufloesen(name);
    // Kein Folgen eines Verweises: ein verwaister Verweis legte sonst eine
    // Datei außerhalb des Datenordners an.
    fd = ::openat(fd_, echt.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kNeueRechte);
    return fd < 0 ? FehlercodeOeffnen(errno) : kOk;
  });
  if (code != kOk) return code;
  ::close(fd);
  return OrdnerSichern();
}

int Dateien::Lesen(std::string_view name, std::string& inhalt) {
  inhalt.clear();
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int fd = -1;
  // Auch ENOENT ist nur ein gescheiterter Versuch: die Datei kann eben erst
  // angelegt worden sein.
  int code = MitWiederholung([&] {
    const std::string echt = Aufloesen(name);
    fd = ::openat(fd_, echt.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FehlercodeOeffnen(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      return kZugriffVerweigert;
    }
    if (S_ISREG(st.st_mode) && st.st_size > 0) inhalt.reserve(static_cast<std::size_t>(st.st_size));
    return kOk;
  });
  if (code != kOk) return code;
  char puffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = errno == EISDIR ? kZugriffVerweigert : kLesefehler;
      inhalt.clear();
      break;
    }
    if (n == 0) break;
    inhalt.append(puffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return code;
}

int Dateien::Schreiben(std::string_view name, std::string_view inhalt) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;

  // Zuerst prüfen, ob die alte Datei beschrieben werden darf: eine
  // schreibgeschützte Datei wird nicht über rename hinweg ersetzt.
  std::string echt;
  bool vorhanden = false;
  struct stat alt {};
  int code = MitWiederholung([&] {
    echt = Aufloesen(name);
    if (::fstatat(fd_, echt.c_str(), &alt, 0) != 0) {
      if (errno != ENOENT) return FehlercodeOeffnen(errno);
      vorhanden = false;
      return kOk;
    }
    if (S_ISDIR(alt.st_mode)) return kZugriffVerweigert;
    const int w = ::openat(fd_, echt.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (w < 0) return FehlercodeOeffnen(errno);
    ::close(w);
    vorhanden = true;
    return kOk;
  });
  if (code != kOk) return code;

  std::string temp;
  int t = -1;
  code = MitWiederholung([&] {
    for (int i = 0; i < 100; ++i) {
      temp = NeuerTempName();
      t = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                   kNeueRechte);
      if (t >= 0) return kOk;
      if (errno != EEXIST) return FehlercodeOeffnen(errno);
    }
    return kZugriffVerweigert;
  });
  if (code != kOk) return code;

  if (vorhanden) {
    // Besitzer und Rechte der alten Datei; wo das Dateisystem sie nicht
    // kennt, bleibt es bei den Rechten der neuen Datei.
    if (alt.st_uid != ::geteuid() || alt.st_gid != ::getegid())
      (void)!::fchown(t, alt.st_uid, alt.st_gid);
    (void)!::fchmod(t, alt.st_mode & 07777);
  }
  code = AllesSchreiben(t, inhalt);
  if (code == kOk && ::fsync(t) != 0 && errno != EINVAL) code = FehlercodeSchreiben(errno);
  const int zu = Schliessen(t);
  if (code == kOk) code = zu;
  if (code == kOk && ::renameat(fd_, temp.c_str(), fd_, echt.c_str()) != 0)
    code = FehlercodeOeffnen(errno);
  if (code != kOk) {
    ::unlinkat(fd_, temp.c_str(), 0);
    return code;
  }
  return OrdnerSichern();
}

int Dateien::Loeschen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  const std::string echt = Aufloesen(name);
  if (::unlinkat(fd_, echt.c_str(), 0) != 0) return FehlercodeOeffnen(errno);
  return OrdnerSichern();
}

int Dateien::Anhaengen(std::string_view name, std::string_view bytes) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int fd = -1;
  int code = MitWiederholung([&] {
    const std::string echt = Aufloesen(name);
    fd = ::openat(fd_, echt.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY,
                  kNeueRechte);
    return fd < 0 ? FehlercodeOeffnen(errno) : kOk;
  });
  if (code != kOk) return code;
  code = AllesSchreiben(fd, bytes);
  const int zu = Schliessen(fd);
  return code != kOk ? code : zu;
}

int Dateien::LesenIn(std::string_view name, char* ziel, std::size_t kapazitaet, std::size_t& gelesen) {
  gelesen = 0;
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  const std::string genau(name);
  const int fd = ::openat(fd_, genau.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FehlercodeOeffnen(errno);
  int code = kOk;
  // In Stücken über einen Puffer, der im Cache bleibt: in ein großes Ziel
  // liest der Kern spürbar langsamer.
  char puffer[1 << 16];
  while (gelesen < kapazitaet) {
    const std::size_t stueck = std::min(sizeof puffer, kapazitaet - gelesen);
    const ssize_t n = ::read(fd, puffer, stueck);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = kLesefehler;
      break;
    }
    if (n == 0) break;
    std::memcpy(ziel + gelesen, puffer, static_cast<std::size_t>(n));
    gelesen += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return code;
}
