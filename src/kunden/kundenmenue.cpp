// Vorläufig: kehrt sofort zurück, bis der Bildschirm gebaut ist.
#include "kunden/kundenmenue.h"

#include "app/programm.h"

void Kundenmenue(Programm&) {}
