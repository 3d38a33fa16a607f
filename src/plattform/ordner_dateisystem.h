// Das echte Dateisystem eines Ordners: jeder Name wird relativ zu einem
// Verzeichnis-Handle geöffnet (openat), so bleibt jede Operation in dem
// einen Ordner. Handles sind die Dateideskriptoren.
#pragma once

#include <cstdint>
#include <string>

#include "plattform/dateisystem.h"

class OrdnerDateisystem : public Dateisystem {
 public:
  // ordner: der Datenordner ("." im Programm, ein Temp-Ordner im Test) oder
  // der Ordner des Ziels eines Befehls.
  explicit OrdnerDateisystem(std::string ordner);
  ~OrdnerDateisystem() override;  // schließt den Ordner, gibt die Sperren frei
  OrdnerDateisystem(const OrdnerDateisystem&) = delete;
  OrdnerDateisystem& operator=(const OrdnerDateisystem&) = delete;

  Fehlercode OrdnerOeffnen() override;
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  Fehlercode TempAnlegen(std::string& name, int& handle) override;
  Fehlercode Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) override;
  Fehlercode Schreiben(int handle, std::string_view bytes) override;
  Fehlercode Kuerzen(int handle, std::uint64_t laenge) override;
  Fehlercode Sichern(int handle) override;
  void RechteUebernehmen(int handle, const Dateiangaben& vorbild) override;
  Fehlercode Schliessen(int handle) override;
  Fehlercode Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) override;
  Fehlercode OrdnerStatus(Dateiangaben& angaben) override;
  Fehlercode Schreibrecht(std::string_view name) override;
  Dateiangaben NeueAngaben(std::uint32_t rechte) override;
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override;
  // renameat2 mit RENAME_NOREPLACE; kennt das Dateisystem das nicht
  // (EINVAL, ENOSYS), linkat und unlinkat.
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override;
  Fehlercode Loeschen(std::string_view name) override;
  Fehlercode Eintraege(std::vector<std::string>& namen) override;
  Fehlercode OrdnerSichern() override;
  Fehlercode DateisystemSichern() override;
  Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) override;
  bool Sperren() override;
  Fehlercode SpeichernSperren() override;
  Fehlercode SpeichernFreigeben() override;
  Fehlercode SpeicherstandLesen(Speicherstand& stand) override;
  void Pause(int ms) override;

  // So lange darf ein Drucker (Gerät, Rohr), der nichts annimmt, zögern,
  // bevor sein Schreiben scheitert.
  static constexpr int kDruckerGeduldMs = 5000;
  void DruckerGeduldSetzen(int ms) { druckerGeduldMs_ = ms; }

 private:
  std::string ordner_;
  int fd_ = -1;
  std::uint64_t zaehler_ = 0;  // der Bereich des Zählers, 0: noch keiner
  int druckerGeduldMs_ = kDruckerGeduldMs;
  // Der Prozess als Besitzer neuer Dateien; das Programm wechselt ihn nie.
  std::uint32_t euid_;
  std::uint32_t egid_;
};
