// FehlerAbbruch: Zeile "Runtime error NNN at …." bilden und an die vom
// Hauptprogramm eingestellte Behandlung geben; ohne sie stderr und Ende.
#include "store/fehler.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "plattform/ausgabe.h"

namespace {

std::atomic<FehlerBehandlung> behandlung_{nullptr};

}  // namespace

Cp437Text FehlerZeile(int code, std::string_view ort) {
  char ziffern[16];
  std::snprintf(ziffern, sizeof ziffern, "%03d", code);
  std::string zeile = "Runtime error ";
  zeile += ziffern;
  zeile += " at ";
  zeile += ort;
  zeile += '.';
  return Cp437Text::AusBytes(std::move(zeile));
}

void FehlerBehandlungSetzen(FehlerBehandlung behandlung) { behandlung_.store(behandlung); }

void FehlerAbbruch(int code, std::string_view ort) {
  if (FehlerBehandlung b = behandlung_.load()) {
    b(code, ort);
    // Eine Behandlung, die zurückkehrt, darf das Programm nicht weiterlaufen lassen.
    std::abort();
  }
  const std::string zeile = FehlerZeile(code, ort).Bytes() + "\n";
  UngeprueftSchreiben(STDERR_FILENO, zeile);
  ::_exit(code);
}
