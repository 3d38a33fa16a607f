// Das Hauptmenü: sechs Punkte, "Exit" oder Esc beendet das Programm.
#include "app/hauptmenue.h"

#include "ui/programm.h"
#include "artikel/artikelmenue.h"
#include "kasse/abrechnung.h"
#include "kasse/artikel_loeschen.h"
#include "kasse/tageskasse.h"
#include "kunden/kundenmenue.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

// Gives Menueschleife a callback that opens the screen for the chosen number.
void Hauptmenue(Programm& p) {
  Menueschleife(p, CP437("H A U P T M E N Ü"), Menuepunkte(p, 1, 6), [&p](int punkt) {
    // The numbers follow the first six entries in menuetexte.cpp. The sixth, "Exit", has no case,
    // so the callback does nothing for it.
    switch (punkt) {
      case 1: Kundenmenue(p); break;
      case 2: Artikelmenue(p); break;
      case 3: Tageskasse(p); break;
      case 4: ArtikelLoeschen(p); break;
      case 5: Abrechnung(p); break;
    }
  });
}
