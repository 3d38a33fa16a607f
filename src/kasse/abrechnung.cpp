// Vorläufig: kehrt sofort zurück, bis der Bildschirm gebaut ist.
#include "kasse/abrechnung.h"

#include "app/programm.h"

void Abrechnung(Programm&) {}
