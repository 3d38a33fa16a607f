// Vorläufig: kehrt sofort zurück, bis die Liste gebaut ist.
#include "artikel/artikelliste.h"

#include "app/programm.h"

bool ArtikelPasst(char, const Artikel&) { return true; }

void Artikelliste(Programm&, char, char, long double, std::int16_t) {}
