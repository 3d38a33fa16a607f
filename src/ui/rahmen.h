// Bildschirmrahmen, Befehlsfeld, Menüknöpfe, die Menüschleife und die
// Auswahl zwischen zwei Knöpfen: das gemeinsame Aussehen aller Bildschirme.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "plattform/cp437.h"

struct Programm;
class Konsole;

// Sternchenrahmung für Überschrift und Fußzeile.
Cp437Text Zentriert(const Cp437Text& text);

// Löscht den Bildschirm blau und zeichnet Titel, Datum, Überschrift und
// Fußzeile. Lässt Farbe 15 auf 1.
void Bildschirmrahmen(Programm& p, const Cp437Text& ueberschrift);
// "Befehle:" mit Schatten. Lässt 1 auf 0.
void Befehlsfeld(Konsole& k);
// Knopf k (1–8) in Zeile 2k + 6 mit Hintergrund c. Lässt 1 auf 0.
void MenueKnopf(Konsole& k, int knopf, const Cp437Text& text, int c);

// Die Knopftexte der Menüpunkte erster … erster + n − 1 (Nummern ab 1).
std::span<const Cp437Text> Menuepunkte(const Programm& p, int erster, int n);
// Führt ein Menü aus, bis sein letzter Punkt gewählt wird. aktion(k) für
// die Punkte 1 … n − 1 (n = Zahl der Knöpfe, knoepfe[k − 1] ihr Text).
void Menueschleife(Programm& p, const Cp437Text& ueberschrift,
                   std::span<const Cp437Text> knoepfe, const std::function<void(int)>& aktion);

// Zwei Knöpfe in Zeile zeile, links ab Spalte 10, rechts ab spalteRechts;
// gibt 1 (links) oder 2 (rechts) zurück, nur Enter beendet. Lässt 0 auf 1.
int JaNeinAuswahl(Programm& p, int zeile, const Cp437Text& links, const Cp437Text& rechts,
                  int spalteRechts);
// Die JA/NEIN-Frage: "  JA  " links, " NEIN " rechts in Spalte 20;
// true bei JA.
bool JaGewaehlt(Programm& p, int zeile);

// Ein Eingabekasten: breite Zellen Hintergrund 6 ab (spalte, zeile), der
// Schatten "▀" in 1 auf 0 dahinter und breite × "▀" in 0 auf 1 darunter,
// eine Spalte weiter rechts. Lässt 0 auf 1.
void Eingabekasten(Konsole& k, int spalte, int zeile, int breite);

// Die Sperre der Bildschirme, die einen gewählten Kunden brauchen: Rahmen,
// "Sie sollten erst einen Kunden auswählen!" in Zeile 5, die Aufforderung
// in Zeile 7, eine Taste. Gibt true zurück, wenn kein Kunde gewählt war
// (der Aufrufer kehrt dann zurück).
bool OhneKunde(Programm& p, const Cp437Text& ueberschrift, const Cp437Text& aufforderung);

// anzahl-mal das Zeichen c am Cursor, in den aktuellen Farben.
void Wiederholen(Konsole& k, std::uint8_t c, int anzahl);
// anzahl Leerzeichen ab (spalte, zeile), in den aktuellen Farben: leert ein
// Feld oder eine Zelle, bevor es neu gelesen oder geschrieben wird.
void Leerzellen(Konsole& k, int spalte, int zeile, int anzahl);

// Farben setzen (Vordergrund, Hintergrund).
void Farben(Konsole& k, int vg, int hg);
// Text (UTF-8 des Quelltexts) an (spalte, zeile) schreiben.
void TextAn(Konsole& k, int spalte, int zeile, std::string_view utf8);
