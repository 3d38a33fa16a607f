// Der Programmkontext: Plattformdienste, Datenbestand und die Knopftexte
// der Menüs, den jeder Bildschirm als Referenz erhält. main baut ihn aus
// Terminal, Drucker und Uhr, ein Test aus Attrappen.
#pragma once

#include <span>
#include <string>

#include "plattform/cp437.h"
#include "store/bestand.h"
#include "plattform/drucker.h"
#include "plattform/kalender.h"
#include "plattform/tastatur.h"
#include "ui/konsole.h"

struct Programm {
  Konsole& konsole;
  Tastatur& tastatur;
  Drucker& drucker;
  Kalender& kalender;
  Bestand& bestand;
  // Die Texte aller Menüknöpfe, Nummer 1 an Index 0; das Hauptprogramm
  // stellt sie.
  std::span<const Cp437Text> menuetexte;
};
