// Lesen ohne Anlegen: öffnen relativ zum Handle des Datenordners, die
// Angaben der Datei aus demselben Öffnen.
#include "plattform/nurlesen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "plattform/dateien.h"

int NurLesen(Dateien& ordner, std::string_view name, GeleseneDatei& datei) {
  // Cleared first, so that the early returns below also leave no data from a previous call.
  datei = GeleseneDatei{};
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (const int code = ordner.Oeffnen()) return code;
  datei.name = ordner.Aufloesen(name);
  const int fd = ::openat(ordner.Handle(), datei.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // errno is translated before datei is reset, because later library calls may overwrite it.
    const int code = FehlercodeOeffnen(errno);
    datei = GeleseneDatei{};
    return code;
  }
  struct stat st {};
  int code = kOk;
  if (::fstat(fd, &st) != 0) {
    code = kLesefehler;
  } else if (S_ISDIR(st.st_mode)) {
    code = kZugriffVerweigert;  // wie beim Laden des Programms
  } else {
    datei.rechte = static_cast<unsigned>(st.st_mode & 07777);
    datei.geaendert = static_cast<long long>(st.st_mtim.tv_sec);
    datei.besitzer = st.st_uid;
    datei.gruppe = st.st_gid;
    // The size only saves reallocations; the loop reads until read returns 0, so a file that has
    // grown since fstat is still read to its end.
    if (S_ISREG(st.st_mode) && st.st_size > 0) datei.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char puffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, puffer, sizeof puffer);
      if (n < 0) {
        // A read interrupted by a signal before any data arrived is simply repeated.
        if (errno == EINTR) continue;
        code = kLesefehler;
        break;
      }
      if (n == 0) break;
      datei.bytes.append(puffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // A read error halfway also discards the bytes, name and attributes collected so far, so the
  // caller never gets a partial file.
  if (code != kOk) datei = GeleseneDatei{};
  return code;
}
