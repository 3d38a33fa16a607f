// Kunde löschen: nach einer Frage, bei der NEIN vorgewählt ist, verschwinden
// seine Artikeldatei und sein Satz; die Kunden dahinter rücken auf.
#include "kunden/kunde_loeschen.h"

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

void KundeLoeschen(Programm& p) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  p.tastatur.TastenpufferLeeren();
  const Cp437Text ueberschrift = CP437("Kunde löschen");
  if (OhneKunde(p, ueberschrift, ZurueckZumKundenmenue()))
    return;
  Bildschirmrahmen(p, ueberschrift);
  const Kunde& kunde = b.KundeIn(b.AktuellerKunde);
  TextAn(k, 1, 5, "Sind sie sich wirklich ganz sicher,");
  TextAn(k, 1, 6, "daß der Kunde ");
  k.TextAusgeben(kunde.Vorname() + CP437(" ") + kunde.Name());
  TextAn(k, 1, 7, "unwiederuflich gelöscht werden soll?");
  // NEIN steht links und ist vorgewählt: Enter allein behält den Kunden.
  if (JaNeinAuswahl(p, 10, CP437(" NEIN "), CP437("  JA  "), 20) != 2) return;

  const int platz = b.AktuellerKunde;
  // Datei und Satz verschwinden für die Befehle zusammen.
  const Bestand::Einheit einheit(b);
  // Mit allen Artikeln, auch unverkauften und nicht ausgezahlten.
  b.ArtikeldateiLoeschen(b.KundeIn(platz).Artikeldatei());
  b.KundenSpeichern();
  b.DatenNeuLaden();
  b.KundeEntfernen(platz);
  b.AktuellerKunde = 0;
  b.KundenSpeichern();
}
