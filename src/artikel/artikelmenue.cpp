// Vorläufig: kehrt sofort zurück, bis der Bildschirm gebaut ist.
#include "artikel/artikelmenue.h"

#include "app/programm.h"

void Artikelmenue(Programm&) {}
void ListenAuswahl(Programm&, char) {}
