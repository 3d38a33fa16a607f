// Das Kundenmenü: Wahl des Kunden und alles, was mit einem Kunden geschieht.
#include "kunden/kundenmenue.h"

#include "ui/programm.h"
#include "kunden/kunde_auszahlen.h"
#include "kunden/kunde_bearbeiten.h"
#include "kunden/kunde_loeschen.h"
#include "kunden/kundenauswahl.h"
#include "kunden/kundendaten_ansehen.h"
#include "kunden/neuer_kunde.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

// Menueschleife gets the heading, the menu points and a lambda that turns the number of a point
// into its screen. The case numbers must match the order of the points; a number without a case
// does nothing here.
void Kundenmenue(Programm& p) {
  Menueschleife(p, CP437("K U N D E N M E N Ü"), Menuepunkte(p, 7, 8), [&p](int punkt) {
    switch (punkt) {
      case 1: KundeNachName(p); break;
      case 2: KundeNachNummer(p); break;
      case 3: NeuerKunde(p); break;
      case 4: KundeBearbeiten(p); break;
      case 5: KundeLoeschen(p); break;
      case 6: KundendatenAnsehen(p); break;
      case 7: KundeAuszahlen(p); break;
    }
  });
}
