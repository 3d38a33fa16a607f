// Messungen der Artikelliste mit 999 Artikeln: eine Taste samt Neuzeichnen
// in der Konsole im Speicher, und wie viele Bytes ein Terminal für einen
// Cursorschritt und einen Seitenwechsel bekäme, verglichen mit einem
// ganzen Bild.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/programm.h"
#include "app/menuetexte.h"
#include "artikel/editor.h"
#include "artikel/listenzustand.h"
#include "artikel/tabelle.h"
#include "store/bestand.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/cp437.h"
#include "plattform/darstellung.h"
#include "plattform/drucker.h"
#include "plattform/kalender.h"
#include "ui/konsole.h"
#include "ui/rahmen.h"
#include "plattform/tastatur.h"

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

class StillerDrucker : public Drucker {
 protected:
  bool Abgeben(const std::vector<Cp437Text>&) override { return true; }
};

// Eine Kundin mit 999 Artikeln; jeder dritte verkauft, jeder sechste auch
// ausgezahlt, einige Preise 0.
struct Laden {
  Konsole konsole;
  KreisTastatur tastatur;
  StillerDrucker drucker;
  Kalender kalender{[] { return Datum{22, 12, 2026}; }};
  OrdnerDateisystem dateisystem{"."};  // wird nie geöffnet: hier berührt nichts eine Datei
  Dateien dateien{dateisystem};
  Bestand bestand{dateien, kalender};
  Programm p{konsole, tastatur, drucker, kalender, bestand, Menuetexte()};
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

// Bytes für ein Terminal mit 16 Farben: eine Taste samt Neuzeichnen gegen
// ein ganzes Bild der Liste. Die Zeit umfasst den Bildvergleich.
void Bytes(benchmark::State& state, const std::vector<std::uint8_t>& folge) {
  static Laden l;
  l.Oeffnen('b', 'a', 500);
  l.tastatur.Folge(folge);
  const Faehigkeiten terminal;
  const std::size_t vollbild = Steuerfolge(nullptr, l.konsole.Bild(), terminal).size();
  std::size_t summe = 0, schritte = 0, zellen = 0;
  for (auto _ : state) {
    const Bildstand vorher = l.konsole.Bild();
    l.Taste();
    const Bildstand& nachher = l.konsole.Bild();
    summe += Steuerfolge(&vorher, nachher, terminal).size();
    zellen += GeaenderteZellen(&vorher, nachher).size();
    ++schritte;
  }
  const double bytes = static_cast<double>(summe) / static_cast<double>(schritte);
  state.counters["Bytes"] = bytes;
  state.counters["Zellen"] = static_cast<double>(zellen) / static_cast<double>(schritte);
  state.counters["Vollbild"] = static_cast<double>(vollbild);
  state.counters["Anteil%"] = 100.0 * bytes / static_cast<double>(vollbild);
}

void BM_BytesCursorschritt(benchmark::State& state) { Bytes(state, kRunterHoch); }
void BM_BytesSeitenwechsel(benchmark::State& state) { Bytes(state, kSeiteRunterHoch); }
BENCHMARK(BM_BytesCursorschritt);
BENCHMARK(BM_BytesSeitenwechsel);

}  // namespace
