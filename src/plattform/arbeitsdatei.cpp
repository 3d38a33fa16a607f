// Die Arbeitsdatei der Abrechnung in der Dateischicht: eine Textdatei, die
// während der ganzen Berechnung offen bleibt und Zeile für Zeile wächst.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "plattform/dateien.h"

namespace {

// Wie beim Öffnen der Datendateien: einige Versuche mit kurzer Pause.
constexpr int kVersuche = 5;
constexpr long kPauseNs = 20L * 1000 * 1000;

void Pause() {
  timespec rest{0, kPauseNs};
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

}  // namespace

Dateien::Arbeitsdatei::~Arbeitsdatei() {
  if (fd >= 0) ::close(fd);
}

int Dateien::ArbeitsdateiAnlegen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  // Eine noch offene Datei eines früheren Laufs gehört zu nichts mehr.
  if (arbeit_.fd >= 0) {
    ::close(arbeit_.fd);
    arbeit_.fd = -1;
  }
  int code = kOk;
  for (int i = 0; i < kVersuche; ++i) {
    const std::string echt = Aufloesen(name);
    // O_NOFOLLOW: ein Verweis dieses Namens darf keine fremde Datei leeren.
    arbeit_.fd = ::openat(fd_, echt.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (arbeit_.fd >= 0) {
      arbeit_.laenge = 0;
      return kOk;
    }
    code = FehlercodeOeffnen(errno);
    if (i + 1 < kVersuche) Pause();
  }
  return code;
}

int Dateien::ArbeitsdateiAnfuegen(std::string_view bytes) {
  if (arbeit_.fd < 0) return kZugriffVerweigert;
  std::size_t geschrieben = 0;
  int code = kOk;
  while (geschrieben < bytes.size()) {
    const ssize_t n = ::pwrite(arbeit_.fd, bytes.data() + geschrieben, bytes.size() - geschrieben,
                               static_cast<off_t>(arbeit_.laenge + static_cast<long long>(geschrieben)));
    if (n < 0) {
      if (errno == EINTR) continue;
      code = FehlercodeSchreiben(errno);
      break;
    }
    if (n == 0) {
      code = kSchreibfehler;
      break;
    }
    geschrieben += static_cast<std::size_t>(n);
  }
  if (code != kOk) {
    // Ein halb geschriebener Teil käme bei der Wiederholung doppelt in die Datei.
    (void)!::ftruncate(arbeit_.fd, static_cast<off_t>(arbeit_.laenge));
    return code;
  }
  arbeit_.laenge += static_cast<long long>(bytes.size());
  return kOk;
}

int Dateien::ArbeitsdateiSchliessen() {
  if (arbeit_.fd < 0) return kOk;
  const int fd = arbeit_.fd;
  arbeit_.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) return FehlercodeSchreiben(errno);
  return kOk;
}
