// Der Programmkontext: Plattformdienste und Datenbestand, den jeder
// Bildschirm als Referenz erhält. main baut ihn aus Terminal, Drucker und
// Uhr, ein Test aus Attrappen.
#pragma once

#include "store/bestand.h"
#include "ui/drucker.h"
#include "ui/kalender.h"
#include "ui/konsole.h"
#include "ui/tastatur.h"

struct Programm {
  Konsole& konsole;
  Tastatur& tastatur;
  Drucker& drucker;
  Kalender& kalender;
  Bestand& bestand;
};
