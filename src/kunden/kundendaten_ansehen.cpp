// Kundendaten ansehen: Beschriftung in Spalte 1, Wert in Spalte 17; ändert
// nichts und wartet auf eine Taste.
#include "kunden/kundendaten_ansehen.h"

#include <string>

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

// Checks first, then draws: OhneKunde gets the same heading and prompt as the normal view, and the
// function ends when it returns true. Otherwise the fields of the record at AktuellerKunde go into
// a local table of rows, which one loop prints.
void KundendatenAnsehen(Programm& p) {
  Konsole& k = p.konsole;
  p.tastatur.TastenpufferLeeren();
  const Cp437Text ueberschrift = CP437("Kundendaten ansehen");
  // The reference stays valid because it names a function-local static that lives until the
  // program ends.
  const Cp437Text& aufforderung = ZurueckZumKundenmenue();
  if (OhneKunde(p, ueberschrift, aufforderung)) return;
  Bildschirmrahmen(p, ueberschrift);
  const Kunde& kunde = p.bestand.KundeIn(p.bestand.AktuellerKunde);
  const struct {
    int zeile;
    const char* beschriftung;
    Cp437Text wert;
  } zeilen[] = {
      {5, " Vorname:", kunde.Vorname()},
      {7, " Name:", kunde.Name()},
      {9, " Straße:", kunde.Strasse()},
      {11, " PLZ und Ort:", kunde.PlzOrt()},
      {13, " Telefon:", kunde.Telefon()},
      {15, " Kundennummer:", ZahlText(kunde.Kundennummer(), 0)},
  };
  for (const auto& z : zeilen) {
    TextAn(k, 1, z.zeile, z.beschriftung);
    k.CursorSetzen(17, z.zeile);
    k.TextAusgeben(z.wert);
  }
  k.CursorSetzen(1, 18);
  k.TextAusgeben(aufforderung);
  p.tastatur.TasteAbwarten();
}
