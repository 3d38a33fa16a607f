// Vorläufig: kehrt sofort zurück, bis der Bildschirm gebaut ist.
#include "kunden/kunde_auszahlen.h"

#include "app/programm.h"

void KundeAuszahlen(Programm&) {}
