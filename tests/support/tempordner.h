// Ein eigener temporärer Ordner je Test unter dem Temp-Verzeichnis
// (TMPDIR), am Ende samt Inhalt entfernt: Datenordner, Arbeitsordner der
// Terminaltests, Ablage für Vermerke.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/invarianten.h"

class TempOrdner {
 public:
  // vorsilbe: Anfang des Ordnernamens vor "-" und dem zufälligen Teil.
  explicit TempOrdner(std::string_view vorsilbe = "bestand-test");
  ~TempOrdner();
  TempOrdner(const TempOrdner&) = delete;
  TempOrdner& operator=(const TempOrdner&) = delete;

  const std::filesystem::path& Pfad() const { return pfad_; }
  // Der volle Pfad der Datei name im Ordner.
  std::string Name(const std::string& name) const { return (pfad_ / name).string(); }
  // Nur bloße Namen; ein anderer Name oder ein Fehler wirft.
  void Schreiben(const std::string& name, std::string_view bytes) const;
  std::string Lesen(const std::string& name) const;  // wirft, wenn sie fehlt
  // Auch ein Verweis, dessen Ziel fehlt, steht im Ordner.
  bool Existiert(const std::string& name) const;
  std::vector<std::string> Namen() const;  // sortiert
  // Name → Inhalt jeder gewöhnlichen Datei (OrdnerAbbilden).
  Ordnerabbild Abbild() const { return OrdnerAbbilden(pfad_.string()); }

 private:
  std::filesystem::path pfad_;
};
