// Vorläufig: kehrt sofort zurück, bis der Bildschirm gebaut ist.
#include "kasse/tageskasse.h"

#include "app/programm.h"

void Tageskasse(Programm&) {}
