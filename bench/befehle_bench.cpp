// Messungen der Befehle an einem erzeugten Bestand (2000 Kunden × 100
// Artikel, Verkäufe an 300 Tagen): jede Ausfuhr, die Auswertungen und die
// Sicherung als ganzer Befehl, ihre Bausteine, und daneben der Boden: jede
// Datendatei einmal lesen. Größe über BESTAND_BENCH_KUNDEN, _ARTIKEL und _TAGE; von
// Hand laufen lassen, etwa mit --benchmark_filter=Befehl.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/befehle.h"
#include "app/export.h"
#include "app/sichern.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/senke.h"
#include "store/bestandsabzug.h"
#include "bench/erzeuger.h"
#include "bench/messung.h"
#include "support/umgebung.h"

namespace {

// Keeps the generated data and the commands' output in two separate folders, so emptying ziel
// between rounds cannot touch the data files.
struct Messbestand {
  TempOrdner daten, ziel;
  std::vector<ErzeugterKunde> bestand;
  std::size_t bytes = 0;
  Messbestand() {
    bestand = BestandErzeugenIn(daten.Pfad(), Messwahl());
    // Adds up the sizes of the files directly in the data folder, once, before a command has run;
    // Daten_MB rests on this sum.
    for (const auto& e : std::filesystem::directory_iterator(daten.Pfad())) bytes += e.file_size();
  }
};

Messbestand& Messung() {
  // Built on the first call and then shared by the benchmarks here. They all reach it before their
  // timing loop, so generating the data does not count as measured time.
  static Messbestand m;
  return m;
}

// Der Boden des Befehls: "Kunden.dat" und (ohne nurKunden) alle
// Artikeldateien.
double Boden(Messbestand& m, bool nurKunden = false) {
  std::vector<std::string> pfade{(m.daten.Pfad() / "Kunden.dat").string()};
  if (!nurKunden)
    for (const auto& ek : m.bestand) pfade.push_back((m.daten.Pfad() / ek.kunde.Artikeldatei().Bytes()).string());
  // The leading :: is needed: inside this namespace the plain name finds the function above, which
  // takes a Messbestand and hides the one for a list of paths.
  return ::Boden(pfade);
}

// Ein Befehl wie von der Shell, Ausgabe nach /dev/null; die beste Zeit.
void Befehl(benchmark::State& state, std::vector<std::string> argumente) {
  // argumente needs at least two entries, because the second one selects the floor. For "bericht"
  // it is a date and for "sichern" a folder, so both are compared with reading all data files.
  Messbestand& m = Messung();
  // Die Kundenausfuhr liest nur "Kunden.dat".
  const double boden = Boden(m, argumente[1] == "kunden");
  // One descriptor serves all rounds and is closed after the loop. Writing to /dev/null keeps the
  // speed of a terminal or pipe out of the result.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  Befehlsumgebung u;
  u.datenordner = m.daten.Pfad().string();
  u.aus = null;
  // A constant instead of the clock, so that each round hands the command the same time.
  u.jetzt = 1796153405;
  double best = 1e9;
  for (auto _ : state) {
    const auto t = Uhr::now();
    // Reading the arguments is part of the measured time, as it is for a call from the shell. A
    // result other than 0 marks the benchmark as failed, but the current round still runs on
    // through the clean-up.
    if (BefehlAusfuehren(BefehlLesen(argumente), u) != 0) state.SkipWithError("Befehl misslang");
    best = std::min(best, Sekunden(t));
    // Clearing the target folder counts in neither time: best is already taken, and the library's
    // clock is paused. Without it, later rounds would find the previous round's file in place
    // instead of starting from an empty folder.
    state.PauseTiming();
    for (const auto& e : std::filesystem::directory_iterator(m.ziel.Pfad())) std::filesystem::remove(e.path());
    state.ResumeTiming();
  }
  ::close(null);
  state.counters["beste_ms"] = best * 1e3;
  state.counters["Boden_ms"] = boden * 1e3;
  // Both values are in seconds, so the ratio has no unit: a best round of 0.030 against a floor of
  // 0.010 gives 3.
  state.counters["Zeit_durch_Boden"] = best / boden;
  state.counters["Daten_MB"] = static_cast<double>(m.bytes) / 1e6;
}

void BM_Boden(benchmark::State& state) {
  Messbestand& m = Messung();
  double b = 0, k = 0;
  for (auto _ : state) {
    // b covers "Kunden.dat" and the article files, k only "Kunden.dat"; b minus k is therefore
    // roughly the share of the article files. The counters show the last round, and BM_Boden is
    // registered with just one.
    b = Boden(m);
    k = Boden(m, true);
  }
  state.counters["Boden_ms"] = b * 1e3;
  state.counters["Boden_Kunden.dat_ms"] = k * 1e3;
  state.counters["Daten_MB"] = static_cast<double>(m.bytes) / 1e6;
}

void BM_BefehlExportKunden(benchmark::State& s) { Befehl(s, {"export", "kunden"}); }
void BM_BefehlExportKundenNachDatei(benchmark::State& s) {
  // The path lies in ziel, so Befehl removes the file after each round.
  Befehl(s, {"export", "kunden", "-o", (Messung().ziel.Pfad() / "k.csv").string()});
}
void BM_BefehlExportArtikel(benchmark::State& s) { Befehl(s, {"export", "artikel"}); }
void BM_BefehlExportArtikelNachDatei(benchmark::State& s) {
  Befehl(s, {"export", "artikel", "-o", (Messung().ziel.Pfad() / "a.csv").string()});
}
// Dieselben als XLSX, gegen die CSV nach Datei zu vergleichen.
void BM_BefehlExportKundenXlsx(benchmark::State& s) {
  Befehl(s, {"export", "kunden", "-o", (Messung().ziel.Pfad() / "k.xlsx").string()});
}
// Differs from the CSV run to a file only in the file's ending.
void BM_BefehlExportArtikelXlsx(benchmark::State& s) {
  Befehl(s, {"export", "artikel", "-o", (Messung().ziel.Pfad() / "a.xlsx").string()});
}
void BM_BefehlExportAbrechnungJahrNachDatei(benchmark::State& s) {
  Befehl(s, {"export", "abrechnung", "1.1.2026", "31.12.2026", "-o", (Messung().ziel.Pfad() / "j.csv").string()});
}
void BM_BefehlExportAbrechnungJahrXlsx(benchmark::State& s) {
  Befehl(s, {"export", "abrechnung", "1.1.2026", "31.12.2026", "-o", (Messung().ziel.Pfad() / "j.xlsx").string()});
}
void BM_BefehlExportAbrechnungJahr(benchmark::State& s) { Befehl(s, {"export", "abrechnung", "1.1.2026", "31.12.2026"}); }
void BM_BefehlExportAbrechnungMonat(benchmark::State& s) { Befehl(s, {"export", "abrechnung", "1.3.2026", "31.3.2026"}); }
// Die Auswertungen an einem Stichtag mitten in den Verkaufstagen: dort
// liegt im Laden und ist offen am meisten.
void BM_BefehlExportKonten(benchmark::State& s) { Befehl(s, {"export", "konten", "15.6.2026"}); }
void BM_BefehlExportLiegezeit(benchmark::State& s) { Befehl(s, {"export", "liegezeit", "15.6.2026"}); }
// Die Übersicht desselben Jahres und Monats wie die Abrechnung oben.
void BM_BefehlBerichtJahr(benchmark::State& s) { Befehl(s, {"bericht", "1.1.2026", "31.12.2026"}); }
void BM_BefehlBerichtMonat(benchmark::State& s) { Befehl(s, {"bericht", "1.3.2026", "31.3.2026"}); }
// Passes the folder itself, not a file name as with -o; Befehl empties it again after each round.
void BM_BefehlSichern(benchmark::State& s) { Befehl(s, {"sichern", Messung().ziel.Pfad().string()}); }

// Die Bausteine, je die beste von fünf Runden: den Bestand lesen, die drei
// CSV-Texte bauen, packen und das Archiv prüfen.
void BM_Bausteine(benchmark::State& state) {
  Messbestand& m = Messung();
  OrdnerDateisystem fs(m.daten.Pfad().string());
  Dateien d(fs);
  double lesen = 1, kunden = 1, artikel = 1, abrechnung = 1, packen = 1, pruefen = 1;
  std::size_t archivBytes = 0, artikelBytes = 0;
  for (auto _ : state) {
    Bestandsabzug abzug;
    auto t = Uhr::now();
    // The || fixes the order: customers first, and the articles are not read if that fails.
    if (KundenAbziehen(d, abzug) != kOk || ArtikelAbziehen(d, abzug) != kOk) state.SkipWithError("Lesen");
    lesen = std::min(lesen, Sekunden(t));
    t = Uhr::now();
    // DoNotOptimize keeps the compiler from dropping the unused text. The temporary is destroyed
    // within this statement, so freeing it is timed too.
    benchmark::DoNotOptimize(KundenCsv(abzug));
    kunden = std::min(kunden, Sekunden(t));
    t = Uhr::now();
    // Kept in a variable because its size is reported; unlike the other two texts, it is freed at
    // the end of the round, outside the measured span.
    const std::string a = ArtikelCsv(abzug);
    artikel = std::min(artikel, Sekunden(t));
    artikelBytes = a.size();
    t = Uhr::now();
    benchmark::DoNotOptimize(AbrechnungCsv(abzug, D(1, 1, 2026), D(31, 12, 2026)));
    abrechnung = std::min(abrechnung, Sekunden(t));
    // Only pointers into abzug, so no file contents are copied. abzug must outlive the list and
    // artikeldateien must not change until the check below is done.
    std::vector<const GeleseneDatei*> dateien{&abzug.kundendatei};
    for (const auto& f : abzug.artikeldateien) dateien.push_back(&f);
    // Collects the archive in memory, so Packen_ms contains no writing to disk.
    TextSenke gepackt;
    t = Uhr::now();
    if (!SicherungPacken(dateien, gepackt)) state.SkipWithError("Packen");
    packen = std::min(packen, Sekunden(t));
    const std::string& archiv = gepackt.text;
    archivBytes = archiv.size();
    t = Uhr::now();
    // Checks against the same list that was packed; archiv is only a reference to the text in
    // gepackt.
    if (!SicherungStimmt(archiv, dateien)) state.SkipWithError("Prüfen");
    pruefen = std::min(pruefen, Sekunden(t));
  }
  state.counters["Lesen_ms"] = lesen * 1e3;
  state.counters["KundenCsv_ms"] = kunden * 1e3;
  state.counters["ArtikelCsv_ms"] = artikel * 1e3;
  state.counters["AbrechnungCsv_Jahr_ms"] = abrechnung * 1e3;
  state.counters["Packen_ms"] = packen * 1e3;
  state.counters["Pruefen_ms"] = pruefen * 1e3;
  state.counters["Archiv_MB"] = static_cast<double>(archivBytes) / 1e6;
  state.counters["ArtikelCsv_MB"] = static_cast<double>(artikelBytes) / 1e6;
}

BENCHMARK(BM_Boden)->Unit(benchmark::kMillisecond)->Iterations(1);
// The fixed count provides the five rounds from which the best is taken. Without it the library
// would choose the number itself.
BENCHMARK(BM_Bausteine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportKunden)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportKundenNachDatei)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportArtikel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportArtikelNachDatei)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportAbrechnungJahr)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportKundenXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportArtikelXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BefehlExportAbrechnungJahrNachDatei)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportAbrechnungJahrXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BefehlExportAbrechnungMonat)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportKonten)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlExportLiegezeit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlBerichtJahr)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlBerichtMonat)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BefehlSichern)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
