// Codepage 437: die Zeichen der Konsole, der Datensätze und des Druckers,
// und ihre Umwandlung von und nach Unicode/UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Glyphe eines CP437-Codes; 0 wird als Leerzeichen gezeigt, 1–31 und 127
// als ihre Symbole (☺ … ▼, ⌂), so dass kein Steuerzeichen das Terminal
// erreicht.
char32_t Cp437NachUnicode(std::uint8_t code);
// Code eines Unicode-Zeichens, wenn CP437 es hat (Symbole der Codes 1–31
// und 127 eingeschlossen).
std::optional<std::uint8_t> UnicodeNachCp437(char32_t u);

// UTF-8 der Quelltexte → CP437; jeder Bildschirmtext läuft hier durch, damit
// seine Länge in CP437-Zeichen zählt. Zeichen ohne CP437-Code werden "?".
std::string CP437(std::string_view utf8);
// CP437 → UTF-8 (jeder Code als seine Glyphe).
std::string Cp437NachUtf8(std::string_view cp437);

// Ein Unicode-Zeichen als UTF-8.
std::string Utf8(char32_t u);
