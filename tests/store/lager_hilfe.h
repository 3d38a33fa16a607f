// Kleine Hilfen für die Tests des Datenbestands: eigener Temp-Ordner,
// eine Fehlerbehandlung, die wirft, und Sätze mit Bytes nach Wahl.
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

namespace lagertest {

// Geworfen von der Test-Fehlerbehandlung statt des Prozessendes.
struct Abbruch {
  int code;
  std::string ort;
};

inline void WerfendeBehandlung(int code, std::string_view ort) {
  throw Abbruch{code, std::string(ort)};
}

// Ein eigener Ordner unter TMPDIR (oder /tmp), am Ende samt Inhalt entfernt.
class Ordner {
 public:
  Ordner() {
    const char* basis = std::getenv("TMPDIR");
    std::string muster = std::string(basis && *basis ? basis : "/tmp") + "/bestand-lager-XXXXXX";
    std::vector<char> puffer(muster.begin(), muster.end());
    puffer.push_back('\0');
    if (::mkdtemp(puffer.data()) == nullptr) std::abort();
    pfad_ = puffer.data();
  }
  ~Ordner() {
    std::error_code ec;
    std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(pfad_, ec);
  }
  Ordner(const Ordner&) = delete;
  Ordner& operator=(const Ordner&) = delete;

  const std::filesystem::path& Pfad() const { return pfad_; }
  std::string Name(const std::string& n) const { return (pfad_ / n).string(); }

  void Schreiben(const std::string& name, std::string_view bytes) const {
    std::ofstream f(pfad_ / name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Lesen(const std::string& name) const {
    std::ifstream f(pfad_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  bool Existiert(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(pfad_ / name, ec));
  }
  std::vector<std::string> Namen() const {
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(pfad_))
      namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
  }

 private:
  std::filesystem::path pfad_;
};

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
// Fehlerbehandlung wirft Abbruch.
class LagerTest : public ::testing::Test {
 protected:
  void SetUp() override { FehlerBehandlungSetzen(WerfendeBehandlung); }
  void TearDown() override { FehlerBehandlungSetzen(nullptr); }

  // Führt f aus und gibt den Abbruch zurück; ein Test schlägt fehl, wenn
  // keiner kommt.
  template <class F>
  Abbruch AbbruchVon(F f) {
    try {
      f();
    } catch (const Abbruch& a) {
      return a;
    }
    ADD_FAILURE() << "kein FehlerAbbruch";
    return Abbruch{-1, ""};
  }

  Ordner ordner;
  OrdnerDateisystem dateisystem{ordner.Pfad().string()};
  Dateien dateien{dateisystem};
  Kalender kalender{[] { return Datum{22, 12, 2026}; }};
  Bestand bestand{dateien, kalender};
};

}  // namespace lagertest
