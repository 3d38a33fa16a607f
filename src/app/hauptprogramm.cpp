// Start, Hauptmenü und Ende eines Programmlaufs.
#include "app/hauptprogramm.h"

#include "app/datumsueberpruefung.h"
#include "app/hauptmenue.h"
#include "ui/programm.h"

void Hauptprogramm(Programm& p) {
  p.bestand.AktuellerKunde = 0;
  p.bestand.DatenNeuLaden();  // leert auch die Artikeltabelle
  Datumsueberpruefung(p);
  Hauptmenue(p);
  // Gespeichert wird hier nichts: jeder Bildschirm hat seine Änderungen
  // schon geschrieben.
  p.konsole.Textfarbe(7);
  p.konsole.Hintergrundfarbe(0);
  p.konsole.BildschirmLoeschen();
}
