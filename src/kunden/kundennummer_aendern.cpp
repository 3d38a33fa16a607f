// Die Kundennummer des gewählten Kunden ändern; seine Artikel ziehen in die
// Datei der neuen Nummer um.
#include <cstdint>
#include <string>

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "kunden/kunde_bearbeiten.h"
#include "plattform/dateien.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

namespace {

// Die Reihenfolge hält die Artikel bei jedem Abbruch auf der Platte: erst
// die neue Datei, dann "Kunden.dat", die alte Datei zuletzt. Bricht es
// dazwischen ab, liegen die Artikel schlimmstenfalls doppelt vor.
void NummerUmstellen(Programm& p, std::int16_t nummer) {
  Bestand& b = p.bestand;
  // Für die Befehle ein Speichern: sie sehen die Artikel unter der alten
  // Nummer oder unter der neuen, nie doppelt oder gar nicht.
  const Bestand::Einheit einheit(b);
  Kunde& kunde = b.KundeIn(b.AktuellerKunde);
  const Cp437Text alt = kunde.Artikeldatei();
  const Cp437Text neu = ZahlText(nummer, 0) + CP437(".dat");
  b.ArtikelLaden(alt);
  b.ArtikelSpeichern(neu);
  kunde.SetzeKundennummer(nummer);
  kunde.SetzeArtikeldatei(neu);
  b.KundenSpeichern();
  // Dieselbe Nummer (oder ein alter Name, der dieselbe Datei meint): die
  // Datei wurde an Ort und Stelle neu geschrieben und bleibt.
  Dateien& dateien = b.DateienSchicht();
  if (dateien.Aufloesen(alt.Bytes()) != dateien.Aufloesen(neu.Bytes())) b.ArtikeldateiLoeschen(alt);
}

}  // namespace

void KundennummerAendern(Programm& p) {
  Bestand& b = p.bestand;
  do {
    const std::int16_t nummer = KundennummerAbfragen(p, CP437("Kundennummer ändern"));
    // 0 ist die Endemarke der Kundentabelle: gespeichert verlöre sie alle
    // Kunden dahinter. Leer oder 0 kehrt ohne Änderung zurück.
    if (nummer == 0) return;
    if (nummer == b.KundeIn(b.AktuellerKunde).Kundennummer() || b.KundennummerFrei(nummer)) {
      NummerUmstellen(p, nummer);
      return;
    }
  } while (NeuerVersuch(p, "Diese Kundennummer wird bereits von einem anderen Kunden verwendet!"));
}
