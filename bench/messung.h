// Was die Messungen teilen: Größen aus der Umgebung, die Uhr, die Wahl des
// erzeugten Messbestands und der Boden, die Zeit, Dateien mit den bloßen
// Systemaufrufen zu lesen.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/erzeuger.h"
#include "support/saetze.h"

using Uhr = std::chrono::steady_clock;

inline int Groesse(const char* name, int vorgabe) {
  const char* wert = std::getenv(name);
  return wert != nullptr && *wert != '\0' ? std::atoi(wert) : vorgabe;
}

inline double Sekunden(Uhr::time_point von) { return std::chrono::duration<double>(Uhr::now() - von).count(); }

// Der Messbestand: 2000 Kunden × 100 Artikel, Verkäufe an 300 Tagen ab dem
// 1.1.2026; die Größe über BESTAND_BENCH_KUNDEN, _ARTIKEL und _TAGE.
inline Erzeugerwahl Messwahl() {
  return Erzeugerwahl{.kunden = Groesse("BESTAND_BENCH_KUNDEN", 2000),
                      .artikel = Groesse("BESTAND_BENCH_ARTIKEL", 100),
                      .tage = Groesse("BESTAND_BENCH_TAGE", 300),
                      .samen = 7,
                      .beginn = D(1, 1, 2026)};
}

// Liest eine Datei ganz, in Stücken von 64 KiB in einen Puffer, der im
// Cache bleibt: das Wenigste, was Lesen kostet.
inline void RohLesen(const std::string& pfad, std::string& puffer) {
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  if (puffer.size() < 65536) puffer.resize(65536);
  std::size_t gelesen = 0;
  for (ssize_t n; (n = ::read(fd, puffer.data(), puffer.size())) > 0;) gelesen += static_cast<std::size_t>(n);
  ::close(fd);
  benchmark::DoNotOptimize(gelesen);
}

// Der Boden: die beste von fünf Zeiten (nach einer zum Aufwärmen), die
// Dateien einmal zu lesen; mit mal > 1 je Runde so oft, die Zeit für eines.
inline double Boden(const std::vector<std::string>& pfade, int mal = 1) {
  std::string puffer;
  double best = 1e9;
  for (int runde = 0; runde < 6; ++runde) {
    const auto t = Uhr::now();
    for (int i = 0; i < mal; ++i)
      for (const auto& p : pfade) RohLesen(p, puffer);
    if (runde > 0) best = std::min(best, Sekunden(t) / mal);
  }
  return best;
}
