// Den gewählten Kunden samt seiner Artikeldatei löschen (Kundenmenüpunkt 5).
#pragma once

struct Programm;

void KundeLoeschen(Programm& p);
