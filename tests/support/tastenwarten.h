// Wann ein Programm in einem Terminal auf eine Taste wartet und wie viel
// es gelesen hat, von außen aus /proc: für die Tests und Messungen, die
// das gebaute Programm Taste für Taste bedienen.
#pragma once

#include <sys/types.h>

#include <chrono>

// Steht das Programm eben jetzt im Warten auf eine Taste (poll ohne Frist
// auf Eingabe, Größenrohr und Signalwecker)?
bool WartetAufTaste(pid_t pid);
// Zweimal hintereinander WartetAufTaste: ein Blick mitten im Aufwachen
// zählt nicht.
bool WartetSicherAufTaste(pid_t pid);
// rchar: alle Bytes, die der Prozess bisher gelesen hat; -1, wenn es ihn
// nicht gibt.
long long GeleseneBytes(pid_t pid);
