// Vermerke und Dateigrenze für Kindprozesse der Tests.
#include "support/kindprozess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

void VermerkAnhaengen(const std::string& datei, std::string_view text) {
  const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  // _exit runs no exit handlers and flushes no stdio buffers, so a forked child does not repeat
  // output inherited from its parent.
  if (fd < 0) ::_exit(90);
  // Text and line end go out in one write; a short write counts as failure.
  const std::string zeile = std::string(text) + "\n";
  if (::write(fd, zeile.data(), zeile.size()) != static_cast<ssize_t>(zeile.size())) ::_exit(91);
  ::close(fd);
}

void DateigroesseBegrenzen(std::uint64_t grenze) {
  const rlimit r{static_cast<rlim_t>(grenze), static_cast<rlim_t>(grenze)};
  ::setrlimit(RLIMIT_FSIZE, &r);
  ::signal(SIGXFSZ, SIG_IGN);
}
