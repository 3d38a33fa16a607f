// FehlerAbbruch: der einzige Weg, auf dem das Programm wegen eines
// Dateifehlers endet. Die eigentliche Ausgabe (Konsole, Terminal, stderr,
// Prozessende) stellt das Hauptprogramm als Behandlung ein.
#pragma once

#include "plattform/cp437.h"

// "Runtime error 005 at KundenLaden Kunden.dat." (ohne Zeilenende), in
// CP437 wie der Ort: ein Dateiname steht darin so, wie er im Satz steht.
Cp437Text FehlerZeile(int code, const Cp437Text& ort);

// Die Behandlung darf nicht zurückkehren (Prozessende; in Tests auch ein
// Sprung zurück in den Test).
using FehlerBehandlung = void (*)(int code, const Cp437Text& ort);
void FehlerBehandlungSetzen(FehlerBehandlung behandlung);

[[noreturn]] void FehlerAbbruch(int code, const Cp437Text& ort);
