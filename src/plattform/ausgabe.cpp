// Die Schreibschleife: nur write, damit sie auch im Notausgang gilt.
#include "plattform/ausgabe.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

int AllesSchreiben(int fd, std::string_view daten) {
  while (!daten.empty()) {
    const ssize_t n = ::write(fd, daten.data(), daten.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return -1;
    daten.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}
