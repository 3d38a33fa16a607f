// Fuzz-Ziel des ganzen Programms über einem kleinen gültigen Bestand: die
// Eingabe sind die Tasten (0xFF schaltet "vorausgetippt" um). Nie ein
// Absturz, kein Hängen, kein Befund der Prüfwerkzeuge, kein Programmabbruch;
// danach ist der Ordner ganz gültig (InvariantenPruefen).
#include <cstddef>
#include <cstdint>

#include "fuzzumgebung.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  FuzzLauf lauf;
  FuzzOrdner& ordner = lauf.ordner;
  GueltigenBestandAnlegen(ordner);
  const Laufergebnis e = ProgrammLaufen(ordner, daten, groesse);
  // Ein gültiger Bestand gibt keinen Anlass für einen Dateifehler.
  if (e.abgebrochen) Befund("Programmabbruch " + std::to_string(e.code) + " at " + e.ort);
  InvariantenSichern(GueltigerBestand(), ordner, false);
  return 0;
}
