// Real48: das 6-Byte-Zahlenformat aller gespeicherten Beträge und seine
// Umwandlung von und nach 80-Bit-long-double.
#pragma once

#include <cstdint>

// Byte 0: Exponent (Bias 129, 0 bedeutet den Wert 0); Bytes 1–5: 40 Bit,
// oberstes Bit Vorzeichen, darunter 39 Bit Bruchteil (Byte 5 höchstwertig).
long double Real48Lesen(const std::uint8_t* bytes);

// Rundet den Bruchteil auf 39 Bit, Hälften vom Nullpunkt weg; zu kleine
// Werte werden 0 (sechs Null-Bytes). Gibt false zurück, wenn der Wert zu groß
// (oder keine Zahl) ist; dann bleiben die Bytes unverändert.
bool Real48Schreiben(long double wert, std::uint8_t* bytes);

// Fehlercode des Programms für einen Betrag, den Real48 nicht fassen kann.
inline constexpr int kReal48Ueberlauf = 205;
