// Die Tageskasse: Verkäufe über den Ladentisch für jeden Kunden, mit
// laufender Summe des Besuchs; jeder Verkauf steht sofort in der Datei.
#include "kasse/tageskasse.h"

#include <cstdint>
#include <string>

#include "ui/programm.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

namespace {

// Die Summe steht rechts oben, immer mit zwei Stellen und ohne Vorlauf.
// Die Zeile wird ab Spalte 50 erst geleert: nach einem negativen Preis ist
// die neue Summe kürzer, und vom alten Text bliebe ein Rest stehen.
void GesamtZeigen(Konsole& k, long double gesamt) {
  Farben(k, 15, 1);
  Leerzellen(k, 50, 5, Konsole::kSpalten - 49);
  k.CursorSetzen(50, 5);
  k.TextAusgeben(CP437("Gesamt: "));
  k.BetragAusgeben(gesamt, 0, 2);
  k.TextAusgeben(CP437(" DM"));
}

// Ein Verkaufsgang, von der Kundennummer bis zur Frage nach dem nächsten
// Artikel. false, wenn der Besuch endet (Esc oder NEIN).
bool Verkaufsgang(Programm& p, long double& gesamt) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;

  Bildschirmrahmen(p, CP437("Tageskasse"));
  GesamtZeigen(k, gesamt);
  const Datum heute = b.HeuteDatum();
  Farben(k, 15, 1);
  TextAn(k, 1, 5, " Kundennummer:");
  TextAn(k, 1, 7, " Artikelnummer:");
  Eingabekasten(k, 17, 5, 4);
  Eingabekasten(k, 17, 7, 4);
  Farben(k, 15, 6);

  // Gefragt wird, bis es die Nummer gibt; 0 und leer gelten als frei.
  Cp437Text eingabe;
  std::int16_t kundennummer = 0;
  do {
    Leerzellen(k, 17, 5, 4);
    if (!ZiffernFeldOderEsc(p.konsole, p.tastatur, 17, 5, eingabe, 4)) return false;
    kundennummer = ZahlAusText(eingabe);
  } while (b.KundennummerFrei(kundennummer));

  // Das Neuladen hält die Plätze: die Datei steht immer in Platzordnung.
  const int kundenplatz = b.KundenPlatz(kundennummer);
  b.DatenNeuLaden();
  const Cp437Text datei = b.KundeIn(kundenplatz).Artikeldatei();
  b.ArtikelLaden(datei);

  k.Hintergrundfarbe(6);
  Leerzellen(k, 17, 7, 4);
  Farben(k, 15, 6);
  ZiffernFeld(p.konsole, p.tastatur, 17, 7, eingabe, 3);
  const std::int16_t nr = ZahlAusText(eingabe);

  if (b.ArtikelnummerFrei(nr)) {
    Farben(k, 15, 1);
    TextAn(k, 1, 10, "Diesen Artikel gibt es nicht!");
  } else {
    Artikel& a = b.ArtikelIn(b.ArtikelPlatz(nr));
    // Verkauft ist verkauft, auch ein schon verkaufter oder ausgezahlter
    // Artikel: nur vDatum wird neu gesetzt.
    a.SetzevDatum(heute);

    Farben(k, 15, 1);
    k.CursorSetzen(1, 10);
    k.TextAusgeben(CP437("Preis: "));
    k.BetragAusgeben(a.vPreis(), 0, 2);
    k.TextAusgeben(CP437(" DM   Ist dies korrekt?"));
    if (!JaGewaehlt(p, 12)) {
      Farben(k, 15, 1);
      TextAn(k, 2, 15, "neuer Preis:");
      Eingabekasten(k, 17, 15, 6);
      bool gueltig = false;
      for (;;) {
        Farben(k, 15, 6);
        BetragFeld(p.konsole, p.tastatur, 17, 15, eingabe, 6);
        const long double preis = BetragAusText(eingabe, &gueltig);
        if (gueltig) {
          a.SetzevPreis(preis);
          break;
        }
        // Der ungültige Text bliebe sonst stehen und mischte sich mit der
        // neuen Eingabe.
        Leerzellen(k, 17, 15, 6);
      }
    }

    b.ArtikelSpeichern(datei);
    // Gezählt wird der gespeicherte Real48-Wert, nicht der getippte.
    gesamt += a.vPreis();
    GesamtZeigen(k, gesamt);
  }

  Farben(k, 15, 1);
  TextAn(k, 1, 18, "Wollen Sie einen weiteren Artikel als verkauft deklarieren?");
  return JaGewaehlt(p, 20);
}

}  // namespace

void Tageskasse(Programm& p) {
  long double gesamt = 0;
  while (Verkaufsgang(p, gesamt)) {
  }
  // Die Artikeltabelle gehört wieder dem gewählten Kunden; sonst könnte ein
  // späteres Speichern fremde Artikel in seine Datei schreiben.
  Bestand& b = p.bestand;
  if (b.AktuellerKunde != 0) {
    b.DatenNeuLaden();
    b.ArtikelLaden(b.KundeIn(b.AktuellerKunde).Artikeldatei());
  }
}
