// Die Invarianten eines Datenordners nach einem Programmlauf, geprüft auf
// zwei Abbildern des Ordners (vorher, nachher). Ohne Testbibliothek, damit
// auch der Fuzzer sie benutzen kann.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Name → Inhalt aller gewöhnlichen Dateien eines Ordners (ohne Unterordner).
using Ordnerabbild = std::map<std::string, std::string>;

Ordnerabbild OrdnerAbbilden(const std::string& pfad);

// Der Name, unter dem die Dateischicht einen Namen im Abbild fände: der
// genaue, sonst der eine, der sich nur in der Groß-/Kleinschreibung
// unterscheidet, sonst der genaue (für eine neue Datei).
std::string NameAufloesen(const Ordnerabbild& abbild, std::string_view name);

// Ob ein Dateiinhalt als Tabelle streng ladbar ist, wie das Programm selbst
// ihn schreibt: ganze Sätze, höchstens grenze, keiner mit Nummer 0.
bool StrengLadbar(std::string_view inhalt, int satzgroesse, int grenze, int nummerVersatz);

// Prüft, was das Programm selbst geschrieben hat; vorher darf beliebig
// beschädigt sein. Geprüft wird (jede Verletzung eine Meldung):
//  - "Kunden.dat": hat sie sich geändert, ist sie streng ladbar (ganze
//    Sätze, höchstens 2000, keine Nummer 0).
//  - Jeder Kunde der geladenen Tabelle (bis zur ersten Nummer 0): ein Paar
//    aus Nummer und Artikeldatei, das vorher in "Kunden.dat" nicht vorkam,
//    hat eine Nummer ab 1 und die Artikeldatei "<Nummer>.dat". Eine Nummer,
//    die vorher nicht schon unter 1 lag oder doppelt war, ist 1 oder mehr
//    und kommt nur einmal vor.
//  - Jede Datei außer "Kunden.dat", "rechen.dat", "LPT1" und den
//    Temporärdateien, die sich geändert hat oder neu ist, ist eine streng
//    ladbare Artikeldatei (ganze Sätze, höchstens 999, keine Nr 0); jede Nr
//    ist 1 oder mehr und in der Datei einmalig, außer sie war vorher schon
//    in irgendeiner Artikeldatei unter 1 oder doppelt.
//  - Keine Temporärdatei bleibt zurück.
//  - "rechen.dat" bleibt nur nach einem Programmabbruch (abgebrochen) oder
//    wenn sie vorher schon genau so da war.
// Ein vorher gültiger Ordner muss damit nachher ganz gültig sein.
std::vector<std::string> InvariantenPruefen(const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                                            bool abgebrochen);
