// Das echte Dateisystem: openat und Verwandte auf dem Handle des
// Datenordners, errno übersetzt in die Fehlercodes des Programms.
#include "plattform/ordner_dateisystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <utility>

#include "plattform/ausgabe.h"

namespace {

// Rechte einer neu angelegten Datei (die umask zieht das Ihre noch ab).
constexpr mode_t kNeueRechte = 0644;

// Die Anzeige des Speicherns (Dateisystem::SpeichernSperren): geteilte
// Sperren der offenen Dateibeschreibung (OFD) auf Bereichen des Ordners,
// unabhängig von seiner Sperre gegen ein zweites Programm (flock). Ein
// Byte an Stelle 0: es speichert. Ein Byte an Stelle z ≥ 1: der Zähler z;
// ein Befehl fragt nach dem ersten gesperrten Byte ab 1. Eine Sperre der
// Dateibeschreibung bleibt, bis sie geschlossen ist, auch wenn das
// Programm den Ordner anderswo noch einmal öffnet und schließt.
constexpr off_t kMarke = 0;

// Setzt (F_RDLCK) oder löst (F_UNLCK) die Sperre auf einem Byte.
int Bereich(int fd, short art, std::uint64_t stelle) {
  struct flock f {};
  f.l_type = art;
  f.l_whence = SEEK_SET;
  f.l_start = static_cast<off_t>(stelle);
  f.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &f);
}

// Ob jemand einen Bereich ab stelle (laenge 0: bis zum Ende) gesperrt
// hält; wo der erste beginnt.
int Gesperrt(int fd, std::uint64_t stelle, off_t laenge, bool& gesperrt, std::uint64_t& beginn) {
  struct flock f {};
  f.l_type = F_WRLCK;  // nur gefragt: jede fremde Sperre stünde ihr entgegen
  f.l_whence = SEEK_SET;
  f.l_start = static_cast<off_t>(stelle);
  f.l_len = laenge;
  if (::fcntl(fd, F_OFD_GETLK, &f) != 0) return -1;
  gesperrt = f.l_type != F_UNLCK;
  beginn = gesperrt ? static_cast<std::uint64_t>(f.l_start) : 0;
  return 0;
}

// Ein Dateisystem, das solche Sperren nicht kennt.
bool OhneSperren(int err) { return err == EINVAL || err == EOPNOTSUPP || err == ENOSYS; }

// Der erste Zähler eines Programmlaufs: die Uhrzeit in Mikrosekunden. So
// gleicht kein Zähler eines neuen Laufs dem eines alten, den ein Befehl
// noch gesehen hat.
std::uint64_t ErsterZaehler() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  const std::uint64_t us =
      static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
  return us > 0 ? us : 1;
}

// So viele Namen versucht TempAnlegen, bevor es aufgibt.
constexpr int kTempNamen = 100;

std::atomic<unsigned> tempZaehler{0};

// Die Prozessnummer im Namen, einmal erfragt; ein Kindprozess fragt nach
// dem fork neu. Träfe ein Name doch eine vorhandene Datei, nähme
// TempAnlegen (O_EXCL) den nächsten.
std::atomic<pid_t> tempPid{0};

void PidVergessen() { tempPid.store(0); }

pid_t TempPid() {
  pid_t pid = tempPid.load();
  if (pid == 0) {
    static const bool einmal = ::pthread_atfork(nullptr, nullptr, PidVergessen) == 0;
    (void)einmal;
    pid = ::getpid();
    tempPid.store(pid);
  }
  return pid;
}

std::string NeuerTempName() {
  return std::string(kTempPraefix) + std::to_string(TempPid()) + "-" +
         std::to_string(tempZaehler.fetch_add(1));
}

// Die Flags jeder Öffnungsart. Kein Öffnen erbt den Deskriptor in ein
// Kindprogramm (den Druckspooler) oder macht eine Datei zum Terminal, und
// keines wartet: ein Rohr ohne Gegenseite hielte das Programm sonst für
// immer im open, samt der Sperre des Ordners.
int Flags(Oeffnung art) {
  constexpr int immer = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Eine Datendatei ist nie ein Verweis: über ihn läse das Programm eine
  // fremde Datei und speicherte daneben eine neue.
  constexpr int daten = immer | O_NOFOLLOW;
  switch (art) {
    case Oeffnung::kLesen:
      return O_RDONLY | daten;
    case Oeffnung::kLeerAnlegen:
      // Nur lesend: eine vorhandene schreibgeschützte Datei bleibt, wie sie ist.
      return O_RDONLY | O_CREAT | daten;
    case Oeffnung::kAnhaengen:
      // Der Drucker darf ein Verweis und ein Gerät sein; angelegt wird erst
      // im zweiten Schritt, wenn er fehlt (Oeffnen).
      return O_WRONLY | O_APPEND | immer;
    case Oeffnung::kErsetzen:
      return O_WRONLY | O_CREAT | O_TRUNC | daten;
    case Oeffnung::kPruefen:
      return O_WRONLY | daten;
  }
  return O_RDONLY | daten;
}

// Nimmt O_NONBLOCK wieder weg; eine gewöhnliche Datei schreibt und liest
// dann wie gewohnt ganz.
bool Blockierend(int fd) {
  const int fl = ::fcntl(fd, F_GETFL);
  return fl >= 0 && ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0;
}

// Was ein offener Deskriptor ist, bevor ein Byte fließt: eine Datendatei
// muss eine gewöhnliche Datei sein (ein Ordner, Rohr, Gerät: 5), der
// Drucker darf alles sein. Bei einem Fehler ist fd geschlossen.
Fehlercode Pruefen(int fd, Oeffnung art) {
  const bool datendatei = art != Oeffnung::kAnhaengen;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return FehlercodeOeffnen(err);
  }
  const bool gewoehnlich = S_ISREG(st.st_mode);
  if (datendatei && !gewoehnlich) {
    ::close(fd);
    return kZugriffVerweigert;
  }
  // Ein Gerät oder Rohr als Drucker bleibt ohne Warten offen: nimmt es
  // nichts mehr an, scheitert der Druck, statt das Programm anzuhalten.
  // Nur ein Handle, das schreibt, wird blockierend; eine gewöhnliche Datei
  // liest auch ohne Warten ganz (meldet ein Dateisystem doch EAGAIN, wird
  // sie beim Lesen blockierend), und die Probe und das leere Anlegen
  // schließen, ohne ein Byte zu bewegen.
  const bool schreibt = art == Oeffnung::kAnhaengen || art == Oeffnung::kErsetzen;
  if (gewoehnlich && schreibt && !Blockierend(fd)) {
    const int err = errno;
    ::close(fd);
    return FehlercodeOeffnen(err);
  }
  return kOk;
}

// Was stat über einen Eintrag weiß, in den Angaben des Dateisystems.
Dateiangaben AngabenAus(const struct stat& st) {
  Dateiangaben angaben;
  angaben.ordner = S_ISDIR(st.st_mode);
  angaben.gewoehnlich = S_ISREG(st.st_mode);
  angaben.verweis = S_ISLNK(st.st_mode);
  angaben.rechte = st.st_mode & 07777;
  angaben.besitzer = st.st_uid;
  angaben.gruppe = st.st_gid;
  angaben.geaendert = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  angaben.geraet = st.st_dev;
  angaben.knoten = st.st_ino;
  return angaben;
}

}  // namespace

Fehlercode FehlercodeOeffnen(int err) {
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

Fehlercode FehlercodeSchreiben(int err) {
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

OrdnerDateisystem::OrdnerDateisystem(std::string ordner)
    : ordner_(std::move(ordner)), euid_(::geteuid()), egid_(::getegid()) {}

OrdnerDateisystem::~OrdnerDateisystem() {
  if (fd_ >= 0) ::close(fd_);
}

Fehlercode OrdnerDateisystem::OrdnerOeffnen() {
  if (fd_ >= 0) return kOk;
  fd_ = ::open(ordner_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd_ < 0 ? FehlercodeOeffnen(errno) : kOk;
}

Fehlercode OrdnerDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  const std::string n(name);
  handle = ::openat(fd_, n.c_str(), Flags(art), kNeueRechte);
  if (handle < 0 && errno == ENOENT && art == Oeffnung::kAnhaengen) {
    // Ein fehlender Drucker wird eine Datei im Ordner; ein verwaister
    // Verweis (ELOOP → 3) legt nichts an seinem Ziel an.
    handle = ::openat(fd_, n.c_str(), Flags(art) | O_CREAT | O_NOFOLLOW, kNeueRechte);
  }
  if (handle < 0) return FehlercodeOeffnen(errno);
  if (Fehlercode code = Pruefen(handle, art)) {
    handle = -1;
    return code;
  }
  return kOk;
}

Fehlercode OrdnerDateisystem::TempAnlegen(std::string& name, int& handle) {
  for (int i = 0; i < kTempNamen; ++i) {
    name = NeuerTempName();
    handle = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                      kNeueRechte);
    if (handle >= 0) return kOk;
    if (errno != EEXIST) return FehlercodeOeffnen(errno);
  }
  return kZugriffVerweigert;
}

Fehlercode OrdnerDateisystem::Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) {
  gelesen = 0;
  for (;;) {
    const ssize_t n = ::read(handle, ziel, hoechstens);
    if (n >= 0) {
      gelesen = static_cast<std::size_t>(n);
      return kOk;
    }
    if (errno == EAGAIN && Blockierend(handle)) continue;
    if (errno != EINTR) return errno == EISDIR ? kZugriffVerweigert : kLesefehler;
  }
}

Fehlercode OrdnerDateisystem::Schreiben(int handle, std::string_view bytes) {
  // Die Frist gilt nur einem Drucker, der ohne Warten offen ist.
  return AllesSchreiben(handle, bytes, druckerGeduldMs_);
}

Fehlercode OrdnerDateisystem::Kuerzen(int handle, std::uint64_t laenge) {
  if (::ftruncate(handle, static_cast<off_t>(laenge)) != 0) return FehlercodeSchreiben(errno);
  if (::lseek(handle, static_cast<off_t>(laenge), SEEK_SET) < 0) return FehlercodeSchreiben(errno);
  return kOk;
}

Fehlercode OrdnerDateisystem::Sichern(int handle) {
  // EINVAL: das Dateisystem kennt kein fsync.
  if (::fsync(handle) != 0 && errno != EINVAL) return FehlercodeSchreiben(errno);
  return kOk;
}

void OrdnerDateisystem::RechteUebernehmen(int handle, const Dateiangaben& vorbild) {
  // Wo das Dateisystem Besitzer oder Rechte nicht kennt, bleibt es bei
  // denen der neuen Datei.
  if (vorbild.besitzer != euid_ || vorbild.gruppe != egid_)
    (void)!::fchown(handle, vorbild.besitzer, vorbild.gruppe);
  (void)!::fchmod(handle, static_cast<mode_t>(vorbild.rechte & 07777));
}

Fehlercode OrdnerDateisystem::Schliessen(int handle) {
  // Nach EINTR ist der Deskriptor unter Linux schon geschlossen.
  if (::close(handle) != 0 && errno != EINTR) return FehlercodeSchreiben(errno);
  return kOk;
}

Fehlercode OrdnerDateisystem::Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) {
  angaben = {};
  const std::string n(name);
  struct stat st {};
  if (::fstatat(fd_, n.c_str(), &st, verweis == Verweis::kFolgen ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
    return FehlercodeOeffnen(errno);
  angaben = AngabenAus(st);
  return kOk;
}

Fehlercode OrdnerDateisystem::OrdnerStatus(Dateiangaben& angaben) {
  angaben = {};
  struct stat st {};
  if (::stat(ordner_.c_str(), &st) != 0) return FehlercodeOeffnen(errno);
  angaben = AngabenAus(st);
  return kOk;
}

Fehlercode OrdnerDateisystem::Schreibrecht(std::string_view name) {
  const std::string n(name);
  return ::faccessat(fd_, n.c_str(), W_OK, AT_EACCESS) == 0 ? kOk : FehlercodeOeffnen(errno);
}

Dateiangaben OrdnerDateisystem::NeueAngaben(std::uint32_t rechte) {
  // Die umask lässt sich nur lesen, indem man sie setzt.
  const mode_t maske = ::umask(0);
  ::umask(maske);
  Dateiangaben a;
  a.gewoehnlich = true;
  a.rechte = rechte & 07777 & ~static_cast<std::uint32_t>(maske);
  a.besitzer = euid_;
  a.gruppe = egid_;
  return a;
}

Fehlercode OrdnerDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  const std::string a(alt), n(neu);
  return ::renameat(fd_, a.c_str(), fd_, n.c_str()) == 0 ? kOk : FehlercodeOeffnen(errno);
}

Fehlercode OrdnerDateisystem::UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) {
  const std::string a(alt), n(neu);
  // In einem Schritt, wo das Dateisystem es kann.
  if (::renameat2(fd_, a.c_str(), fd_, n.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  if (errno == EEXIST) return kVorhanden;
  if (errno != EINVAL && errno != ENOSYS) return FehlercodeOeffnen(errno);
  // Sonst als zweiter Name, den link nur anlegt, wo keiner ist, und dann
  // ohne den alten. Kennt das Dateisystem auch das nicht, scheitert es: ein
  // Prüfen mit anschließendem rename könnte eine eben entstandene Datei
  // ersetzen.
  if (::linkat(fd_, a.c_str(), fd_, n.c_str(), 0) != 0)
    return errno == EEXIST ? kVorhanden : FehlercodeOeffnen(errno);
  if (::unlinkat(fd_, a.c_str(), 0) != 0) {
    const int err = errno;
    // Zurück zum alten Stand: neu ist nur ein zweiter Name derselben Datei.
    (void)::unlinkat(fd_, n.c_str(), 0);
    return FehlercodeOeffnen(err);
  }
  return kOk;
}

Fehlercode OrdnerDateisystem::Loeschen(std::string_view name) {
  const std::string n(name);
  return ::unlinkat(fd_, n.c_str(), 0) == 0 ? kOk : FehlercodeOeffnen(errno);
}

Fehlercode OrdnerDateisystem::Eintraege(std::vector<std::string>& namen) {
  namen.clear();
  // Eine eigene Öffnung des Ordners: ein dup teilte die Leseposition.
  const int lfd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lfd < 0) return FehlercodeOeffnen(errno);
  DIR* d = ::fdopendir(lfd);
  if (d == nullptr) {
    const int err = errno;
    ::close(lfd);
    return FehlercodeOeffnen(err);
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n != "." && n != "..") namen.emplace_back(n);
  }
  ::closedir(d);
  return kOk;
}

Fehlercode OrdnerDateisystem::OrdnerSichern() {
  // EINVAL: das Dateisystem kennt kein fsync auf Ordnern.
  if (::fsync(fd_) != 0 && errno != EINVAL) return FehlercodeSchreiben(errno);
  return kOk;
}

Fehlercode OrdnerDateisystem::DateisystemSichern() {
  // Auch den Inhalt schon geschlossener Dateien; gemeldet werden dabei
  // Schreibfehler jeder Datei dieses Dateisystems seit dem Öffnen des Ordners.
  if (::syncfs(fd_) != 0) return FehlercodeSchreiben(errno);
  return kOk;
}

Fehlercode OrdnerDateisystem::FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) {
  bytes = 0;
  block = 0;
  struct statvfs s;
  if (::fstatvfs(fd_, &s) != 0) return FehlercodeOeffnen(errno);
  // f_frsize 0 meldet manches ältere Dateisystem; dann gilt f_bsize.
  block = s.f_frsize != 0 ? s.f_frsize : s.f_bsize;
  if (block == 0) block = 1;
  const std::uint64_t frei = s.f_bavail;
  bytes = frei > UINT64_MAX / block ? UINT64_MAX : frei * block;
  return kOk;
}

bool OrdnerDateisystem::Sperren() {
  return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

Fehlercode OrdnerDateisystem::SpeichernSperren() {
  // Erst die Marke, dann der neue Zähler, dann der alte weg: wer den
  // alten Zähler noch sah, sieht danach die Marke oder den neuen.
  if (Bereich(fd_, F_RDLCK, kMarke) != 0) return OhneSperren(errno) ? kOk : FehlercodeOeffnen(errno);
  const std::uint64_t neu = zaehler_ == 0 ? ErsterZaehler() : zaehler_ + 1;
  if (Bereich(fd_, F_RDLCK, neu) != 0) {
    const int err = errno;
    (void)Bereich(fd_, F_UNLCK, kMarke);
    return FehlercodeOeffnen(err);
  }
  if (zaehler_ != 0) (void)Bereich(fd_, F_UNLCK, zaehler_);
  zaehler_ = neu;
  return kOk;
}

Fehlercode OrdnerDateisystem::SpeichernFreigeben() {
  if (Bereich(fd_, F_UNLCK, kMarke) != 0 && !OhneSperren(errno)) return FehlercodeOeffnen(errno);
  return kOk;
}

Fehlercode OrdnerDateisystem::SpeicherstandLesen(Speicherstand& stand) {
  stand = {};
  bool gesperrt = false;
  std::uint64_t beginn = 0;
  // Der Zähler zuerst: ein Speichern, das danach beginnt, ändert ihn;
  // eines, das davor begann, zeigt danach noch die Marke.
  if (Gesperrt(fd_, kMarke + 1, 0, gesperrt, beginn) != 0)
    return OhneSperren(errno) ? kOk : FehlercodeOeffnen(errno);
  const std::uint64_t zaehler = beginn;
  if (Gesperrt(fd_, kMarke, 1, gesperrt, beginn) != 0) return OhneSperren(errno) ? kOk : FehlercodeOeffnen(errno);
  stand.zaehler = zaehler;
  stand.speichert = gesperrt;
  return kOk;
}

void OrdnerDateisystem::Pause(int ms) {
  timespec rest{ms / 1000, static_cast<long>(ms % 1000) * 1000L * 1000L};
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}
