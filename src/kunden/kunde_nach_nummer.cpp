// Kundenwahl nach der Kundennummer: bis eine vergebene Nummer getippt oder
// die Frage nach einem neuen Versuch verneint wird.
#include <cstdint>
#include <string>

#include "app/programm.h"
#include "kunden/kundenauswahl.h"
#include "ui/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"

void KundeNachNummer(Programm& p) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  for (;;) {
    Bildschirmrahmen(p, CP437("Kunde nach Nummer auswählen"));
    TextAn(k, 1, 15, "Kundennummer:");
    Eingabekasten(k, 17, 15, 7);
    Farben(k, 15, 6);
    std::string text;
    ZiffernFeld(p, 17, 15, text, 4);
    // Leer oder 0 gilt wie eine Nummer, die es nicht gibt.
    const std::int16_t nummer = ZahlAusText(text);
    if (!b.KundennummerFrei(nummer)) {
      AuswahlUebernehmen(p, b.KundenPlatz(nummer));
      return;
    }
    Farben(k, 15, 1);
    TextAn(k, 1, 18, "Diese Kundennummer gibt es nicht!");
    TextAn(k, 1, 19, "Neuer Versuch?");
    if (!JaGewaehlt(p, 21)) break;
  }
  // NEIN: die alte Wahl bleibt, ihre Daten werden trotzdem neu gelesen.
  AuswahlUebernehmen(p, p.bestand.AktuellerKunde);
}
