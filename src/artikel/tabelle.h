// Die Anzeige der Artikeltabelle: Gitter und Spaltenköpfe einmal je Liste,
// die 18 Zeilen samt Cursorzelle nach jeder Taste, und die Zellformate,
// die Bildschirm und Ausdruck teilen.
#pragma once

#include <string>

#include "plattform/cp437.h"
#include "store/datensatz.h"

struct Programm;
struct Listenzustand;

// Tabellenzeile r steht in Bildschirmzeile r + 5.
inline constexpr int kTabellenzeilen = 18;
inline constexpr int kZeilenVersatz = 5;

// Anfangsspalte und Breite der Zelle von Spalte 1 (Nr.) … 8 (wo).
struct Zellenlage {
  int anfang;
  int breite;
};
Zellenlage LageDerSpalte(int spalte);

// Ob die Listenart diese Spalte zeigt ('v' ohne eDatum und ePreis, 'e' ohne
// vPreis); genau diese Spalten erreicht auch der Cursor.
bool SpalteGezeigt(char listenart, int spalte);

// Zwei Nachkommastellen, rechtsbündig in mindestens 6 Zeichen.
Cp437Text PreisZelle(long double x);

// Captions in Farbe 10 und das Gitter in Farbe 7 (Zeilen 3–24); lässt 15 auf 1.
void Tabellenkopf(Programm& p, char listenart);
// Füllt Zeilen, zeichnet die Tabellenzeilen bis zur leeren Zeile und die
// Cursorzelle (Hintergrund 6, der danach stehen bleibt).
void TabelleZeichnen(Programm& p, Listenzustand& z);
