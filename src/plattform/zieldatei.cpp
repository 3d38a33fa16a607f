// Atomares Schreiben an einen beliebigen Pfad, Nachlesen und Entfernen:
// die Schritte des Dateisystems (OrdnerDateisystem) auf dem Ordner des Ziels.
#include "plattform/zieldatei.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"

namespace {

// Öffnen des Zielordners: ein fehlender Ordner ist ein fehlender Pfad.
int OrdnerOeffnen(OrdnerDateisystem& fs) {
  const int code = fs.OrdnerOeffnen();
  return code == kNichtGefunden ? kPfadNichtGefunden : code;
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
  OrdnerDateisystem fs(ordner);
  return OrdnerOeffnen(fs);
}

int ZieldateiSchreiben(const Zielpfad& ziel, std::string_view inhalt) {
  OrdnerDateisystem fs(ziel.ordner);
  if (const int code = OrdnerOeffnen(fs)) return code;
  if (ziel.name.empty() || ziel.name == "." || ziel.name == "..") return kZugriffVerweigert;
  // Die neue Datei erhält Besitzer und Rechte der alten; ohne alte die
  // gewöhnlichen Rechte.
  Dateiangaben alt;
  int code = fs.Status(ziel.name, Verweis::kFolgen, alt);
  if (code == kNichtGefunden) {
    alt = Dateiangaben{};
    alt.rechte = NeueRechte();
    alt.besitzer = ::geteuid();
    alt.gruppe = ::getegid();
  } else if (code != kOk) {
    return code;
  } else if (!alt.gewoehnlich) {
    // Nur eine gewöhnliche Datei wird ersetzt (nie ein Gerät wie /dev/stdout).
    return kZugriffVerweigert;
  } else if (::faccessat(AT_FDCWD, ziel.Pfad().c_str(), W_OK, AT_EACCESS) != 0) {
    // Eine schreibgeschützte Datei wird nicht über rename hinweg ersetzt.
    return FehlercodeOeffnen(errno);
  }

  SignaleAufschieben aufgeschoben;
  std::string temp;
  int t = -1;
  if ((code = fs.TempAnlegen(temp, t)) != kOk) return code;
  fs.RechteUebernehmen(t, alt);
  code = fs.Schreiben(t, inhalt);
  if (code == kOk) code = fs.Sichern(t);
  const int zu = fs.Schliessen(t);
  if (code == kOk) code = zu;
  if (code == kOk) code = fs.Umbenennen(temp, ziel.name);
  if (code != kOk) {
    fs.Loeschen(temp);
    return code;
  }
  return fs.OrdnerSichern();
}

int ZieldateiLesen(const Zielpfad& ziel, std::string& inhalt) {
  OrdnerDateisystem fs(ziel.ordner);
  Dateien dateien(fs);
  Dateiangaben angaben;
  return dateien.NurLesen(ziel.name, inhalt, angaben);
}

int ZieldateiEntfernen(const Zielpfad& ziel) {
  OrdnerDateisystem fs(ziel.ordner);
  if (const int code = OrdnerOeffnen(fs)) return code;
  return fs.Loeschen(ziel.name);
}

bool ZielordnerIst(const Zielpfad& ziel, const std::string& ordner) {
  struct stat a {}, b {};
  if (::stat(ziel.ordner.c_str(), &a) != 0 || ::stat(ordner.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
