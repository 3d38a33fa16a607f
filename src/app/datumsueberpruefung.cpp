// Beim Start: das heutige Datum bestätigen oder ein neues eingeben.
#include "app/datumsueberpruefung.h"

#include "ui/programm.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

void Datumsueberpruefung(Programm& p) {
  Konsole& k = p.konsole;
  Bildschirmrahmen(p, CP437("Datumsüberprüfung"));
  const Datum d = p.bestand.HeuteDatum();
  TextAn(k, 4, 10, "Ist dieses Datum korrekt? : ");
  k.TextAusgeben(DatumText(d));
  if (JaGewaehlt(p, 13)) return;

  Bildschirmrahmen(p, CP437("Neues Datum eingeben"));
  TextAn(k, 1, 5, " Tag:");
  TextAn(k, 1, 7, " Monat:");
  TextAn(k, 1, 9, " Jahr:");
  for (int zeile : {5, 7, 9}) Eingabekasten(k, 10, zeile, 4);
  Farben(k, 15, 6);
  Cp437Text tag, monat, jahr;
  ZiffernFeld(p.konsole, p.tastatur, 10, 5, tag, 2);
  ZiffernFeld(p.konsole, p.tastatur, 10, 7, monat, 2);
  ZiffernFeld(p.konsole, p.tastatur, 10, 9, jahr, 4);
  // Nicht geprüft und nicht bestätigt: was der Kalender nicht annimmt,
  // lässt ihn beim alten Datum.
  Datum neu;
  neu.Tag = static_cast<std::uint8_t>(ZahlAusText(tag));
  neu.Monat = static_cast<std::uint8_t>(ZahlAusText(monat));
  neu.Jahr = ZahlAusText(jahr);
  p.bestand.SystemdatumSetzen(neu);
}
