// FehlerAbbruch: Zeile "Runtime error NNN at …." bilden und an die vom
// Hauptprogramm eingestellte Behandlung geben; ohne sie stderr und Ende.
#include "store/fehler.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plattform/ausgabe.h"

namespace {

std::atomic<FehlerBehandlung> behandlung_{nullptr};

}  // namespace

Cp437Text FehlerZeile(int code, const Cp437Text& ort) {
  char ziffern[16];
  std::snprintf(ziffern, sizeof ziffern, "%03d", code);
  return CP437("Runtime error ") + CP437(ziffern) + CP437(" at ") + ort + CP437(".");
}

void FehlerBehandlungSetzen(FehlerBehandlung behandlung) { behandlung_.store(behandlung); }

void FehlerAbbruch(int code, const Cp437Text& ort) {
  if (FehlerBehandlung b = behandlung_.load()) {
    b(code, ort);
    // Eine Behandlung, die zurückkehrt, darf das Programm nicht weiterlaufen lassen.
    std::abort();
  }
  const std::string zeile = FehlerZeile(code, ort).Bytes() + "\n";
  UngeprueftSchreiben(STDERR_FILENO, zeile);
  ::_exit(code);
}
