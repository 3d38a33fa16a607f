// Die Schreibschleife: nur write, damit sie auch im Notausgang gilt.
#include "plattform/ausgabe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

Fehlercode FehlercodeAusgabe(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG ? kSchreibfehler : kZugriffVerweigert;
}

// Die Schleife beider; fehlercode übersetzt die errno.
Fehlercode Schreibschleife(int fd, std::string_view daten, int geduldMs, Fehlercode (*fehlercode)(int)) {
  while (!daten.empty()) {
    const ssize_t n = ::write(fd, daten.data(), daten.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && geduldMs > 0) {
        pollfd p{fd, POLLOUT, 0};
        const int bereit = ::poll(&p, 1, geduldMs);
        // Ein Signal unterbricht nur das Warten; die Frist beginnt neu.
        if (bereit > 0 || (bereit < 0 && errno == EINTR)) continue;
        if (bereit == 0) errno = EAGAIN;
      }
      return fehlercode(errno);
    }
    if (n == 0) return kSchreibfehler;
    daten.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOk;
}

}  // namespace

Fehlercode AllesSchreiben(int fd, std::string_view daten, int geduldMs) {
  return Schreibschleife(fd, daten, geduldMs, FehlercodeSchreiben);
}

Fehlercode AusgabeSchreiben(int fd, std::string_view daten) {
  return Schreibschleife(fd, daten, 0, FehlercodeAusgabe);
}

void UngeprueftSchreiben(int fd, std::string_view daten) { (void)AllesSchreiben(fd, daten); }
