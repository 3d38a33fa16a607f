// Der Druckerkanal: sammelt die Zeilen eines Ausdrucks und gibt sie als
// einen Auftrag an den Druckspooler ("lp") oder hängt sie an die Datei
// "LPT1" im Datenordner an.
#include "plattform/drucker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "plattform/ausgabe.h"
#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "plattform/signale.h"

extern char** environ;

// ---- Drucker ----

Cp437Text Druckbar(const Cp437Text& text) {
  // Auch NUL: es erreichte sonst die Datei "LPT1" und den Spooler als
  // Textende.
  Cp437Text druck(text);
  for (std::uint8_t& c : druck.Codes())
    if (c < 0x20) c = ' ';
  return druck;
}

bool Drucker::TextAusgeben(const Cp437Text& s) { return Schreiben(Druckbar(s)); }

bool Drucker::ZeichenAusgeben(std::uint8_t c) { return TextAusgeben(Cp437Text(1, c)); }

bool Drucker::ZeilenEnde() { return Zeilenwechsel(); }

bool Drucker::Schreiben(const Cp437Text& text) {
  zeile_ += text;
  offeneZeile_ = true;
  return true;
}

bool Drucker::Zeilenwechsel() {
  zeilen_.push_back(std::move(zeile_));
  zeile_.clear();
  offeneZeile_ = false;
  return true;
}

bool Drucker::DruckEnde() {
  // Eine letzte Zeile ohne Zeilenende wird mitgedruckt.
  if (offeneZeile_) Zeilenwechsel();
  bool ok = true;
  if (!zeilen_.empty()) ok = Abgeben(zeilen_);
  Verwerfen();
  return ok;
}

void Drucker::Verwerfen() {
  zeilen_.clear();
  zeile_.clear();
  offeneZeile_ = false;
}

// ---- SystemDrucker ----

namespace {

// Der Befehl "lp" im Suchpfad; leer, wenn es keinen gibt. Nur absolute
// Verzeichnisse zählen: ein leerer oder relativer Eintrag stünde für den
// Datenordner, und aus dem wird nie ein Programm gestartet.
std::string LpSuchen() {
  const char* pfad = std::getenv("PATH");
  if (!pfad) return {};
  std::string_view rest(pfad);
  while (true) {
    const auto doppelpunkt = rest.find(':');
    const std::string_view eintrag = rest.substr(0, doppelpunkt);
    if (!eintrag.empty() && eintrag[0] == '/') {
      std::string kandidat(eintrag);
      if (kandidat.back() != '/') kandidat += '/';
      kandidat += "lp";
      struct stat st {};
      if (stat(kandidat.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          access(kandidat.c_str(), X_OK) == 0)
        return kandidat;
    }
    if (doppelpunkt == std::string_view::npos) return {};
    rest.remove_prefix(doppelpunkt + 1);
  }
}

// Ein Auftrag an den Spooler: Text auf stdin, seine Ausgaben verworfen.
// Ein vorzeitig beendeter Spooler ist ein Druckfehler, kein Signal.
bool AnSpooler(Signale& signale, const std::string& lp, const std::string& text) {
  int rohr[2];
  if (pipe2(rohr, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, rohr[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  // Der Spooler beginnt mit den üblichen Signalen, nicht mit den vom
  // Programm ignorierten.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  signale.FuerKindEinrichten(attr);

  std::string name = "lp";
  char* argv[] = {name.data(), nullptr};
  pid_t pid = -1;
  const int fehler = posix_spawn(&pid, lp.c_str(), &aktionen, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&aktionen);
  posix_spawnattr_destroy(&attr);
  close(rohr[0]);
  if (fehler != 0) {
    close(rohr[1]);
    return false;
  }

  const bool geschrieben = signale.OhneSigpipe([&] { return AllesSchreiben(rohr[1], text) == kOk; });
  close(rohr[1]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return geschrieben && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

SystemDrucker::SystemDrucker(Dateien& dateien, Signale& signale) : dateien_(dateien), signale_(signale) {}

bool SystemDrucker::Abgeben(const std::vector<Cp437Text>& zeilen) {
  const std::string lp = LpSuchen();
  if (!lp.empty()) {
    std::string text;
    for (const auto& z : zeilen) text += Cp437NachUtf8(z) + "\n";
    return AnSpooler(signale_, lp, text);
  }
  std::string bytes;
  for (const auto& z : zeilen) bytes += z.Bytes() + "\r\n";
  // Ein "LPT1", das ein Rohr ohne Leser ist, lässt den Druck scheitern.
  return signale_.OhneSigpipe([&] { return dateien_.Anhaengen("LPT1", bytes) == kOk; });
}
