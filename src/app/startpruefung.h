// Die Prüfung des Datenordners beim Start, bevor der Bediener etwas
// eingibt: nimmt er neue Dateien an, und hat sein Datenträger Platz für
// das größte Speichern eines Laufs? Dazu die deutsche Zeile der Absage.
#pragma once

#include <cstdint>
#include <string>

class Dateien;

// So viele Bytes braucht das größte Speichern eines Laufs neben den
// Dateien, die schon da sind, auf einem Datenträger mit Blöcken zu block
// Bytes.
std::uint64_t Platzbedarf(std::uint64_t block);

// Fehlercode: kOk, wenn der Start weitergeht; sonst meldung, die Zeile für
// stderr samt Zeilenende (5 oder 101: keine neue Datei; 101: zu wenig
// Platz). Legt nur die Probe an und entfernt sie wieder.
[[nodiscard]] int DatenordnerPruefen(Dateien& dateien, std::string& meldung);
