// Die Fehlerausgabe: Vergleich der Terminalgeräte über fstat.
#include "plattform/fehlerausgabe.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Das Gerät hinter einem Terminalkanal; false, wenn der Kanal keins ist.
bool Geraet(int kanal, dev_t& geraet) {
  struct stat st {};
  if (!isatty(kanal) || fstat(kanal, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  geraet = st.st_rdev;
  return true;
}

// Das Steuerterminal des Prozesses, auch über /dev/tty geöffnet (das ein
// eigenes Gerät zeigt, aber auf dieses Terminal führt).
bool IstSteuerterminal(int kanal) {
  const pid_t sitzung = tcgetsid(kanal);
  return sitzung != -1 && sitzung == getsid(0);
}

}  // namespace

bool DasselbeTerminal(int kanal, int terminal) {
  dev_t a = 0, b = 0;
  if (!Geraet(kanal, a) || !Geraet(terminal, b)) return false;
  return a == b || (IstSteuerterminal(kanal) && IstSteuerterminal(terminal));
}

bool FehlerausgabeIstDerBildschirm() {
  return DasselbeTerminal(STDERR_FILENO, STDOUT_FILENO) ||
         DasselbeTerminal(STDERR_FILENO, STDIN_FILENO);
}
