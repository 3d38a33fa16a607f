// Ein Ordner für Zwischendateien eines Befehls (etwa die XLSX-Datei, die
// eine Bibliothek selbst schreibt, bevor sie in die Ersetzung geht): neu
// angelegt unter $TMPDIR (sonst /tmp), nur für den Prozess lesbar, und mit
// allem darin entfernt, wenn das Objekt endet – auf jedem Weg.
#pragma once

#include <string>
#include <string_view>

#include "plattform/dateisystem.h"
#include "plattform/senke.h"

class Arbeitsordner {
 public:
  Arbeitsordner() = default;
  ~Arbeitsordner();
  Arbeitsordner(const Arbeitsordner&) = delete;
  Arbeitsordner& operator=(const Arbeitsordner&) = delete;

  // Legt den Ordner an; Fehlercode.
  [[nodiscard]] Fehlercode Anlegen();
  // Der Pfad des Ordners (nach Anlegen).
  const std::string& Pfad() const { return pfad_; }
  // Der Pfad einer Datei darin.
  std::string Datei(std::string_view name) const { return pfad_ + "/" + std::string(name); }
  // Gibt die Datei name darin in Stücken in die Senke; Fehlercode (des
  // Lesens oder der Senke).
  [[nodiscard]] Fehlercode Einspeisen(std::string_view name, Senke& senke) const;

 private:
  std::string pfad_;  // leer: kein Ordner
};
