// Fuzz-Ziel des ganzen Programms über einem Bestand aus der Eingabe:
// beschädigte Sätze (Längenbyte über der Kapazität, Tag 200, Nr 30000,
// Steuercodes in Texten, abgeschnittene Dateien) erreichen jeden Bildschirm,
// die Ausdrucke und "rechen.dat". Nie ein Absturz, kein Hängen, kein Befund
// der Prüfwerkzeuge; ein Programmabbruch nur mit Code 100 (unvollständiger
// Satz) oder 3 (unzulässiger Name einer Artikeldatei); danach gelten die
// Invarianten für alles, was das Programm selbst geschrieben hat.
//
// Aufbau der Eingabe:
//   2 Byte Länge L (little endian, höchstens 4 × 425 + 64), L Byte Kunden.dat,
//   1 Byte Anzahl der Artikeldateien (mod 5), je Datei:
//     1 Byte Name: unter 128 die Artikeldatei des Satzes (Byte mod Sätze) von
//       Kunden.dat, sonst "<Byte mod 8>.dat";
//     2 Byte Länge (höchstens 40 × 54), die Bytes;
//   der Rest sind die Tasten.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzumgebung.h"
#include "plattform/dateien.h"
#include "store/datensatz.h"
#include "store/fehler.h"

namespace {

class Leser {
 public:
  Leser(const std::uint8_t* daten, std::size_t groesse) : daten_(daten), rest_(groesse) {}
  std::size_t Zahl(int bytes) {
    std::size_t wert = 0;
    for (int i = 0; i < bytes && rest_ > 0; ++i)
      wert |= static_cast<std::size_t>(Byte()) << (8 * i);
    return wert;
  }
  std::string Bytes(std::size_t n) {
    n = std::min(n, rest_);
    std::string s(reinterpret_cast<const char*>(daten_), n);
    daten_ += n;
    rest_ -= n;
    return s;
  }
  const std::uint8_t* Zeiger() const { return daten_; }
  std::size_t Rest() const { return rest_; }

 private:
  std::uint8_t Byte() {
    --rest_;
    return *daten_++;
  }
  const std::uint8_t* daten_;
  std::size_t rest_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  Leser l(daten, groesse);
  FuzzLauf lauf;
  FuzzOrdner& ordner = lauf.ordner;
  const std::string kunden = l.Bytes(std::min<std::size_t>(l.Zahl(2), 4 * Kunde::kGroesse + 64));
  ordner.Schreiben("Kunden.dat", kunden);
  const std::size_t saetze = kunden.size() / Kunde::kGroesse;
  const std::size_t dateien = l.Zahl(1) % 5;
  for (std::size_t i = 0; i < dateien; ++i) {
    const std::size_t wahl = l.Zahl(1);
    std::string name;
    if (wahl < 128 && saetze > 0) {
      Kunde k;
      const std::size_t satz = (wahl % saetze) * Kunde::kGroesse;
      for (std::size_t b = 0; b < k.bytes.size(); ++b)
        k.bytes[b] = static_cast<std::uint8_t>(kunden[satz + b]);
      name = k.Artikeldatei().Bytes();
    } else {
      name = std::to_string(wahl % 8) + ".dat";
    }
    const std::string inhalt = l.Bytes(std::min<std::size_t>(l.Zahl(2), 40 * Artikel::kGroesse));
    // Nur Namen, die das Programm selbst als Artikeldatei öffnen würde.
    if (ArtikeldateiNameZulaessig(name)) ordner.Schreiben(name, inhalt);
  }

  const Ordnerabbild vorher = ordner.Abbild();
  const Laufergebnis e = ProgrammLaufen(ordner, l.Zeiger(), l.Rest());
  if (e.abgebrochen && e.code != kLesefehler && e.code != kPfadNichtGefunden)
    Befund("Programmabbruch " + std::to_string(e.code) + " at " + e.ort);
  InvariantenSichern(vorher, ordner, e.abgebrochen);
  return 0;
}
