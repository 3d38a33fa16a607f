// Was ein fremder Leser (openpyxl, über tests/support/xlsx_lesen.py) über
// eine XLSX-Datei sagt: je Blatt und Zelle eine Zeile, mit "--kurz" nur die
// Zahl der Zeilen und die letzte Zeile je Blatt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Die Ausgabe des Lesers; scheitert er, "Status N:" und seine Meldungen.
std::string XlsxGelesen(const std::filesystem::path& datei, std::string_view schalter = "");
