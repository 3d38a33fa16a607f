// Die Schreibschleife: nur write, damit sie auch im Notausgang gilt.
#include "plattform/ausgabe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

Fehlercode AllesSchreiben(int fd, std::string_view daten, int geduldMs) {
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
      return FehlercodeSchreiben(errno);
    }
    if (n == 0) return kSchreibfehler;
    daten.remove_prefix(static_cast<std::size_t>(n));
  }
  return kOk;
}

void UngeprueftSchreiben(int fd, std::string_view daten) { (void)AllesSchreiben(fd, daten); }
