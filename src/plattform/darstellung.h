// Wie ein Terminal den Bildstand zeigt: je Zelle Glyphe, Terminalfarben,
// Farbpaar und Attribute nach dem, was das Terminal kann, und welche Zellen
// zwei Bildstände unterscheiden. Rein, ohne Terminalbibliothek: das
// Terminal zeichnet danach über curses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plattform/bildstand.h"

// Was das Terminal kann.
struct Faehigkeiten {
  int farben = 16;  // 16, 8 (die hellen als fett) oder 0
  bool invers = true;
  bool fett = true;
  bool unterstrichen = true;
};

namespace attribut {
inline constexpr std::uint8_t Fett = 1;
inline constexpr std::uint8_t Gedaempft = 2;
inline constexpr std::uint8_t Unterstrichen = 4;
inline constexpr std::uint8_t Blinken = 8;
inline constexpr std::uint8_t Invers = 16;
}  // namespace attribut

struct Darstellung {
  char32_t glyphe = U' ';
  // Farbnummern des Terminals (0 schwarz, 1 rot, 2 grün, 3 gelb, 4 blau,
  // 5 magenta, 6 cyan, 7 weiß, 8–15 die hellen); -1 ohne Farben.
  int vg = -1;
  int hg = -1;
  short paar = 0;  // das Farbpaar aus FarbpaareEinrichten; 0 ohne Farben
  std::uint8_t attribute = 0;
  bool operator==(const Darstellung&) const = default;
};

// Die Zelle im Terminal. Mit Farben wie auf der Konsole (bei 8 Farben die
// hellen als Grundfarbe und fett). Ohne Farben trägt nur ein Attribut, was
// sonst der Hintergrund zeigt: cyan (3) ist die Wahl – der gewählte Knopf,
// die gewählte Seite der Ja/Nein-Auswahl, das offene Feld der Tabelle, der
// oberste Treffer der Namenssuche – und wird invers (fehlt das,
// unterstrichen, sonst fett); braun (6) sind Eingabekästen, die übrigen
// Knöpfe und die Cursorzelle der Tabelle und werden unterstrichen, wenn das
// Terminal es kann und die Wahl es nicht schon braucht. Helle Schrift ist
// fett, außer fett ist das Zeichen der Wahl.
Darstellung ZelleDarstellen(const Zelle& zelle, const Faehigkeiten& f);

struct Farbpaar {
  short nummer;
  short vg;
  short hg;
  bool operator==(const Farbpaar&) const = default;
};
// Die Farbpaare, die das Terminal vor dem ersten Zeichnen einrichtet (nur
// Nummern unter paareMoeglich; ohne Farben keine).
std::vector<Farbpaar> FarbpaareEinrichten(const Faehigkeiten& f, int paareMoeglich);

// Die Stellen (Bildstand::Stelle) der Zellen, die in neu anders sind als in
// alt, aufsteigend; alt nullptr (unbekannter Schirm): alle.
std::vector<std::size_t> GeaenderteZellen(const Bildstand* alt, const Bildstand& neu);

