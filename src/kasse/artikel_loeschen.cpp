// Vorläufig: kehrt sofort zurück, bis der Bildschirm gebaut ist.
#include "kasse/artikel_loeschen.h"

#include "app/programm.h"

void ArtikelLoeschen(Programm&) {}
