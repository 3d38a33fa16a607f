// Dateien, die ein Befehl außerhalb der Dateischicht schreibt (die CSV-
// Datei nach -o, das Archiv der Sicherung): atomar ersetzt, so dass ein
// Fehler keine halbe Datei zurücklässt. Fehlercodes wie in dateien.h.
#pragma once

#include <string>
#include <string_view>

// Ordner und Name eines Zielpfads: "x.csv" liegt in ".", "/a/b.csv" in "/a".
struct Zielpfad {
  std::string ordner;
  std::string name;  // leer, wenn der Pfad auf "/" endet
  // Ordner und Name mit "/" verbunden (ohne doppelten "/").
  std::string Pfad() const;
};
Zielpfad ZielpfadTeilen(const std::string& pfad);

// 0, wenn der Ordner besteht und betreten werden kann; 3 fehlt oder ist
// kein Ordner, 4 zu viele offene Dateien, 5 kein Zugriff.
int ZielordnerPruefen(const std::string& ordner);

// Schreibt inhalt als ordner/name: Temporärdatei im selben Ordner, fsync,
// rename, fsync des Ordners. Solange die Temporärdatei besteht, warten
// SIGINT, SIGTERM, SIGHUP und SIGQUIT. Besitzer und Rechte: die der alten
// Datei, soweit das Dateisystem es erlaubt, sonst 0666 ohne die umask. Fehlercode: 3 Ordner fehlt oder ist keiner, 4,
// 5 kein Zugriff, das Ziel ist keine gewöhnliche Datei oder schreibgeschützt,
// 101 Schreiben nicht möglich (voll, zu groß, E/A-Fehler). Bei einem Fehler
// ist die Temporärdatei entfernt und eine alte Datei unverändert.
int ZieldateiSchreiben(const Zielpfad& ziel, std::string_view inhalt);

// Liest die Datei ganz (das Nachlesen der Sicherung); Fehlercode, 100 für
// einen Lesefehler.
int ZieldateiLesen(const Zielpfad& ziel, std::string& inhalt);
// Entfernt die Datei; Fehlercode.
int ZieldateiEntfernen(const Zielpfad& ziel);

// true, wenn der Ordner des Ziels derselbe ist wie ordner (gleiches Gerät,
// gleicher Knoten, wie auch immer die Pfade geschrieben sind).
bool ZielordnerIst(const Zielpfad& ziel, const std::string& ordner);
