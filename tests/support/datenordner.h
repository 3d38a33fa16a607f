// Der Datenordner, wie ein Test ihn sieht: Dateien hineinlegen, lesen,
// nachsehen, entfernen, ohne die Dateischicht des Programms. Im Speicher
// (über einem SpeicherDateisystem) oder ein echter Ordner unter einem Pfad;
// TempOrdner ist ein echter, der am Ende verschwindet.
#pragma once

#include <filesystem>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "support/invarianten.h"

class SpeicherDateisystem;

class Datenordner {
 public:
  virtual ~Datenordner() = default;

  // Nur bloße Namen; ein anderer Name oder ein Fehler wirft.
  virtual void Schreiben(const std::string& name, std::string_view bytes) const = 0;
  virtual std::string Lesen(const std::string& name) const = 0;  // wirft, wenn sie fehlt
  // Auch ein Verweis, dessen Ziel fehlt, steht im Ordner.
  virtual bool Existiert(const std::string& name) const = 0;
  virtual std::vector<std::string> Namen() const = 0;  // sortiert
  // Name → Inhalt jeder gewöhnlichen Datei.
  virtual Ordnerabbild Abbild() const = 0;
  // Wie ein anderes Programm neben dem Test: wirft, wenn es misslingt.
  virtual void Loeschen(const std::string& name) const = 0;
  virtual void Umbenennen(const std::string& alt, const std::string& neu) const = 0;
  // Der Pfad eines echten Ordners; im Speicher wirft er: ein Test, der
  // ihn braucht, verlangt einen echten Ordner.
  virtual const std::filesystem::path& Pfad() const = 0;
  // Der volle Pfad der Datei name im Ordner (wie Pfad).
  std::string Name(const std::string& name) const { return (Pfad() / name).string(); }
};

// Ein echter Ordner unter einem gegebenen Pfad; er bleibt, wie er ist.
class Pfadordner : public Datenordner {
 public:
  explicit Pfadordner(std::filesystem::path pfad) : pfad_(std::move(pfad)) {}
  Pfadordner(const Pfadordner&) = delete;
  Pfadordner& operator=(const Pfadordner&) = delete;

  void Schreiben(const std::string& name, std::string_view bytes) const override;
  std::string Lesen(const std::string& name) const override;
  bool Existiert(const std::string& name) const override;
  std::vector<std::string> Namen() const override;
  Ordnerabbild Abbild() const override { return OrdnerAbbilden(pfad_.string()); }
  void Loeschen(const std::string& name) const override;
  void Umbenennen(const std::string& alt, const std::string& neu) const override;
  const std::filesystem::path& Pfad() const override { return pfad_; }

 protected:
  Pfadordner() = default;  // der Pfad folgt (TempOrdner)
  std::filesystem::path pfad_;
};

// Der Ordner im Speicher; das Dateisystem gehört dem, der es anlegt.
class Speicherordner : public Datenordner {
 public:
  explicit Speicherordner(SpeicherDateisystem& dateisystem) : fs_(dateisystem) {}

  void Schreiben(const std::string& name, std::string_view bytes) const override;
  std::string Lesen(const std::string& name) const override;
  bool Existiert(const std::string& name) const override;
  std::vector<std::string> Namen() const override;
  Ordnerabbild Abbild() const override;
  void Loeschen(const std::string& name) const override;
  void Umbenennen(const std::string& alt, const std::string& neu) const override;
  const std::filesystem::path& Pfad() const override;  // wirft

 private:
  SpeicherDateisystem& fs_;
};
