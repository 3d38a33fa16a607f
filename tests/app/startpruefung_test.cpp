// Die Startprüfung des Datenordners: ein Datenträger, auf dem das größte
// Speichern eines Laufs keinen Platz fände, endet vor dem ersten Bild mit
// 101 und einer deutschen Zeile, ohne eine Datei zu berühren; einer mit
// genug Platz, oder einer, der die Abfrage nicht kennt, startet.
#include "app/startpruefung.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <string>

#include "plattform/dateien.h"
#include "support/dateisysteme.h"
#include "support/saetze.h"
#include "support/tempordner.h"

namespace {

// Meldet den gewählten freien Platz statt des echten; die Regeln von
// FehlerDateisystem gelten weiter.
class KnapperPlatz : public FehlerDateisystem {
 public:
  KnapperPlatz(Dateisystem& innen, std::uint64_t frei, std::uint64_t block)
      : FehlerDateisystem(innen), frei_(frei), block_(block) {}
  Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) override {
    if (const Fehlercode code = FehlerDateisystem::FreierPlatz(bytes, block)) return code;
    bytes = frei_;
    block = block_;
    return kOk;
  }

 private:
  std::uint64_t frei_;
  std::uint64_t block_;
};

// Bei 4-KB-Blöcken: ein Stapel zählte vor seiner letzten Datei höchstens
// 4 MB − 4 KB, die letzte belegt 999 × 54 = 53 946 Bytes in 14 Blöcken.
constexpr std::uint64_t kBedarf4k = 1023 * 4096 + 14 * 4096;  // 4 247 552

TEST(DatenordnerPruefen, PlatzbedarfInGanzenBloecken) {
  struct Fall {
    std::uint64_t block;
    std::uint64_t bedarf;
  };
  for (const Fall f : {Fall{4096, kBedarf4k},
                       // Kleinere Blöcke: jede Datei belegt höchstens, was der Stapel zählt.
                       Fall{1024, 1023 * 4096 + 53 * 1024},
                       // Größere: jede noch so kleine Datei belegt einen ganzen.
                       Fall{65536, 1023 * 65536 + 65536},
                       Fall{0, 1023 * 4096 + 53946}}) {
    SCOPED_TRACE(f.block);
    EXPECT_EQ(Platzbedarf(f.block), f.bedarf);
  }
}

TEST(DatenordnerPruefen, ZuWenigPlatzEndetMit101OhneEtwasZuBeruehren) {
  struct Fall {
    const char* name;
    std::uint64_t frei;
    std::uint64_t block;
    Dateiaufruf scheitert;  // jeder solche Aufruf scheitert mit fehler (kOk: keiner)
    Fehlercode fehler;
    int code;
    const char* zeile;  // leer: der Start geht weiter
  };
  const Fall faelle[] = {
      {"randvoll", 0, 4096, Dateiaufruf::kFreierPlatz, kOk, kSchreibfehler,
       "bestand: Auf dem Datenträger des Datenordners sind nur 0 KB frei, ein Speichern braucht bis "
       "zu 4148 KB (Fehler 101), so ginge eine Eingabe verloren. Bitte Platz schaffen.\n"},
      {"ein Block zu wenig", kBedarf4k - 4096, 4096, Dateiaufruf::kFreierPlatz, kOk, kSchreibfehler,
       "bestand: Auf dem Datenträger des Datenordners sind nur 4144 KB frei, ein Speichern braucht bis "
       "zu 4148 KB (Fehler 101), so ginge eine Eingabe verloren. Bitte Platz schaffen.\n"},
      {"genau genug", kBedarf4k, 4096, Dateiaufruf::kFreierPlatz, kOk, kOk, ""},
      {"große Blöcke", 8 << 20, 65536, Dateiaufruf::kFreierPlatz, kOk, kSchreibfehler,
       "bestand: Auf dem Datenträger des Datenordners sind nur 8192 KB frei, ein Speichern braucht bis "
       "zu 65536 KB (Fehler 101), so ginge eine Eingabe verloren. Bitte Platz schaffen.\n"},
      // Ein Dateisystem ohne die Abfrage hält den Start nicht auf.
      {"Abfrage scheitert", 0, 4096, Dateiaufruf::kFreierPlatz, kZugriffVerweigert, kOk, ""},
      // Die Probe zuerst, mit ihrer Zeile wie bisher.
      {"Probe scheitert", 0, 4096, Dateiaufruf::kTempAnlegen, kSchreibfehler, kSchreibfehler,
       "bestand: Im Datenordner lässt sich keine neue Datei anlegen (Fehler 101), so ginge jede "
       "Speicherung verloren. Der Datenträger ist voll.\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner o;
    o.Schreiben("Kunden.dat", KundenBytes({KundeMit(7, "Erika", "Muster")}));
    o.Schreiben("7.dat", ArtikelBytes({ArtikelMit(1, "Vase", 1, 2, D(1, 12, 2026))}));
    const Ordnerabbild vorher = o.Abbild();
    OrdnerDateisystem echt(o.Pfad().string());
    KnapperPlatz fs(echt, f.frei, f.block);
    if (f.fehler != kOk) fs.Regel({f.scheitert, f.fehler, "", 1, 0});
    Dateien d(fs);
    ASSERT_TRUE(d.Sperren());
    std::string meldung = "alt";
    EXPECT_EQ(DatenordnerPruefen(d, meldung), f.code);
    EXPECT_EQ(meldung, f.zeile);
    EXPECT_EQ(o.Abbild(), vorher) << "keine Datei verändert, keine übrig";
    EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kFreierPlatz), f.scheitert == Dateiaufruf::kTempAnlegen ? 0 : 1);
  }
}

// Der echte Ordner meldet, was statvfs über ihn weiß: die Blöcke in
// f_frsize, frei f_bavail davon (bis auf das, was andere Programme
// dazwischen schreiben).
TEST(DatenordnerPruefen, EchterOrdnerMeldetFreienPlatzNachStatvfs) {
  TempOrdner o;
  EchteDateien echt(o.Pfad().string());
  std::uint64_t frei = 0;
  std::uint64_t block = 0;
  ASSERT_EQ(echt.dateien.FreierPlatz(frei, block), kOk);
  struct statvfs s;
  ASSERT_EQ(::statvfs(o.Pfad().c_str(), &s), 0);
  EXPECT_EQ(block, s.f_frsize);
  EXPECT_EQ(frei % block, 0u);
  const double soll = static_cast<double>(s.f_bavail) * static_cast<double>(s.f_frsize);
  EXPECT_NEAR(static_cast<double>(frei), soll, 64.0 * 1024 * 1024);
  EXPECT_NE(frei, 0u) << "der Temp-Ordner hat Platz";
}

}  // namespace
