// Messungen der Abrechnung an einem erzeugten Bestand (2000 Kunden × 100
// Artikel, Verkäufe an 300 Tagen), jeweils neben dem Boden: der Zeit, jede
// Datendatei einmal zu lesen (Artikel löschen: artikel_loeschen_bench.cpp).
// Größe über BESTAND_BENCH_KUNDEN, _ARTIKEL und _TAGE; von Hand laufen
// lassen, etwa mit --benchmark_filter=Abrechnung.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "kasse/abrechnung.h"
#include "kasse/abrechnungsdruck.h"
#include "plattform/dateien.h"
#include "bench/erzeuger.h"
#include "bench/messung.h"
#include "support/umgebung.h"

namespace {

// Der Messbestand in einem echten Ordner, einmal erzeugt; Aufzeichnung aus,
// damit nur die Arbeit zählt.
struct Messbestand {
  Umgebung u{Aufbau().EchterOrdner().OhneAufzeichnung()};
  std::vector<ErzeugterKunde> bestand;
  Messbestand() {
    bestand = BestandErzeugenIn(u.ordner.Pfad(), Messwahl());
    u.bestand.DatenNeuLaden();
  }
  std::string Pfad(const std::string& name) const { return (u.ordner.Pfad() / name).string(); }
};

Messbestand& Messung() {
  static Messbestand m;
  return m;
}

// Die Böden der Abrechnung: einmal "Kunden.dat" (zwanzigmal je Runde
// gemessen) und einmal alle Artikeldateien.
struct Boeden {
  double kunden = 0;
  double artikel = 0;
};

Boeden BodenMessen(Messbestand& m) {
  std::vector<std::string> pfade;
  for (const auto& ek : m.bestand) pfade.push_back(m.Pfad(ek.kunde.Artikeldatei().Bytes()));
  return {Boden({m.Pfad("Kunden.dat")}, 20), Boden(pfade)};
}

void BM_AbrechnungBoden(benchmark::State& state) {
  Messbestand& m = Messung();
  Boeden b;
  for (auto _ : state) b = BodenMessen(m);
  state.counters["Kunden.dat_ms"] = b.kunden * 1e3;
  state.counters["Artikeldateien_ms"] = b.artikel * 1e3;
  state.counters["alles_ms"] = (b.kunden + b.artikel) * 1e3;
}

// Die Berechnung bis zum Ende von AbrechnungFuss; der Druck getrennt
// gemessen (die Sekunde Pause läuft über die Testtastatur und schläft nicht).
void Abrechnen(benchmark::State& state, Datum von, Datum bis) {
  Messbestand& m = Messung();
  Boeden b = BodenMessen(m);
  Abrechnungslauf lauf;
  double rechnen = 0, drucken = 0;
  for (auto _ : state) {
    lauf = Abrechnungslauf{};
    auto t = Uhr::now();
    if (!AbrechnungErrechnen(m.u.p, von, bis, &lauf)) state.SkipWithError("nicht geschrieben");
    rechnen = Sekunden(t);
    state.PauseTiming();
    t = Uhr::now();
    if (!AbrechnungDrucken(m.u.p)) state.SkipWithError("nicht gedruckt");
    drucken = Sekunden(t);
    m.u.drucker.auftraege.clear();
    state.ResumeTiming();
  }
  // Der Boden noch einmal danach; die kleinere Zeit zählt (andere Last auf
  // der Maschine macht jede Messung nur langsamer).
  const Boeden nachher = BodenMessen(m);
  b.kunden = std::min(b.kunden, nachher.kunden);
  b.artikel = std::min(b.artikel, nachher.artikel);
  // DatenNeuLaden in den Durchläufen und einmal danach.
  const double neuLaden = static_cast<double>(lauf.neuLaden + 1);
  const double boden = static_cast<double>(lauf.durchlaeufe) * b.artikel + neuLaden * b.kunden;
  state.counters["Durchlaeufe"] = static_cast<double>(lauf.durchlaeufe);
  state.counters["NeuLaden"] = neuLaden;
  state.counters["Zeilen"] = static_cast<double>(lauf.zeilen);
  state.counters["Drucken_ms"] = drucken * 1e3;
  state.counters["Boden_ms"] = boden * 1e3;
  state.counters["Boden_Kunden.dat_us"] = b.kunden * 1e6;
  state.counters["Boden_Artikeldateien_ms"] = b.artikel * 1e3;
  state.counters["Zeit_durch_Boden"] = rechnen / boden;
}

// Dieselben Ladevorgänge wie die Durchläufe eines Monats (Freigeben oder
// Neuladen nach dem Ladezähler, dann Laden), ohne Artikel anzusehen: was
// davon der Datenbestand kostet und was die Abrechnung selbst.
void BM_AbrechnungMonatNurLaden(benchmark::State& state) {
  Messbestand& m = Messung();
  Bestand& b = m.u.bestand;
  const Boeden boden = BodenMessen(m);
  Abrechnungslauf lauf;
  const Datum von = D(1, 3, 2026), bis = D(31, 3, 2026);
  AbrechnungErrechnen(m.u.p, von, bis, &lauf);
  AbrechnungVerwerfen(m.u.p);
  double laden = 0;
  for (auto _ : state) {
    const auto t = Uhr::now();
    long ladezaehler = 1;
    for (long d = 0; d < lauf.durchlaeufe; ++d) {
      for (int platz = 1; b.KundeIn(platz).Kundennummer() != 0; ++platz) {
        if (++ladezaehler > 70) {
          b.DatenNeuLaden();
          ladezaehler = 0;
        } else {
          b.ArtikelFreigeben();
        }
        b.ArtikelLaden(b.KundeIn(platz).Artikeldatei());
      }
    }
    b.DatenNeuLaden();
    laden = Sekunden(t);
  }
  const double bodenZeit = static_cast<double>(lauf.durchlaeufe) * boden.artikel +
                           static_cast<double>(lauf.neuLaden + 1) * boden.kunden;
  state.counters["Durchlaeufe"] = static_cast<double>(lauf.durchlaeufe);
  state.counters["Boden_ms"] = bodenZeit * 1e3;
  state.counters["Zeit_durch_Boden"] = laden / bodenZeit;
}

void BM_AbrechnungJahr(benchmark::State& state) { Abrechnen(state, D(1, 1, 2026), D(31, 12, 2026)); }
void BM_AbrechnungMonat(benchmark::State& state) { Abrechnen(state, D(1, 3, 2026), D(31, 3, 2026)); }

// Wofür ein Durchlauf seine Zeit braucht: die Bausteine einzeln, je
// Aufruf, über alle Kunden gemittelt.
void BM_AbrechnungBausteine(benchmark::State& state) {
  Messbestand& m = Messung();
  Bestand& b = m.u.bestand;
  const int n = static_cast<int>(m.bestand.size());
  std::string puffer, inhalt;
  double roh = 1, lesen = 1, existiert = 1, laden = 1, freigeben = 1, neuLaden = 1, zeile = 1;
  // Die beste von fünf Runden: ein warmer Seitencache wie in den Durchläufen.
  for (auto _ : state) {
    auto t = Uhr::now();
    for (const auto& ek : m.bestand) RohLesen(m.Pfad(ek.kunde.Artikeldatei().Bytes()), puffer);
    roh = std::min(roh, Sekunden(t) / n);
    t = Uhr::now();
    for (const auto& ek : m.bestand)
      if (m.u.dateien.Lesen(ek.kunde.Artikeldatei().Bytes(), inhalt) != kOk) state.SkipWithError("Lesen");
    lesen = std::min(lesen, Sekunden(t) / n);
    t = Uhr::now();
    for (const auto& ek : m.bestand) benchmark::DoNotOptimize(m.u.dateien.Existiert(ek.kunde.Artikeldatei().Bytes()));
    existiert = std::min(existiert, Sekunden(t) / n);
    t = Uhr::now();
    for (const auto& ek : m.bestand) b.ArtikelLaden(ek.kunde.Artikeldatei());
    laden = std::min(laden, Sekunden(t) / n);
    t = Uhr::now();
    for (int i = 0; i < n; ++i) b.ArtikelFreigeben();
    freigeben = std::min(freigeben, Sekunden(t) / n);
    t = Uhr::now();
    for (int i = 0; i < 20; ++i) b.DatenNeuLaden();
    neuLaden = std::min(neuLaden, Sekunden(t) / 20);
    AbrechnungKopf(m.u.p, D(1, 1, 2026), D(31, 12, 2026));
    b.ArtikelLaden(m.bestand.front().kunde.Artikeldatei());
    t = Uhr::now();
    for (int i = 0; i < n; ++i) AbrechnungZeile(m.u.p, 1, b.ArtikelIn(1));
    zeile = std::min(zeile, Sekunden(t) / n);
    AbrechnungVerwerfen(m.u.p);
  }
  state.counters["roh_lesen_us"] = roh * 1e6;
  state.counters["Dateien_Lesen_us"] = lesen * 1e6;
  state.counters["Existiert_us"] = existiert * 1e6;
  state.counters["ArtikelLaden_us"] = laden * 1e6;
  state.counters["ArtikelFreigeben_us"] = freigeben * 1e6;
  state.counters["DatenNeuLaden_us"] = neuLaden * 1e6;
  state.counters["AbrechnungZeile_us"] = zeile * 1e6;
}

BENCHMARK(BM_AbrechnungBausteine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AbrechnungBoden)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AbrechnungJahr)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AbrechnungMonat)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AbrechnungMonatNurLaden)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
