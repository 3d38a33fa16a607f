// Vorname und Name des gewählten Kunden neu eingeben.
#include "ui/programm.h"
#include "kunden/kunde_bearbeiten.h"
#include "kunden/kundenformular.h"

void NameAendern(Programm& p) { KundentexteAendern(p, "Name ändern", {kVornameFeld, kNameFeld}); }
