// Artikel löschen an einem erzeugten Bestand (2000 Kunden × 100 Artikel,
// Verkäufe an 300 Tagen, gelöscht bis zum 30.6.2026), in einem Lauf neben
// seinem Boden: demselben Dateimuster mit bloßen Systemaufrufen (je Kunde
// "Kunden.dat" und seine Datei lesen, die bereinigte Länge in eine
// Temporärdatei schreiben; dann eine Sicherung, alle umbenennen, den Ordner
// einmal sichern), einmal mit einem syncfs, einmal mit einem fsync je
// Temporärdatei. Dazu die Zahl der Sicherungen eines Laufs, die Zeit darin
// bei 10 ms je Sicherung und was das Speichern je Datei dafür bräuchte.
// Dazu das gebaute Programm (oder das in BESTAND_BENCH_PROGRAMM), wie der
// Bediener es sieht: an einem Pseudoterminal bis ins Jahresfeld bedient,
// gemessen vom Enter des Jahres bis zur Ergebniszeile, abwechselnd mit dem
// Boden.
// Größe über BESTAND_BENCH_KUNDEN, _ARTIKEL und _TAGE; von Hand laufen
// lassen mit --benchmark_filter=ArtikelLoeschen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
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
#include "support/pseudoterminal.h"
#include "support/tastenwarten.h"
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

using namespace std::chrono_literals;

// Das gebaute Programm im Datenordner an einem Pseudoterminal, Taste für
// Taste: eine Taste geht erst hinaus, wenn es auf eine wartet, und gilt,
// sobald es ihre Bytes gelesen hat.
class Programmlauf {
 public:
  explicit Programmlauf(const std::string& ordner)
      : kind_("xterm-256color", [ordner](int) {
          if (::chdir(ordner.c_str()) != 0) ::_exit(92);
          const char* programm = std::getenv("BESTAND_BENCH_PROGRAMM");
          if (programm == nullptr || *programm == '\0') programm = BESTAND_PROGRAMM;
          ::execl(programm, programm, static_cast<char*>(nullptr));
          ::_exit(93);
        }) {}

  [[nodiscard]] bool Bereit() {
    // Das Rohr der Meldungen schließt das exec; es zählt nur das Kind.
    return kind_.Pid() > 0 && kind_.Bis([&] { return WartetSicherAufTaste(kind_.Pid()); }, 20s);
  }
  [[nodiscard]] bool Taste(std::string_view bytes) {
    if (!Bereit()) return false;
    const long long vorher = GeleseneBytes(kind_.Pid());
    if (!kind_.Tippen(bytes)) return false;
    return kind_.Bis([&] { return GeleseneBytes(kind_.Pid()) >= vorher + static_cast<long long>(bytes.size()); }, 20s);
  }
  // Die Zahl der Ergebniszeile nach dem Enter des Jahres und die Zeit bis
  // zu ihr; -1, wenn sie nicht kam.
  long EnterBisErgebnis(double& sekunden) {
    if (!Bereit()) return -1;
    kind_.ausgabe.clear();
    const auto t = Uhr::now();
    if (!kind_.Tippen("\r")) return -1;
    const std::string_view ende = " Artikel gel";
    if (!kind_.Bis([&] { return kind_.ausgabe.find(ende) != std::string::npos; }, 60s)) return -1;
    sekunden = Sekunden(t);
    const std::size_t bis = kind_.ausgabe.find(ende);
    const std::size_t von = kind_.ausgabe.rfind("Es wurden ", bis);
    if (von == std::string::npos) return -1;
    return std::atol(kind_.ausgabe.c_str() + von + 10);
  }
  bool Beenden() {
    // Eine Taste zurück ins Hauptmenü, Esc beendet das Programm.
    if (!Taste("x") || !Taste("\x1b")) return false;
    const Kindende e = kind_.Abwarten(10s);
    return e.beendet && WIFEXITED(e.status) && WEXITSTATUS(e.status) == 0;
  }

 private:
  Pseudoterminal kind_;
};

// Vom Start bis ins Jahresfeld (Datum bestätigt, Menüpunkt 4, Tag und
// Monat, das Jahr getippt), dann die Zeit bis zur Ergebniszeile.
double ProgrammLoeschen(Messbestand& m, long& geloescht) {
  Programmlauf lauf(m.u.ordner.Pfad().string());
  geloescht = -1;
  double sekunden = 0;
  const char* vorher[] = {"\r", "\x1b[B", "\x1b[B", "\x1b[B", "\r", "3", "0", "\r", "6", "\r", "2", "0", "2", "6"};
  for (const char* taste : vorher)
    if (!lauf.Taste(taste)) return -1;
  geloescht = lauf.EnterBisErgebnis(sekunden);
  if (geloescht < 0 || !lauf.Beenden()) return -1;
  return sekunden;
}

void BM_ArtikelLoeschenProgramm(benchmark::State& state) {
  Messbestand& m = Messung();
  long erwartet = 0;
  for (std::size_t i = 0; i < m.erzeugt.size(); ++i)
    erwartet += static_cast<long>(m.erzeugt[i].artikel.size() - m.bereinigt[i] / Artikel::kGroesse);
  double programm = 1e9, boden = 1e9;
  std::vector<double> programmZeiten, bodenZeiten;
  for (auto _ : state) {
    // Abwechselnd, drei Runden nebeneinander; es zählt die beste.
    for (int runde = 0; runde < 3; ++runde) {
      m.Zuruecksetzen();
      long geloescht = 0;
      const double p = ProgrammLoeschen(m, geloescht);
      if (p < 0 || geloescht != erwartet) {
        state.SkipWithError("das Programm zeigte nicht die erwartete Ergebniszeile");
        return;
      }
      programmZeiten.push_back(p);
      m.Zuruecksetzen();
      bodenZeiten.push_back(Boden(m, Sicherung::kSyncfs));
      programm = std::min(programm, p);
      boden = std::min(boden, bodenZeiten.back());
    }
  }
  m.Zuruecksetzen();
  state.counters["Geloescht"] = static_cast<double>(erwartet);
  state.counters["Programm_ms"] = programm * 1e3;
  state.counters["Boden_syncfs_ms"] = boden * 1e3;
  state.counters["Programm_durch_Boden"] = programm / boden;
  for (std::size_t i = 0; i < programmZeiten.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    state.counters["Runde" + n + "_durch_Boden"] = programmZeiten[i] / bodenZeiten[i];
  }
}

BENCHMARK(BM_ArtikelLoeschenProgramm)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
