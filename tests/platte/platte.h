// Echte Platten für die Stromausfalltests: ein kleines ext4-Abbild in einer
// Datei, eingehängt über ein eigenes Loop-Gerät so, dass nichts das Abbild
// erreicht, was das Programm nicht selbst sichert (kein Journal-Takt,
// noauto_da_alloc). Eine Kopie des Abbilds ist die Platte, wie ein
// Stromausfall sie in diesem Augenblick hinterließe; eingehängt spielt sie
// ihr Journal nach.
//
// Alles läuft in einem eigenen Mount-Namensraum des Testprozesses: endet er,
// auch mitten im Test, sind seine Einhängungen fort und die Loop-Geräte
// (eingehängt mit autoclear) wieder frei. Einstellungen des Rechners
// (vm.dirty_* und dergleichen) werden nur gelesen, nie geändert.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Ob echte Platten hier gehen; sonst der Grund (leer: sie gehen). Richtet
// beim ersten Aufruf den eigenen Mount-Namensraum ein.
std::string PlattenHindernis();

// Ein eigener Arbeitsordner für Abbilder und Kopien (im Speicher, wo es
// geht); er trägt die Nummer des Prozesses und seinen Namensraum, damit ein
// späterer Lauf aufräumt, was ein abgebrochener hinterließ.
std::filesystem::path Arbeitsordner();
// Räumt ab, was frühere, abgebrochene Läufe hinterließen.
void FruehereAufraeumen();

// Im CI (CI=true) ist ein Hindernis ein Fehler, sonst ein Grund zum
// Überspringen.
bool ImCi();

class Platte {
 public:
  // Legt das Abbild datei mit mib MiB an und hängt es unter wurzel ein.
  // Wirft std::runtime_error, wenn es nicht geht.
  Platte(std::filesystem::path datei, std::filesystem::path wurzel, std::size_t mib);
  ~Platte();
  Platte(const Platte&) = delete;
  Platte& operator=(const Platte&) = delete;

  const std::filesystem::path& Wurzel() const { return wurzel_; }
  const std::filesystem::path& Datei() const { return datei_; }

  // Macht alles bisher Geschriebene dauerhaft (syncfs), für den
  // Ausgangsbestand eines Falls.
  void Sichern() const;
  // Wartet, bis das Loop-Gerät nichts mehr in Arbeit hat, und kopiert das
  // Abbild nach ziel: der Stand nach einem Stromausfall jetzt.
  void Abziehen(const std::filesystem::path& ziel) const;

 private:
  std::filesystem::path datei_, wurzel_;
  std::string geraet_;  // /dev/loopN
  bool eingehaengt_ = false;
};

// Ein Abzug, eingehängt (das Journal wird dabei nachgespielt); beim Ende
// ausgehängt und gelöscht.
class Abzug {
 public:
  Abzug(std::filesystem::path datei, std::filesystem::path wurzel);
  ~Abzug();
  Abzug(const Abzug&) = delete;
  Abzug& operator=(const Abzug&) = delete;
  const std::filesystem::path& Wurzel() const { return wurzel_; }

 private:
  std::filesystem::path datei_, wurzel_;
  bool eingehaengt_ = false;
};

// Ein Wächter gegen das Rückschreiben des Rechners: ein zweites Abbild,
// eingehängt wie die Platte, mit einer Datei, die nie gesichert wird.
// Schreibt der Kern von sich aus zurück (Ablauf der Frist, Schwelle,
// ein sync eines anderen Programms), erreicht ihr Muster das Abbild.
class Waechter {
 public:
  Waechter(const std::filesystem::path& ordner);
  // Legt eine neue Wächterdatei an (am Anfang jedes Falls).
  void Stellen();
  // true, wenn ein Muster eines Wächters im Abbild steht.
  bool Eingegriffen() const;

 private:
  Platte platte_;
  int nummer_ = 0;
};
