// Kundenwahl nach der Kundennummer: bis eine vergebene Nummer getippt oder
// die Frage nach einem neuen Versuch verneint wird.
#include <cstdint>
#include <string>

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"

void KundeNachNummer(Programm& p) {
  Bestand& b = p.bestand;
  do {
    // Leer oder 0 gilt wie eine Nummer, die es nicht gibt.
    const std::int16_t nummer = KundennummerAbfragen(p, CP437("Kunde nach Nummer auswählen"));
    if (!b.KundennummerFrei(nummer)) {
      AuswahlUebernehmen(p, b.KundenPlatz(nummer));
      return;
    }
  } while (NeuerVersuch(p, "Diese Kundennummer gibt es nicht!"));
  // NEIN: die alte Wahl bleibt, ihre Daten werden trotzdem neu gelesen.
  AuswahlUebernehmen(p, p.bestand.AktuellerKunde);
}
