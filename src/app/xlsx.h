// Eine Tabelle der Ausfuhr als XLSX-Datei: Zahlen als Zahlen, Beträge mit
// zwei Nachkommastellen, Daten als Daten (TT.MM.JJJJ), jeder Text als Text;
// der Kopf fixiert und mit Filter, jede Spalte so breit wie ihre längste
// Zelle (höchstens 60 Zeichen). Zeilen über ein Blatt hinaus gehen in einem
// weiteren Blatt mit demselben Kopf weiter.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/tabelle.h"
#include "plattform/senke.h"

// Die Zeilen eines Blattes, der Kopf mitgezählt.
inline constexpr std::size_t kBlattZeilen = 1048576;
// Die größte Breite einer Spalte in Zeichen.
inline constexpr std::size_t kHoechsteBreite = 60;

// Gibt Kopf und Zeilen in ein Ziel; wird zweimal gerufen (erst für die
// Breiten, dann für die Datei) und gibt beide Male dieselben Zeilen.
using Tabelle = std::function<Fehlercode(Tabellenziel&)>;

// Die Breite einer Zelle in Zeichen, wie sie angezeigt wird.
std::size_t Zellenbreite(const Tabellenzelle& z);

// Ein Text als Inhalt eines XML-Elements: &, <, > als Entität, Steuerzeichen
// und ein Text wie "_x0041_" in der Schreibweise der Mappe (_xHHHH_), damit
// ein Leser genau den Text zurückbekommt.
void XmlTextAnhaengen(std::string& aus, std::string_view text);
std::string XmlText(std::string_view text);
// Ein Datum als Zahl der Tabellenkalkulation (1 ist der 1.1.1900); für ein
// echtes Datum (EchtesDatum).
long Seriennummer(::Datum d);

// Schreibt die Tabelle als XLSX-Datei in Stücken in die Senke; die Blätter
// heißen blatt, blatt 2, …. faeden: die Fäden, die packen (0: nach dem
// Rechner); die Datei hängt nicht davon ab. Nichts geht über den Speicher
// hinaus. Fehlercode (der Tabelle oder der Senke).
[[nodiscard]] Fehlercode XlsxSchreiben(const Tabelle& tabelle, std::string_view blatt, Senke& senke,
                                       std::size_t blattZeilen = kBlattZeilen, unsigned faeden = 0);
