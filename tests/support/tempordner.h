// Ein eigener temporärer Ordner je Test (und je Lauf eines Fuzz-Ziels),
// am Ende samt Inhalt entfernt: Datenordner, Arbeitsordner der
// Terminaltests, Ablage für Vermerke.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/invarianten.h"

class TempOrdner {
 public:
  // Temp: unter dem Temp-Verzeichnis (TMPDIR); Speicher: im
  // Speicher-Dateisystem, wenn es eines gibt (dort kostet ein fsync nichts),
  // sonst wie Temp.
  enum class Ablage { Temp, Speicher };
  // vorsilbe: Anfang des Ordnernamens vor "-" und dem zufälligen Teil.
  explicit TempOrdner(std::string_view vorsilbe = "bestand-test", Ablage ablage = Ablage::Temp);
  ~TempOrdner();
  TempOrdner(const TempOrdner&) = delete;
  TempOrdner& operator=(const TempOrdner&) = delete;

  const std::filesystem::path& Pfad() const { return pfad_; }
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
