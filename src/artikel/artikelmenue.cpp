// Das Artikelmenü (Hauptmenüpunkt 2) wählt die Listenart, die Listenauswahl
// danach den Filter; beide führen zur Artikelliste des gewählten Kunden.
#include "artikel/artikelmenue.h"

#include "ui/programm.h"
#include "artikel/artikelliste.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

namespace {
constexpr const char* kUeberschrift = "A R T I K E L M E N Ü";

const char* AuswahlUeberschrift(char listenart) {
  switch (listenart) {
    case 'e': return "Liste editieren Einkauf";
    case 'v': return "Liste editieren Verkauf";
    default: return "Liste editieren Ein-u.Verkauf";
  }
}
}  // namespace

void Artikelmenue(Programm& p) {
  if (OhneKunde(p, CP437(kUeberschrift),
                CP437("DRÜCKEN SIE EINE TASTE UM ZUM HAUPTMENÜ ZURÜCKZUKEHREN!")))
    return;
  // Knöpfe: Menuetexte 20–23; der vierte führt zurück.
  Menueschleife(p, CP437(kUeberschrift), Menuepunkte(p, 20, 4), [&p](int knopf) {
    static constexpr char kListenart[] = {'b', 'e', 'v'};
    ListenAuswahl(p, kListenart[knopf - 1]);
  });
}

void ListenAuswahl(Programm& p, char listenart) {
  // Knöpfe: Menuetexte 24–29. Knopf 4 ist "verkaufte unausgezahlte Art."
  // ('n'), Knopf 5 "verkaufte ausgezahlte Art." ('z').
  Menueschleife(p, CP437(AuswahlUeberschrift(listenart)), Menuepunkte(p, 24, 6), [&p, listenart](int knopf) {
    static constexpr char kTabellentyp[] = {'a', 'u', 'v', 'n', 'z'};
    Artikelliste(p, listenart, kTabellentyp[knopf - 1], 0, 0);
  });
}
