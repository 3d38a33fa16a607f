// Artikel löschen: entfernt aus den Artikeldateien aller Kunden jeden
// Artikel, der verkauft und bis zum eingegebenen Datum ausgezahlt wurde.
#include "kasse/artikel_loeschen.h"

#include <optional>
#include <string>

#include "ui/programm.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "plattform/notausgang.h"
#include "regeln/abgerechnet.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

namespace {

// Ein Teil des Datums, bis sein Wert in [kleinster, groesster] liegt;
// nur gegen diese Grenzen geprüft, nicht gegen den Kalender.
int TeilAbfragen(Programm& p, int zeile, int breite, int kleinster, int groesster) {
  int wert = 0;
  do {
    Leerzellen(p.konsole, 10, zeile, 4);
    Cp437Text text;
    ZiffernFeld(p.konsole, p.tastatur, 10, zeile, text, breite);
    wert = ZahlAusText(text);
  } while (wert < kleinster || wert > groesster);
  return wert;
}

}  // namespace

void ArtikelLoeschen(Programm& p) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  Bildschirmrahmen(p, CP437("Artikel löschen"));
  TextAn(k, 1, 4, "Geben Sie das Datum ein, für das die Artikel, die bis zu diesem");
  TextAn(k, 1, 5, "Datum verkauft und ausgezahlt wurden, gelöscht werden.");
  TextAn(k, 1, 7, " Tag:");
  TextAn(k, 1, 9, " Monat:");
  TextAn(k, 1, 11, " Jahr:");
  for (int zeile : {7, 9, 11}) Eingabekasten(k, 10, zeile, 4);
  Farben(k, 15, 6);

  Datum loeschdatum;
  loeschdatum.Tag = static_cast<std::uint8_t>(TeilAbfragen(p, 7, 2, 1, 31));
  loeschdatum.Monat = static_cast<std::uint8_t>(TeilAbfragen(p, 9, 2, 1, 12));
  loeschdatum.Jahr = static_cast<std::int16_t>(TeilAbfragen(p, 11, 4, 1, 9999));

  long loeschzaehler = 0;
  // Für die Befehle ein Speichern, das mit der letzten Datei endet, vor
  // der Ergebniszeile: sie sehen alle Kunden vor oder alle nach dem Löschen.
  std::optional<Bestand::Einheit> einheit(std::in_place, b);
  for (int platz = 1; b.KundeIn(platz).Kundennummer() != 0; ++platz) {
    // Neu geladen steht derselbe Kunde auf demselben Platz.
    b.DatenNeuLaden();
    const Cp437Text datei = b.KundeIn(platz).Artikeldatei();
    b.ArtikelLaden(datei);
    int ende = b.ArtikelEnde();
    for (int a = 1; a < ende;) {
      if (Abgerechnet(b.ArtikelIn(a), loeschdatum)) {
        // Derselbe Platz hält jetzt den nächsten Artikel.
        b.ArtikelEntfernen(a);
        --ende;
        ++loeschzaehler;
      } else {
        ++a;
      }
    }
    // Auch eine unveränderte Liste wird zurückgeschrieben, gesammelt mit
    // den folgenden: ein ganzer Stapel wird mit einer Sicherung dauerhaft.
    b.ArtikelVormerken(datei);
    // Ein Signal endet hier, zwischen zwei Kunden, und erst wenn das
    // Vorgemerkte dauerhaft ist: jede Datei ist ganz alt oder ganz neu.
    if (SignalAnstehend()) {
      b.VormerkungenFestschreiben();
      SignalAusfuehren();
    }
  }
  b.VormerkungenFestschreiben();
  einheit.reset();
  if (b.AktuellerKunde != 0) b.ArtikelLaden(b.KundeIn(b.AktuellerKunde).Artikeldatei());

  p.tastatur.TastenpufferLeeren();
  k.Hintergrundfarbe(1);
  k.CursorSetzen(1, 18);
  k.TextAusgeben(CP437("Es wurden ") + ZahlText(loeschzaehler, 0) + CP437(" Artikel gelöscht."));
  TextAn(k, 1, 19, "Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.");
  p.tastatur.TasteAbwarten();
}
