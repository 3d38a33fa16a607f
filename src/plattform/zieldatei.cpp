// Atomares Schreiben an einen beliebigen Pfad, Nachlesen und Entfernen.
#include "plattform/zieldatei.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "plattform/ausgabe.h"
#include "plattform/dateisystem.h"

namespace {

std::atomic<unsigned> zaehler{0};

// Öffnen des Zielordners: ein fehlender Ordner ist ein fehlender Pfad.
int OrdnerOeffnen(const std::string& ordner, int& fd) {
  fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) return kOk;
  if (errno == ENOENT) return kPfadNichtGefunden;
  return FehlercodeOeffnen(errno);
}

// Beendende Signale warten, solange die Temporärdatei besteht; danach
// wirken sie, wie sie eingestellt sind.
class SignaleAufschieben {
 public:
  SignaleAufschieben() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&s, sig);
    ::sigprocmask(SIG_BLOCK, &s, &alt_);
  }
  ~SignaleAufschieben() { ::sigprocmask(SIG_SETMASK, &alt_, nullptr); }
  SignaleAufschieben(const SignaleAufschieben&) = delete;
  SignaleAufschieben& operator=(const SignaleAufschieben&) = delete;

 private:
  sigset_t alt_;
};

mode_t NeueRechte() {
  const mode_t maske = ::umask(0);
  ::umask(maske);
  return 0666 & ~maske;
}

}  // namespace

std::string Zielpfad::Pfad() const {
  if (!ordner.empty() && ordner.back() == '/') return ordner + name;
  return ordner + "/" + name;
}

Zielpfad ZielpfadTeilen(const std::string& pfad) {
  const auto schnitt = pfad.rfind('/');
  if (schnitt == std::string::npos) return {".", pfad};
  return {schnitt == 0 ? "/" : pfad.substr(0, schnitt), pfad.substr(schnitt + 1)};
}

int ZielordnerPruefen(const std::string& ordner) {
  int fd = -1;
  const int code = OrdnerOeffnen(ordner, fd);
  if (fd >= 0) ::close(fd);
  return code;
}

int ZieldateiSchreiben(const Zielpfad& ziel, std::string_view inhalt) {
  int dfd = -1;
  if (const int code = OrdnerOeffnen(ziel.ordner, dfd)) return code;
  const char* name = ziel.name.c_str();
  int code = kOk;
  mode_t rechte = NeueRechte();
  struct stat alt {};
  if (ziel.name.empty() || ziel.name == "." || ziel.name == "..") {
    code = kZugriffVerweigert;
  } else if (::fstatat(dfd, name, &alt, 0) == 0) {
    // Nur eine gewöhnliche Datei wird ersetzt (nie ein Gerät wie
    // /dev/stdout), und nur, wenn sie beschrieben werden darf.
    if (!S_ISREG(alt.st_mode)) {
      code = kZugriffVerweigert;
    } else if (::faccessat(dfd, name, W_OK, AT_EACCESS) != 0) {
      code = FehlercodeOeffnen(errno);
    } else {
      rechte = alt.st_mode & 07777;
    }
  } else if (errno != ENOENT) {
    code = FehlercodeOeffnen(errno);
  }
  if (code != kOk) {
    ::close(dfd);
    return code;
  }

  SignaleAufschieben aufgeschoben;
  std::string temp;
  int t = -1;
  for (int i = 0; i < 100 && t < 0; ++i) {
    temp = "." + ziel.name + "." + std::to_string(::getpid()) + "-" +
           std::to_string(zaehler.fetch_add(1)) + ".neu";
    t = ::openat(dfd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (t < 0 && errno != EEXIST) break;
  }
  if (t < 0) {
    code = errno == EEXIST ? kZugriffVerweigert : FehlercodeOeffnen(errno);
    ::close(dfd);
    return code;
  }
  if (const int err = AllesSchreiben(t, inhalt)) code = err < 0 ? kSchreibfehler : FehlercodeSchreiben(err);
  if (code == kOk && ::fchmod(t, rechte) != 0) code = FehlercodeOeffnen(errno);
  if (code == kOk && ::fsync(t) != 0 && errno != EINVAL) code = FehlercodeSchreiben(errno);
  // close meldet auf manchen Dateisystemen erst hier einen vollen Datenträger.
  if (::close(t) != 0 && errno != EINTR && code == kOk) code = FehlercodeSchreiben(errno);
  if (code == kOk && ::renameat(dfd, temp.c_str(), dfd, name) != 0) code = FehlercodeOeffnen(errno);
  if (code != kOk) {
    ::unlinkat(dfd, temp.c_str(), 0);
  } else if (::fsync(dfd) != 0 && errno != EINVAL) {
    code = FehlercodeSchreiben(errno);
  }
  ::close(dfd);
  return code;
}

int ZieldateiLesen(const Zielpfad& ziel, std::string& inhalt) {
  inhalt.clear();
  const int fd = ::open(ziel.Pfad().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FehlercodeOeffnen(errno);
  int code = kOk;
  char puffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = kLesefehler;
      break;
    }
    if (n == 0) break;
    inhalt.append(puffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return code;
}

int ZieldateiEntfernen(const Zielpfad& ziel) {
  if (::unlink(ziel.Pfad().c_str()) != 0) return FehlercodeOeffnen(errno);
  return kOk;
}

bool ZielordnerIst(const Zielpfad& ziel, const std::string& ordner) {
  struct stat a {}, b {};
  if (::stat(ziel.ordner.c_str(), &a) != 0 || ::stat(ordner.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
