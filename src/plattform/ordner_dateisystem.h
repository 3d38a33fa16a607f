// Das echte Dateisystem des Datenordners: jeder Name wird relativ zu einem
// Verzeichnis-Handle geöffnet (openat), so bleibt jede Operation in dem
// einen Ordner. Handles sind die Dateideskriptoren.
#pragma once

#include <string>

#include "plattform/dateisystem.h"

class OrdnerDateisystem : public Dateisystem {
 public:
  // ordner: der Datenordner ("." im Programm, ein Temp-Ordner im Test).
  explicit OrdnerDateisystem(std::string ordner);
  ~OrdnerDateisystem() override;  // schließt den Ordner, gibt die Sperre frei
  OrdnerDateisystem(const OrdnerDateisystem&) = delete;
  OrdnerDateisystem& operator=(const OrdnerDateisystem&) = delete;

  int OrdnerOeffnen() override;
  int Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  int TempAnlegen(std::string& name, int& handle) override;
  int Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) override;
  int Schreiben(int handle, std::string_view bytes) override;
  int Kuerzen(int handle, std::uint64_t laenge) override;
  int Sichern(int handle) override;
  void RechteUebernehmen(int handle, const Dateiangaben& vorbild) override;
  int Schliessen(int handle) override;
  int Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) override;
  int Umbenennen(std::string_view alt, std::string_view neu) override;
  int Loeschen(std::string_view name) override;
  int Eintraege(std::vector<std::string>& namen) override;
  int OrdnerSichern() override;
  int DateisystemSichern() override;
  [[nodiscard]] int FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) override;
  bool Sperren() override;
  void Pause(int ms) override;

  // So lange darf ein Drucker (Gerät, Rohr), der nichts annimmt, zögern,
  // bevor sein Schreiben scheitert.
  static constexpr int kDruckerGeduldMs = 5000;
  void DruckerGeduldSetzen(int ms) { druckerGeduldMs_ = ms; }

 private:
  std::string ordner_;
  int fd_ = -1;
  int druckerGeduldMs_ = kDruckerGeduldMs;
};
