// Die Startprüfung des Datenordners: Probe einer neuen Datei, dann der
// freie Platz gegen den Bedarf des größten Speicherns.
#include "app/startpruefung.h"

#include <algorithm>
#include <cstdio>

#include "plattform/dateien.h"
#include "plattform/stapel.h"
#include "store/bestand.h"
#include "store/datensatz.h"

namespace {

// "Kunden.dat" und eine Artikeldatei in voller Größe.
constexpr std::uint64_t kKundenVoll = std::uint64_t{kMaxKunden} * Kunde::kGroesse;       // 850 000
constexpr std::uint64_t kArtikelVoll = std::uint64_t{kMaxArtikel} * Artikel::kGroesse;  // 53 946
static_assert(Stapel::kGrenze % Stapel::kBlock == 0);

// Eine Datei belegt ihre Bytes in ganzen Blöcken.
std::uint64_t InBloecken(std::uint64_t bytes, std::uint64_t block) {
  return (bytes + block - 1) / block * block;
}

std::string Nummer(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", code);
  return text;
}

std::string AnlegenMeldung(int code) {
  const char* grund = code == kSchreibfehler ? "Der Datenträger ist voll."
                                             : "Bitte die Rechte des Ordners prüfen.";
  return "bestand: Im Datenordner lässt sich keine neue Datei anlegen (Fehler " + Nummer(code) +
         "), so ginge jede Speicherung verloren. " + grund + "\n";
}

std::string PlatzMeldung(std::uint64_t frei, std::uint64_t bedarf) {
  // Frei abgerundet, Bedarf aufgerundet: die Zahlen zeigen nie zu wenig Fehlendes.
  return "bestand: Auf dem Datenträger des Datenordners sind nur " + std::to_string(frei / 1024) +
         " KB frei, ein Speichern braucht bis zu " + std::to_string((bedarf + 1023) / 1024) +
         " KB (Fehler " + Nummer(kSchreibfehler) +
         "), so ginge eine Eingabe verloren. Bitte Platz schaffen.\n";
}

}  // namespace

std::uint64_t Platzbedarf(std::uint64_t block) {
  if (block == 0) block = 1;
  // Kunden: jedes Speichern schreibt die ganze Datei neben die alte, die
  // erst mit dem Umbenennen frei wird, und im Lauf kann die alte selbst
  // bis zur vollen Größe wachsen (neue Kunden): zweimal die volle Datei.
  const std::uint64_t kunden = 2 * InBloecken(kKundenVoll, block);
  // Artikel löschen: ein Stapel hält seine Temporärdateien neben den
  // alten, bis er festgeschrieben ist. Er zählt jede in ganzen
  // Stapel::kBlock, mindestens einem, und wird festgeschrieben, sobald er
  // seine Grenze erreicht: vor seiner letzten Datei zählte er höchstens
  // Grenze − kBlock, und jeder gezählte Block belegt auf dem Datenträger
  // höchstens InBloecken(kBlock, block) (mehr als gezählt, wenn dessen
  // Blöcke größer sind: dann belegt jede kleine Datei einen ganzen); dazu
  // die letzte Datei in voller Größe.
  const std::uint64_t gezaehlt = Stapel::kGrenze / Stapel::kBlock - 1;
  const std::uint64_t stapel = gezaehlt * InBloecken(Stapel::kBlock, block) + InBloecken(kArtikelVoll, block);
  // Eine einzelne Artikeldatei braucht weniger als beides. "rechen.dat"
  // und "LPT1" zählen nicht: scheitern sie, geht keine Eingabe verloren.
  return std::max(kunden, stapel);
}

int DatenordnerPruefen(Dateien& dateien, std::string& meldung) {
  meldung.clear();
  if (const int code = dateien.AnlegenPruefen(); code != kOk) {
    meldung = AnlegenMeldung(code);
    return code;
  }
  std::uint64_t frei = 0;
  std::uint64_t block = 0;
  // Ein Dateisystem ohne die Abfrage (manches im Netz oder aus FUSE) hält
  // den Laden nicht auf: ist es voll, endet das erste Speichern mit 101
  // wie zuvor. Eine Grenze der Dateigröße (ulimit -f) prüft der Start
  // nicht: unter ihr endet erst das Speichern mit 101.
  if (dateien.FreierPlatz(frei, block) != kOk) return kOk;
  const std::uint64_t bedarf = Platzbedarf(block);
  if (frei >= bedarf) return kOk;
  meldung = PlatzMeldung(frei, bedarf);
  return kSchreibfehler;
}
