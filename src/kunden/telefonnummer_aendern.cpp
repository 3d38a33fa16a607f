// Die Telefonnummer des gewählten Kunden neu eingeben.
#include "ui/programm.h"
#include "kunden/kunde_bearbeiten.h"
#include "kunden/kundenformular.h"

void TelefonnummerAendern(Programm& p) {
  KundentexteAendern(p, "Telefonnummer ändern", {kTelefonFeld});
}
