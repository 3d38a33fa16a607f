// Ein ganzer Stand für einen Befehl: warten, solange das Programm
// speichert (mit einem Hinweis nach einer Sekunde, Aufgeben nach einer
// Minute), noch einmal lesen, wenn ein Speichern das Lesen überholt hat.
// Der Blick auf das Speichern antwortet nach Skript, die Uhr geht nur mit
// den Pausen und dem Lesen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "store/bestandsabzug.h"
#include "support/dateisysteme.h"
#include "support/tempordner.h"

namespace {

// Jeder Blick auf das Speichern nimmt den nächsten Stand des Skripts, am
// Ende immer wieder den letzten; jede Pause stellt die Uhr weiter.
class Skriptsperre : public DurchreichDateisystem {
 public:
  Skriptsperre(Dateisystem& innen, std::vector<Speicherstand> blicke)
      : DurchreichDateisystem(innen), blicke_(std::move(blicke)) {}
  Fehlercode SpeicherstandLesen(Speicherstand& stand) override {
    stand = blicke_[std::min(gesehen, blicke_.size() - 1)];
    ++gesehen;
    return kOk;
  }
  void Pause(int ms) override {
    uhr += ms;
    ++pausen;
  }

  std::size_t gesehen = 0;
  std::int64_t uhr = 0;
  int pausen = 0;

 private:
  std::vector<Speicherstand> blicke_;
};

// Kein Programm (oder noch kein Speichern), eines mit diesem Zähler, eines
// beim Speichern.
const Speicherstand kKeins{};
Speicherstand Frei(std::uint64_t zaehler) { return {false, zaehler}; }
Speicherstand Speichert(std::uint64_t zaehler = 5) { return {true, zaehler}; }

std::vector<Speicherstand> Mal(int n, const Speicherstand& s) {
  return std::vector<Speicherstand>(static_cast<std::size_t>(n), s);
}
std::vector<Speicherstand> Und(std::vector<Speicherstand> a, const std::vector<Speicherstand>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(GanzerStand, WartenUeberholtAufgeben) {
  struct Fall {
    const char* name;
    std::vector<Speicherstand> blicke;
    std::vector<int> codes;  // was jedes Lesen ergibt, der Reihe nach (dann 0)
    int code;                // das Ergebnis
    int lesen;               // so oft wurde gelesen
    int hinweise;
  };
  const int schon = kHinweisNachMs / kWartepauseMs;  // so viele Pausen bis zum Hinweis
  const Fall faelle[] = {
      {"kein Programm: einmal", {kKeins}, {}, kOk, 1, 0},
      {"das Programm ruht: einmal", {Frei(3)}, {}, kOk, 1, 0},
      {"ein Fehler eines ganzen Stands gilt", {Frei(3)}, {kLesefehler}, kLesefehler, 1, 0},
      {"es speichert: warten, dann einmal", Und(Mal(schon - 1, Speichert()), {Frei(4)}), {}, kOk, 1, 0},
      {"länger als der Hinweis: ein Hinweis", Und(Mal(3 * schon, Speichert()), {Frei(4)}), {}, kOk, 1, 1},
      {"überholt: noch einmal", {Frei(4), Frei(5)}, {}, kOk, 2, 0},
      {"überholt, der Fehler zählt nicht", {Frei(4), Frei(5)}, {kNichtGefunden}, kOk, 2, 0},
      {"überholt und es speichert noch: warten, noch einmal",
       Und({Frei(4)}, Und(Mal(5, Speichert()), {Frei(5)})), {}, kOk, 2, 0},
      {"das Programm speichert zum ersten Mal beim Lesen", {kKeins, Frei(1000)}, {}, kOk, 2, 0},
      {"das Programm endet beim Lesen", {Frei(9), kKeins}, {}, kOk, 2, 0},
      {"ein neuer Programmlauf beim Lesen", {Frei(9), Frei(1000)}, {}, kOk, 2, 0},
      {"es speichert immer: Aufgeben ohne Lesen", {Speichert()}, {}, kZuLangeGewartet, 0, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner o;
    OrdnerDateisystem echt(o.Pfad().string());
    Skriptsperre fs(echt, f.blicke);
    Dateien d(fs);
    int gelesen = 0, hinweise = 0;
    Wartevorgaben w;
    w.uhrMs = [&] { return fs.uhr; };
    w.hinweis = [&] { ++hinweise; };
    bool ordnerfehler = true;
    const int code = GanzLesen(
        d, w,
        [&] {
          const std::size_t i = static_cast<std::size_t>(gelesen++);
          return i < f.codes.size() ? f.codes[i] : 0;
        },
        ordnerfehler);
    EXPECT_EQ(code, f.code);
    EXPECT_EQ(gelesen, f.lesen);
    EXPECT_EQ(hinweise, f.hinweise);
    EXPECT_FALSE(ordnerfehler);
    if (f.code == kZuLangeGewartet) {
      EXPECT_GE(fs.uhr, kAufgebenNachMs);
      EXPECT_LT(fs.uhr, kAufgebenNachMs + 2 * kWartepauseMs);
    }
  }
}

TEST(GanzerStand, ImmerUeberholtGibtNachDerZeitAuf) {
  // Jedes Lesen dauert 100 ms, und jedes Mal hat das Programm dazwischen
  // gespeichert, ohne dass ein Blick es dabei träfe.
  TempOrdner o;
  OrdnerDateisystem echt(o.Pfad().string());
  std::vector<Speicherstand> blicke;
  for (std::uint64_t z = 1; z <= 2000; ++z) blicke.push_back(Frei(z));
  Skriptsperre fs(echt, blicke);
  Dateien d(fs);
  Wartevorgaben w;
  w.uhrMs = [&] { return fs.uhr; };
  int gelesen = 0;
  bool ordnerfehler = false;
  EXPECT_EQ(GanzLesen(
                d, w,
                [&] {
                  ++gelesen;
                  fs.uhr += 100;
                  return 0;
                },
                ordnerfehler),
            kZuLangeGewartet);
  EXPECT_EQ(gelesen, kAufgebenNachMs / 100);
}

TEST(GanzerStand, EinFehlerBeimBlickNenntDenDatenordner) {
  TempOrdner o;
  o.Schreiben("Kunden.dat", "");
  OrdnerDateisystem echt(o.Pfad().string());
  for (int ab : {1, 2}) {
    SCOPED_TRACE(ab == 1 ? "vor dem Lesen" : "nach dem Lesen");
    FehlerDateisystem fs(echt);
    fs.Regel({Dateiaufruf::kSpeicherstandLesen, kZuVieleDateien, {}, ab});
    Dateien d(fs);
    Bestandsabzug abzug;
    EXPECT_EQ(StandAbziehen(d, abzug, Abzugsumfang::Kunden, Wartevorgaben{}), kZuVieleDateien);
    EXPECT_EQ(abzug.fehlerdatei, CP437("Datenordner"));
  }
}
