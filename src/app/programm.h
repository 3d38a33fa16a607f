// Der Programmkontext: Plattformdienste und Datenbestand, den jeder
// Bildschirm als Referenz erhält. main baut ihn aus Terminal, Drucker und
// Uhr, ein Test aus Attrappen.
#pragma once

#include "store/bestand.h"
#include "plattform/drucker.h"
#include "plattform/kalender.h"
#include "ui/konsole.h"
#include "plattform/tastatur.h"

struct Programm {
  Konsole& konsole;
  Tastatur& tastatur;
  Drucker& drucker;
  Kalender& kalender;
  Bestand& bestand;
};
