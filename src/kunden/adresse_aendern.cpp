// Straße sowie PLZ und Ort des gewählten Kunden neu eingeben.
#include "ui/programm.h"
#include "kunden/kunde_bearbeiten.h"
#include "kunden/kundenformular.h"

void AdresseAendern(Programm& p) {
  KundentexteAendern(p, "Adresse ändern", {kStrasseFeld, kPlzOrtFeld});
}
