// Einen neuen Kunden anlegen und gleich wählen (Kundenmenüpunkt 3).
#pragma once

struct Programm;

void NeuerKunde(Programm& p);
