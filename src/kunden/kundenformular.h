// Die Zeilen des Kundenformulars, die "Neuer Kunde" und die Textänderungen
// gemeinsam haben (Beschriftung in Spalte 1, Eingabekasten ab Spalte 17),
// und der gemeinsame Ablauf der drei Textänderungen.
#pragma once

#include <initializer_list>
#include <string_view>

#include "store/datensatz.h"

struct Programm;
class Konsole;

struct Formularfeld {
  int zeile;
  std::string_view beschriftung;  // UTF-8 des Quelltexts
  TextFeldLage lage;              // Feld im Kundensatz
};

inline constexpr Formularfeld kVornameFeld{5, " Vorname:", Kunde::kVorname};
inline constexpr Formularfeld kNameFeld{7, " Name:", Kunde::kName};
inline constexpr Formularfeld kStrasseFeld{9, " Straße:", Kunde::kStrasse};
inline constexpr Formularfeld kPlzOrtFeld{11, " PLZ und Ort:", Kunde::kPlzOrt};
inline constexpr Formularfeld kTelefonFeld{13, " Telefon:", Kunde::kTelefon};

// Beschriftung (15 auf 1) und leerer Kasten von 30 Zellen mit Schatten.
void FormularfeldZeichnen(Konsole& k, const Formularfeld& feld);
// Liest das Feld (weiß auf braun) und schreibt den Text sofort in den Satz;
// nur Enter gibt es zurück, ein leerer Text leert das Feld.
void FormularfeldLesen(Programm& p, const Formularfeld& feld, Kunde& kunde);

// Ein Änderungsbildschirm für Textfelder des gewählten Kunden: die Kästen
// beginnen leer, der alte Wert wird nicht angeboten (die Fußzeile zeigt
// Vorname, Name und Nummer); jeder getippte Text ersetzt den gespeicherten,
// am Ende wird "Kunden.dat" einmal geschrieben. Einen Abbruch gibt es nicht.
void KundentexteAendern(Programm& p, std::string_view ueberschrift,
                        std::initializer_list<Formularfeld> felder);
