// FehlerAbbruch in Tests und Fuzz-Zielen: statt das Programm zu beenden,
// wirft die Behandlung Code und Ort zurück in den Test. Prüfen, dass ein
// Ablauf so endet: ErwarteAbbruch (support/abbruch_erwarten.h).
#pragma once

#include <stdexcept>
#include <string>

#include "plattform/cp437.h"

struct AbbruchAusgeloest : std::runtime_error {
  int code;
  std::string ort;
  AbbruchAusgeloest(int c, std::string o);
};

// Die Behandlung für FehlerBehandlungSetzen: wirft AbbruchAusgeloest mit
// den Bytes des Orts.
[[noreturn]] void AbbruchWerfen(int code, const Cp437Text& ort);
