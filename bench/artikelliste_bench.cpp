// Messungen der Artikelliste mit 999 Artikeln: eine Taste samt Neuzeichnen
// in der Konsole im Speicher, und wie viele Bytes das Terminal des
// Programms für einen Cursorschritt und einen Seitenwechsel sendet,
// verglichen mit dem ersten ganzen Bild, je Terminaltyp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/programm.h"
#include "artikel/editor.h"
#include "artikel/listenzustand.h"
#include "artikel/tabelle.h"
#include "store/bestand.h"
#include "plattform/cp437.h"
#include "plattform/darstellung.h"
#include "ui/konsole.h"
#include "ui/rahmen.h"
#include "plattform/tastatur.h"
#include "plattform/terminal.h"
#include "support/pseudoterminal.h"
#include "support/umgebung.h"

namespace {

// Liefert eine feste Tastenfolge im Kreis.
class KreisTastatur : public Tastatur {
 public:
  void Folge(std::vector<std::uint8_t> f) {
    folge_ = std::move(f);
    pos_ = 0;
  }
  std::uint8_t TasteLesen() override {
    const std::uint8_t c = folge_[pos_];
    pos_ = (pos_ + 1) % folge_.size();
    return c;
  }
  bool TasteWartet() override { return false; }
  void Warten(int) override {}

 private:
  std::vector<std::uint8_t> folge_{taste::Esc};
  std::size_t pos_ = 0;
};

// Eine Kundin mit 999 Artikeln; jeder dritte verkauft, jeder sechste auch
// ausgezahlt, einige Preise 0. Der Datenordner liegt im Speicher; hier
// berührt nichts eine Datei.
struct Laden {
  KreisTastatur tastatur;
  Umgebung u{Aufbau().Tasten(tastatur).OhneAufzeichnung()};
  Konsole& konsole = u.konsole;
  Bestand& bestand = u.bestand;
  Programm& p = u.p;
  Listenzustand z;

  Laden() {
    Kunde& k = bestand.KundeIn(1);
    k.SetzeVorname(CP437("Erika"));
    k.SetzeName(CP437("Muster"));
    k.SetzeKundennummer(7);
    k.SetzeArtikeldatei(CP437("7.dat"));
    bestand.AktuellerKunde = 1;
    for (int i = 1; i <= kMaxArtikel; ++i) {
      Artikel& a = bestand.ArtikelIn(i);
      a.SetzeNr(static_cast<std::int16_t>(i));
      a.SetzeBezeichnung(CP437("Artikel Nummer " + std::to_string(i)));
      a.SetzeePreis(i % 7 == 0 ? 0 : i * 0.75L);
      a.SetzevPreis(i * 1.5L);
      a.SetzeeDatum(Datum{1, 2, 2026});
      if (i % 3 == 0) a.SetzevDatum(Datum{static_cast<std::uint8_t>(1 + i % 28), 5, 2026});
      if (i % 6 == 0) a.SetzezDatum(Datum{9, 6, 2026});
      a.Setzewo(CP437('R' + std::to_string(i % 100)));
    }
  }

  // Öffnet die Liste wie die Artikelliste und stellt den Anfang ein.
  void Oeffnen(char listenart, char tabellentyp, int anfang) {
    Bildschirmrahmen(p, CP437("Liste aller Artikel  ESC to Exit"));
    Tabellenkopf(p, listenart);
    z = Listenzustand{};
    z.Listenart = listenart;
    z.Tabellentyp = tabellentyp;
    z.Anfang = static_cast<std::int16_t>(anfang);
    TabelleZeichnen(p, z);
  }

  void Taste() {
    TasteBearbeiten(p, z);
    TabelleZeichnen(p, z);
  }
};

const std::vector<std::uint8_t> kRunterHoch = {taste::Sonder, taste::Runter, taste::Sonder, taste::Hoch};
const std::vector<std::uint8_t> kSeiteRunterHoch = {taste::Sonder, taste::BildRunter, taste::Sonder, taste::BildHoch};

// Eine Taste und das Neuzeichnen; Argumente: Anfang, Filter (0 alle, 1 unverkauft).
void TasteMitNeuzeichnen(benchmark::State& state, const std::vector<std::uint8_t>& folge) {
  static Laden l;
  l.Oeffnen('b', state.range(1) ? 'u' : 'a', static_cast<int>(state.range(0)));
  l.tastatur.Folge(folge);
  for (auto _ : state) {
    l.Taste();
    benchmark::DoNotOptimize(l.konsole.ZelleAn(6, 6));
  }
}

void BM_CursorschrittMitNeuzeichnen(benchmark::State& state) { TasteMitNeuzeichnen(state, kRunterHoch); }
void BM_SeitenwechselMitNeuzeichnen(benchmark::State& state) {
  TasteMitNeuzeichnen(state, kSeiteRunterHoch);
}
BENCHMARK(BM_CursorschrittMitNeuzeichnen)->Args({1, 0})->Args({500, 0})->Args({983, 0})->Args({650, 1});
BENCHMARK(BM_SeitenwechselMitNeuzeichnen)->Args({1, 0})->Args({500, 0})->Args({950, 0})->Args({600, 1});

// Die Bytes, die das Terminal (curses nach terminfo) einem Terminal des
// Typs kTerminaltypen[Argument] schickt: eine Taste samt Neuzeichnen gegen
// das erste ganze Bild der Liste. Das Terminal läuft in einem Kind an
// einem Pseudoterminal und zeichnet wie im Programm vor jedem Tastenlesen;
// die Zeit umfasst den Weg über das Pseudoterminal.
void Bytes(benchmark::State& state, const std::vector<std::uint8_t>& folge) {
  const char* term = kTerminaltypen[state.range(0)];
  state.SetLabel(term);
  Pseudoterminal kind(term, [&folge](int meldung) {
    Laden l;
    Terminal t(l.konsole);
    if (!t.Starten()) ::_exit(90);
    Markieren();
    l.Oeffnen('b', 'a', 500);
    l.tastatur.Folge(folge);
    while (true) {
      // Zeichnet, was der Schritt davor geändert hat, und wartet auf die
      // Taste, die den nächsten freigibt.
      t.TasteLesen();
      Markieren();
      const Bildstand vorher = l.konsole.Bild();
      l.Taste();
      Melden(meldung, std::to_string(GeaenderteZellen(&vorher, l.konsole.Bild()).size()));
    }
  });
  const auto Schritt = [&kind]() -> std::optional<std::string> {
    if (!kind.Tippen("x")) return std::nullopt;
    return kind.BisMarke();
  };
  const std::optional<std::string> start = kind.BisMarke();
  const std::optional<std::string> vollbild = start ? Schritt() : std::nullopt;
  if (!vollbild || !kind.NaechsteMeldung()) {
    state.SkipWithError("das Terminal am Pseudoterminal meldet sich nicht");
    return;
  }
  std::size_t summe = 0, schritte = 0, zellen = 0;
  for (auto _ : state) {
    const std::optional<std::string> gesendet = Schritt();
    const std::optional<std::string> geaendert = kind.NaechsteMeldung();
    if (!gesendet || !geaendert) {
      state.SkipWithError("das Terminal am Pseudoterminal antwortet nicht mehr");
      break;
    }
    summe += gesendet->size();
    zellen += std::stoul(*geaendert);
    ++schritte;
  }
  if (schritte == 0) return;
  const double bytes = static_cast<double>(summe) / static_cast<double>(schritte);
  state.counters["Bytes"] = bytes;
  state.counters["Zellen"] = static_cast<double>(zellen) / static_cast<double>(schritte);
  state.counters["Vollbild"] = static_cast<double>(vollbild->size());
  state.counters["Start"] = static_cast<double>(start->size());
  state.counters["Anteil%"] = 100.0 * bytes / static_cast<double>(vollbild->size());
}

void BM_BytesCursorschritt(benchmark::State& state) { Bytes(state, kRunterHoch); }
void BM_BytesSeitenwechsel(benchmark::State& state) { Bytes(state, kSeiteRunterHoch); }
BENCHMARK(BM_BytesCursorschritt)->DenseRange(0, std::size(kTerminaltypen) - 1);
BENCHMARK(BM_BytesSeitenwechsel)->DenseRange(0, std::size(kTerminaltypen) - 1);

}  // namespace
