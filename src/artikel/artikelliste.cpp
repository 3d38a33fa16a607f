// Die Artikelliste: Rahmen und Tabellenkopf einmal, dann Zeichnen und Taste
// im Wechsel bis Esc; erst beim Verlassen wird die Artikeldatei geschrieben.
#include "artikel/artikelliste.h"

#include "ui/programm.h"
#include "artikel/editor.h"
#include "artikel/listenzustand.h"
#include "artikel/tabelle.h"
#include "plattform/cp437.h"
#include "plattform/notausgang.h"
#include "ui/rahmen.h"
#include "plattform/tastatur.h"

namespace {
// Die Überschrift der Liste nach dem Tabellentyp; vor "ESC" stehen zwei
// Leerzeichen.
const char* ListenUeberschrift(char tabellentyp) {
  switch (tabellentyp) {
    case 'u': return "Liste unverkaufter Artikel  ESC to Exit";
    case 'v': return "Liste verkaufter Artikel  ESC to Exit";
    case 'n': return "Liste verkaufter aber nicht ausgezahlter Artikel  ESC to Exit";
    case 'z': return "Liste verkaufter und ausgezahlter Artikel  ESC to Exit";
    default: return "Liste aller Artikel  ESC to Exit";
  }
}
}  // namespace

void Artikelliste(Programm& p, char listenart, char tabellentyp, long double betrag,
                  std::int16_t anzahl) {
  Bildschirmrahmen(p, CP437(ListenUeberschrift(tabellentyp)));
  Tabellenkopf(p, listenart);
  p.tastatur.TastenpufferLeeren();

  Listenzustand z;
  z.Listenart = listenart;
  z.Tabellentyp = tabellentyp;
  z.AusgezahlterBetrag = betrag;
  z.AusgezahlteArtikel = anzahl;
  z.Anfang = 1;
  z.Zeile = 1;
  z.Spalte = 2;
  // Alle Änderungen der Liste liegen bis zum Verlassen nur im Speicher.
  auto speichern = [&p] {
    Bestand& b = p.bestand;
    b.ArtikelSpeichern(b.KundeIn(b.AktuellerKunde).Artikeldatei());
  };
  // Ein Signal speichert die Tabelle wie Esc: ihre Änderungen sind bestätigt.
  NotSicherung notSicherung(speichern);
  do {
    TabelleZeichnen(p, z);
    TasteBearbeiten(p, z);
  } while (z.Taste != taste::Esc);
  speichern();
}
