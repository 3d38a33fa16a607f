// Die Daten des gewählten Kunden ändern (Kundenmenüpunkt 4): das Untermenü
// und seine vier Bildschirme. Die vier brauchen einen gewählten Kunden; nur
// das Untermenü ruft sie, nachdem es das geprüft hat.
#pragma once

struct Programm;

void KundeBearbeiten(Programm& p);
void NameAendern(Programm& p);
void AdresseAendern(Programm& p);
void TelefonnummerAendern(Programm& p);
void KundennummerAendern(Programm& p);
