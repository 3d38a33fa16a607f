// Die Wahl des Kunden, auf dem alle Kunden- und Artikelbildschirme arbeiten:
// nach Nummer, nach Namensanfang, und die Übernahme, die beide beendet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plattform/cp437.h"

struct Programm;

void KundeNachNummer(Programm& p);
void KundeNachName(Programm& p);

// Namensanfang: nur a–z werden zu A–Z; Umlaute, ß und alles andere
// müssen genau gleich sein.
bool NamensanfangPasst(const Cp437Text& suchtext, const Cp437Text& name);

// AktuellerKunde := platz; ist dann ein Kunde gewählt, werden der Bestand
// neu geladen und seine Artikel gelesen, auch wenn es derselbe war.
void AuswahlUebernehmen(Programm& p, int platz);

// "DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!": die
// Aufforderung der Sperre und der Ansicht der Kundenbildschirme.
const Cp437Text& ZurueckZumKundenmenue();

// Rahmen mit der Überschrift und die Eingabezeile "Kundennummer:" in
// Zeile 15; liest höchstens vier Ziffern (leer gibt 0).
std::int16_t KundennummerAbfragen(Programm& p, const Cp437Text& ueberschrift);
// Die Meldung (UTF-8) in Zeile 18, "Neuer Versuch?" in Zeile 19, JA/NEIN in
// Zeile 21; true bei JA.
bool NeuerVersuch(Programm& p, std::string_view meldung);
