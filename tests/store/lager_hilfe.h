// Kleine Hilfen für die Tests des Datenbestands: Sätze mit Bytes nach Wahl
// und ein Bestand im Temp-Ordner, dessen Fehlerbehandlung wirft.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "store/bestand.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "store/datensatz.h"
#include "store/fehler.h"
#include "plattform/kalender.h"
#include "support/abbruch_erwarten.h"
#include "support/tempordner.h"

namespace lagertest {

// Für ihre Lebensdauer beendet SIGALRM den Test nach sekunden: ein Test,
// der zeigen soll, dass etwas nicht wartet, hängt so nie.
class Frist {
 public:
  explicit Frist(unsigned sekunden) { ::alarm(sekunden); }
  ~Frist() { ::alarm(0); }
  Frist(const Frist&) = delete;
  Frist& operator=(const Frist&) = delete;
};

// Bytes eines Satzes mit einem Muster, das jedes Byte unterscheidbar macht.
template <class Satz>
Satz MusterSatz(int saat) {
  Satz s;
  for (std::size_t i = 0; i < s.bytes.size(); ++i)
    s.bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(saat) * 31 + 1) & 0xFF);
  return s;
}

inline Kunde KundeNr(int nummer, int saat = 0) {
  Kunde k = MusterSatz<Kunde>(saat == 0 ? nummer : saat);
  k.SetzeKundennummer(static_cast<std::int16_t>(nummer));
  return k;
}

inline Artikel ArtikelNr(int nr, int saat = 0) {
  Artikel a = MusterSatz<Artikel>(saat == 0 ? nr : saat);
  a.SetzeNr(static_cast<std::int16_t>(nr));
  return a;
}

template <class Satz>
std::string Bytes(const std::vector<Satz>& saetze) {
  std::string s;
  for (const Satz& satz : saetze)
    s.append(reinterpret_cast<const char*>(satz.bytes.data()), satz.bytes.size());
  return s;
}

inline std::vector<Kunde> KundenMitNummern(const std::vector<int>& nummern) {
  std::vector<Kunde> k;
  for (int n : nummern) k.push_back(KundeNr(n));
  return k;
}

inline std::vector<Artikel> ArtikelMitNummern(const std::vector<int>& nummern) {
  std::vector<Artikel> a;
  for (int n : nummern) a.push_back(ArtikelNr(n));
  return a;
}

// Ordner, Dateischicht, Kalender mit festem Datum und Bestand darauf; die
// Fehlerbehandlung wirft (ErwarteAbbruch).
class LagerTest : public ::testing::Test {
 protected:
  void SetUp() override { FehlerBehandlungSetzen(&AbbruchWerfen); }
  void TearDown() override { FehlerBehandlungSetzen(nullptr); }

  TempOrdner ordner;
  OrdnerDateisystem dateisystem{ordner.Pfad().string()};
  Dateien dateien{dateisystem};
  Kalender kalender{[] { return Datum{22, 12, 2026}; }};
  Bestand bestand{dateien, kalender};
};

}  // namespace lagertest
