// Ein Stapel von Ersetzungen, die gemeinsam dauerhaft werden: jede Datei
// wird wie beim Speichern in eine Temporärdatei geschrieben, aber nicht
// einzeln gesichert; Festschreiben sichert alle mit einem Aufruf, benennt
// sie der Reihe nach um und sichert den Ordner einmal. So kostet ein Lauf
// über viele Dateien wenige Sicherungen statt zweier je Datei.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/dateisystem.h"

class Dateien;

class Stapel {
 public:
  // Eine Temporärdatei belegt ihre Bytes in ganzen Blöcken, mindestens
  // einen (auch eine leere braucht ihren Eintrag und ihren Knoten).
  static constexpr std::size_t kBlock = 4096;
  // So viel darf ein Stapel gewöhnlich belegen: ein fast voller Datenträger
  // braucht nicht mehr Platz darüber hinaus.
  static constexpr std::size_t kGrenze = std::size_t{4} << 20;

  // Die Dateischicht muss den Stapel überleben.
  explicit Stapel(Dateien& dateien, std::size_t grenze = kGrenze);
  ~Stapel();  // verwirft, was noch vorgemerkt ist
  Stapel(const Stapel&) = delete;
  Stapel& operator=(const Stapel&) = delete;

  void GrenzeSetzen(std::size_t grenze) { grenze_ = grenze; }

  // Schreibt inhalt als neuen Stand von name in eine Temporärdatei; Name
  // und alte Datei werden geprüft wie beim Speichern (Dateien::Schreiben).
  // Fehlercode; dann ist für name nichts vorgemerkt und keine
  // Temporärdatei von ihm übrig, der Rest des Stapels bleibt.
  Fehlercode Vormerken(std::string_view name, std::string_view inhalt);

  bool Leer() const { return eintraege_.empty(); }
  // Die Vorgemerkten belegen die Grenze oder mehr.
  bool Voll() const { return belegt_ >= grenze_; }
  // Eine vorgemerkte Datei könnte name sein: gleich bis auf die
  // Schreibweise der Buchstaben A–Z (GleichOhneGross, so löst Aufloesen auf).
  bool Enthaelt(std::string_view name) const;

  // Macht den Stapel dauerhaft: Inhalt aller Temporärdateien mit einem
  // DateisystemSichern, dann jede über ihr Ziel in der Folge des
  // Vormerkens, zuletzt OrdnerSichern. Danach ist der Stapel leer und
  // keine seiner Temporärdateien übrig. Fehlercode; Fehlername() nennt dann
  // die Datei, bei der der Stapel aufhört zu gelten: scheitert ein
  // Umbenennen, diese (die vor ihr sind ersetzt, sie und die folgenden
  // nicht); scheitert ein Sichern oder das Sperren, die erste des Stapels.
  // Den Befehlen gilt das Ganze als ein Speichern (Dateien::EinheitBeginnen).
  Fehlercode Festschreiben();
  // Der Name, wie er Vormerken gegeben wurde.
  const std::string& Fehlername() const { return fehlername_; }

  // Entfernt die Temporärdateien; jedes Ziel bleibt, wie es war.
  void Verwerfen();

 private:
  struct Eintrag {
    std::string name;  // wie vorgemerkt
    std::string echt;  // Name des Ziels im Ordner
    std::string temp;
  };

  Dateien& dateien_;
  std::size_t grenze_;
  std::size_t belegt_ = 0;
  std::vector<Eintrag> eintraege_;
  std::string fehlername_;
};
