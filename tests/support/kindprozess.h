// Hilfen für Tests, die in einem Kindprozess laufen, weil der Prozess
// wirklich enden oder eingeschränkt sein muss: Vermerke, die das Ende
// überleben, und ein voller Datenträger.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Hängt text als Zeile an die Datei an, ohne Puffer: für Vermerke aus einem
// Kindprozess. Schlägt es fehl, endet der Prozess mit 90 oder 91.
void VermerkAnhaengen(const std::string& datei, std::string_view text);

// Höchstens grenze Bytes je Datei, SIGXFSZ ignoriert (wie im Programm): ein
// Schreiben darüber scheitert dann mit EFBIG wie auf einem vollen
// Datenträger. Nur im Kindprozess: es gilt bis zu dessen Ende.
void DateigroesseBegrenzen(std::uint64_t grenze);
