// FehlerAbbruch: der einzige Weg, auf dem das Programm wegen eines
// Dateifehlers endet. Die eigentliche Ausgabe (Konsole, Terminal, stderr,
// Prozessende) stellt das Hauptprogramm als Behandlung ein.
#pragma once

#include <string>
#include <string_view>

#include "plattform/cp437.h"

// "Runtime error 005 at KundenLaden Kunden.dat." (ohne Zeilenende), in
// CP437: ort sind Bytes wie in "Kunden.dat", ein Dateiname also so, wie er
// im Satz steht.
Cp437Text FehlerZeile(int code, std::string_view ort);

// Die Behandlung darf nicht zurückkehren (Prozessende; in Tests auch ein
// Sprung zurück in den Test).
using FehlerBehandlung = void (*)(int code, std::string_view ort);
void FehlerBehandlungSetzen(FehlerBehandlung behandlung);

[[noreturn]] void FehlerAbbruch(int code, std::string_view ort);
