// Ein eigener temporärer Ordner je Test unter dem Temp-Verzeichnis
// (TMPDIR), am Ende samt Inhalt entfernt: Datenordner, Arbeitsordner der
// Terminaltests, Ablage für Vermerke.
#pragma once

#include <string_view>

#include "support/datenordner.h"

class TempOrdner : public Pfadordner {
 public:
  // vorsilbe: Anfang des Ordnernamens vor "-" und dem zufälligen Teil.
  explicit TempOrdner(std::string_view vorsilbe = "bestand-test");
  ~TempOrdner() override;
};
