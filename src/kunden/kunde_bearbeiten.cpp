// Das Untermenü "Kunde bearbeiten": Name, Adresse, Telefonnummer oder
// Kundennummer des gewählten Kunden ändern.
#include "kunden/kunde_bearbeiten.h"

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

// Leaves at once if OhneKunde finds no customer selected; otherwise Menueschleife runs the menu
// and its callback hands each chosen number to one of four editing screens.
void KundeBearbeiten(Programm& p) {
  p.tastatur.TastenpufferLeeren();
  const Cp437Text ueberschrift = CP437("Kunde bearbeiten");
  if (OhneKunde(p, ueberschrift, ZurueckZumKundenmenue()))
    return;
  Menueschleife(p, ueberschrift, Menuepunkte(p, 15, 5), [&p](int punkt) {
    // With no default branch, a number outside 1 to 4 changes nothing and returns to
    // Menueschleife.
    switch (punkt) {
      case 1: NameAendern(p); break;
      case 2: AdresseAendern(p); break;
      case 3: TelefonnummerAendern(p); break;
      case 4: KundennummerAendern(p); break;
    }
  });
}
