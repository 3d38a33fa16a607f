// Artikel löschen an einem erzeugten Bestand (2000 Kunden × 100 Artikel,
// Verkäufe an 300 Tagen, gelöscht bis zum 30.6.2026), in einem Lauf neben
// seinem Boden: demselben Dateimuster mit bloßen Systemaufrufen (je Kunde
// "Kunden.dat" und seine Datei lesen, die bereinigte Länge in eine
// Temporärdatei schreiben; dann eine Sicherung, alle umbenennen, den Ordner
// einmal sichern), einmal mit einem syncfs, einmal mit einem fsync je
// Temporärdatei. Dazu die Zahl der Sicherungen eines Laufs, die Zeit darin
// bei 10 ms je Sicherung und was das Speichern je Datei dafür bräuchte.
// Größe über BESTAND_BENCH_KUNDEN, _ARTIKEL und _TAGE; von Hand laufen
// lassen mit --benchmark_filter=ArtikelLoeschen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/erzeuger.h"
#include "bench/messung.h"
#include "kasse/artikel_loeschen.h"
#include "plattform/dateien.h"
#include "regeln/abgerechnet.h"
#include "support/dateisysteme.h"
#include "support/umgebung.h"

namespace {

constexpr Datum kBis{30, 6, 2026};

// Der Bestand in einem echten Ordner mit einem Dateisystem, das die
// Sicherungen zählt; Aufzeichnung aus, damit nur die Arbeit zählt.
struct Messbestand {
  Umgebung u{Aufbau().EchterOrdner().OhneAufzeichnung().Schicht<ZaehlDateisystem>()};
  ZaehlDateisystem& zaehler = u.Schicht<ZaehlDateisystem>();
  Bestand& bestand = u.bestand;
  Programm& p = u.p;
  std::vector<ErzeugterKunde> erzeugt;
  std::vector<std::size_t> bereinigt;  // Länge jeder Artikeldatei danach
  int ordnerFd = -1;

  Messbestand() {
    erzeugt = BestandErzeugen(Messwahl());
    for (const auto& ek : erzeugt)
      bereinigt.push_back(Artikel::kGroesse * static_cast<std::size_t>(std::count_if(
                              ek.artikel.begin(), ek.artikel.end(), [](const Artikel& a) { return !Abgerechnet(a, kBis); })));
    ordnerFd = ::open(u.ordner.Pfad().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd < 0) std::abort();
  }
  ~Messbestand() { ::close(ordnerFd); }
  std::string Pfad(const std::string& name) const { return (u.ordner.Pfad() / name).string(); }

  // Der erzeugte Stand, schon auf dem Datenträger: keine Messung sichert
  // mit, was das Schreiben des Bestands hinterließ.
  void Zuruecksetzen() {
    BestandSchreiben(u.ordner.Pfad(), erzeugt);
    ::syncfs(ordnerFd);
    zaehler.dateien = zaehler.ordner = zaehler.dateisystem = 0;
    zaehler.sekunden = 0;
    zaehler.verzoegerungMs = 0;
  }
};

Messbestand& Messung() {
  static Messbestand m;
  return m;
}

// Liest die ganze Datei in puffer (anders als RohLesen behält der Puffer
// sie ganz, für das Zurückschreiben); Rückgabe: gelesene Bytes.
std::size_t GanzLesen(const std::string& pfad, std::string& puffer) {
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  if (puffer.size() < (1u << 20)) puffer.resize(1u << 20);
  std::size_t gelesen = 0;
  for (;;) {
    const ssize_t n = ::read(fd, puffer.data() + gelesen, puffer.size() - gelesen);
    if (n <= 0) break;
    gelesen += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return gelesen;
}

enum class Sicherung { kSyncfs, kFsyncJeDatei };

// Der Boden: das Dateimuster des Löschens mit bloßen Systemaufrufen und
// einer Sicherung für alles.
double Boden(Messbestand& m, Sicherung art) {
  std::string puffer;
  const std::string kunden = m.Pfad("Kunden.dat");
  std::vector<std::string> temps;
  const auto t = Uhr::now();
  for (std::size_t i = 0; i < m.erzeugt.size(); ++i) {
    benchmark::DoNotOptimize(GanzLesen(kunden, puffer));
    GanzLesen(m.Pfad(m.erzeugt[i].kunde.Artikeldatei().Bytes()), puffer);
    temps.push_back(".boden-" + std::to_string(i));
    const int fd = ::openat(m.ordnerFd, temps.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, puffer.data(), m.bereinigt[i]) != static_cast<ssize_t>(m.bereinigt[i])) std::abort();
    ::close(fd);
  }
  if (art == Sicherung::kSyncfs) {
    ::syncfs(m.ordnerFd);
  } else {
    for (const auto& temp : temps) {
      const int fd = ::openat(m.ordnerFd, temp.c_str(), O_RDONLY | O_CLOEXEC);
      ::fsync(fd);
      ::close(fd);
    }
  }
  for (std::size_t i = 0; i < temps.size(); ++i)
    ::renameat(m.ordnerFd, temps[i].c_str(), m.ordnerFd, m.erzeugt[i].kunde.Artikeldatei().Bytes().c_str());
  ::fsync(m.ordnerFd);
  return Sekunden(t);
}

double Loeschen(Messbestand& m) {
  m.u.tastatur.Text("30").Enter().Text("6").Enter().Text("2026").Enter().Code('x');
  m.bestand.DatenNeuLaden();
  const auto t = Uhr::now();
  ArtikelLoeschen(m.p);
  return Sekunden(t);
}

// Das Löschen, wie es vor dem Stapel speicherte: jede Datei für sich, mit
// fsync der Temporärdatei und des Ordners.
double EinzelnLoeschen(Messbestand& m) {
  Bestand& b = m.bestand;
  b.DatenNeuLaden();
  const auto t = Uhr::now();
  for (int platz = 1; b.KundeIn(platz).Kundennummer() != 0; ++platz) {
    b.DatenNeuLaden();
    const Cp437Text datei = b.KundeIn(platz).Artikeldatei();
    b.ArtikelLaden(datei);
    for (int a = 1; a < b.ArtikelEnde();)
      if (Abgerechnet(b.ArtikelIn(a), kBis))
        b.ArtikelEntfernen(a);
      else
        ++a;
    b.ArtikelSpeichern(datei);
  }
  return Sekunden(t);
}

void BM_ArtikelLoeschen(benchmark::State& state) {
  Messbestand& m = Messung();
  double loeschen = 1e9, bodenSyncfs = 1e9, bodenFsync = 1e9;
  int sicherungen = 0, stapel = 0;
  double sicherungszeit = 0;
  for (auto _ : state) {
    // Abwechselnd, die beste von drei Runden: andere Last auf der Maschine
    // macht jede Messung nur langsamer.
    for (int runde = 0; runde < 3; ++runde) {
      m.Zuruecksetzen();
      loeschen = std::min(loeschen, Loeschen(m));
      sicherungen = m.zaehler.Sicherungen();
      stapel = m.zaehler.dateisystem;
      sicherungszeit = m.zaehler.sekunden;
      m.Zuruecksetzen();
      bodenSyncfs = std::min(bodenSyncfs, Boden(m, Sicherung::kSyncfs));
      m.Zuruecksetzen();
      bodenFsync = std::min(bodenFsync, Boden(m, Sicherung::kFsyncJeDatei));
    }
  }
  // Ein langsamer Datenträger: 10 ms mehr je Sicherung, wirklich gewartet.
  m.Zuruecksetzen();
  m.zaehler.verzoegerungMs = 10;
  Loeschen(m);
  const double langsam = m.zaehler.sekunden;
  const int langsamSicherungen = m.zaehler.Sicherungen();
  // Jede Datei für sich gespeichert: gezählt, die 10 ms dazugerechnet.
  m.Zuruecksetzen();
  const double einzeln = EinzelnLoeschen(m);
  const int einzelnSicherungen = m.zaehler.Sicherungen();
  const double einzelnEcht = m.zaehler.sekunden;
  m.Zuruecksetzen();

  state.counters["Loeschen_ms"] = loeschen * 1e3;
  state.counters["Boden_syncfs_ms"] = bodenSyncfs * 1e3;
  state.counters["Boden_fsync_je_Datei_ms"] = bodenFsync * 1e3;
  state.counters["Zeit_durch_Boden"] = loeschen / bodenSyncfs;
  state.counters["Sicherungen"] = sicherungen;
  state.counters["Stapel"] = stapel;
  state.counters["Sicherungszeit_ms"] = sicherungszeit * 1e3;
  state.counters["mit_10ms_Sicherungen"] = langsamSicherungen;
  state.counters["mit_10ms_Sicherungszeit_s"] = langsam;
  state.counters["einzeln_ms"] = einzeln * 1e3;
  state.counters["einzeln_Sicherungen"] = einzelnSicherungen;
  state.counters["einzeln_Sicherungszeit_ms"] = einzelnEcht * 1e3;
  state.counters["einzeln_mit_10ms_Sicherungszeit_s"] = einzelnEcht + einzelnSicherungen * 0.010;
}

BENCHMARK(BM_ArtikelLoeschen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
