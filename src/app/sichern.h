// Die Sicherung des Datenordners in ein Archiv: "Kunden.dat" und jede
// vorhandene Artikeldatei, die ein Kunde nennt, unter ihrem Namen im
// Datenordner, Byte für Byte, als tar mit gzip.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/befehlsfehler.h"
#include "store/bestandsabzug.h"

class Dateien;
class Dateisystem;
class Senke;

// bestand-JJJJMMTT-hhmmss.tar.gz nach der Ortszeit; ab nr 2 der nr-te
// Name derselben Sekunde, bestand-JJJJMMTT-hhmmss-nr.tar.gz.
std::string SicherungsName(std::time_t zeit, int nr = 1);
// So viele Namen einer Sekunde versucht eine Sicherung.
inline constexpr int kSicherungsNamen = 100;

// Das Archiv (ustar, gzip) der Dateien in ihrer Folge: Name, Bytes,
// Rechte, Besitzer und Änderungszeit, Stück für Stück in die Senke; false
// bei einem Fehler der Bibliothek oder der Senke.
bool SicherungPacken(const std::vector<const GeleseneDatei*>& dateien, Senke& archiv);
// true, wenn das Archiv genau diese Dateien enthält, in dieser Folge, mit
// diesen Namen und Bytes, und sonst nichts.
bool SicherungStimmt(std::string_view archiv, const std::vector<const GeleseneDatei*>& dateien);

// Liest den Datenordner als ganzen Stand (StandAbziehen mit warten; ist
// die Zeit um, kZuLangeGewartet), schreibt das Archiv atomar in den Zielordner
// (über sein Dateisystem ziel, ungeöffnet) unter dem ersten freien Namen
// der Sekunde jetzt, ohne je eine vorhandene Datei zu ersetzen, liest es
// zurück und vergleicht. archivpfad: wohin es geschrieben wurde. Bei
// einem Fehler bleibt kein Archiv zurück, außer wenn erst das Sichern des
// Ordners nach dem rename scheitert (dann steht es, vielleicht nicht
// dauerhaft) oder sich ein falsches nicht entfernen lässt; Code und Datei
// in fehler. Sind alle Namen der Sekunde vergeben: 5.
int Sichern(Dateien& daten, Dateisystem& ziel, const std::string& zielordner, std::time_t jetzt,
            const Wartevorgaben& warten, std::string& archivpfad, Befehlsfehler& fehler);
