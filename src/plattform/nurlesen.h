// Lesen im Datenordner, ohne etwas anzulegen, zu ändern oder zu sperren:
// für die Befehle, die neben einem laufenden Programm arbeiten. Jede Datei
// wird auf einmal ganz gelesen; das Programm ersetzt seine Dateien nur
// durch rename, so sieht ein Lesen immer einen ganzen Stand.
#pragma once

#include <string>
#include <string_view>

class Dateien;

struct GeleseneDatei {
  std::string name;          // Name im Ordner, nach Auflösen der Schreibweise
  std::string bytes;         // der ganze Inhalt
  unsigned rechte = 0644;    // st_mode & 07777
  long long geaendert = 0;   // Änderungszeit, Sekunden seit 1970
  unsigned besitzer = 0;     // st_uid
  unsigned gruppe = 0;       // st_gid
};

// Liest die Datei name ganz: Schreibweise aufgelöst wie beim Programm
// (Dateien::Aufloesen), einem Verweis gefolgt, kein Anlegen, keine
// Wiederholung (ein fehlender Name kommt nicht von selbst wieder).
// Fehlercode: 2 fehlt, 3 kein bloßer Name, 4 zu viele offene Dateien,
// 5 Verzeichnis oder kein Zugriff, 100 Lesefehler; datei ist dann leer.
int NurLesen(Dateien& ordner, std::string_view name, GeleseneDatei& datei);
