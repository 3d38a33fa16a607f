// Der Aufbau des Programmkontexts der Tests: was ein Test wählt oder
// ersetzt (Aufbau) und die Datenseite daraus (Testdaten): Datenordner im
// Speicher oder echt, Aufzeichnung, die Schichten des Tests, Kalender,
// Dateischicht und Datenbestand. Die Bedienseite darüber: Umgebung.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "plattform/dateisystem.h"
#include "plattform/drucker.h"
#include "plattform/kalender.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/tastatur.h"
#include "store/bestand.h"
#include "store/fehler.h"
#include "support/abbruch.h"
#include "support/datenordner.h"
#include "support/dateisysteme.h"
#include "support/speicher_dateisystem.h"

// Was ein Test am Programmkontext wählt oder ersetzt. Ohne Angabe: der
// Datenordner im Speicher, Kalender am 22.12.2026, Skripttastatur,
// TestDrucker, FehlerAbbruch wirft (AbbruchWerfen), nichts gesperrt.
class Aufbau {
 public:
  using Schichtbau = std::function<std::unique_ptr<Dateisystem>(Dateisystem& unten)>;

  Aufbau& Heute(Datum heute) {
    heute_ = heute;
    return *this;
  }
  // Ein eigener TempOrdner als Datenordner, am Ende entfernt.
  Aufbau& EchterOrdner() {
    art_ = Art::kTemp;
    return *this;
  }
  // Ein gegebener echter Ordner; er bleibt.
  Aufbau& Ordner(std::filesystem::path pfad) {
    art_ = Art::kPfad;
    pfad_ = std::move(pfad);
    return *this;
  }
  // Ein gegebenes Dateisystem als Grund (etwa das eines Kindablaufs); der
  // Datenordner der Umgebung lässt sich dann nicht ansehen.
  Aufbau& Grund(Dateisystem& grund) {
    art_ = Art::kGrund;
    grund_ = &grund;
    return *this;
  }
  // Eine Attrappe T(unten) über dem Bisherigen: die erste über der
  // Aufzeichnung, jede weitere über der vorigen; die Dateischicht liegt
  // über der letzten. Umgebung::Schicht<T>() gibt sie heraus.
  template <class T>
  Aufbau& Schicht() {
    schichten_.push_back([](Dateisystem& unten) { return std::make_unique<T>(unten); });
    return *this;
  }
  // Statt der eigenen Attrappe nimmt das Programm diese (sie gehört dem
  // Test); u.tastatur und u.drucker bleiben dann unbenutzt.
  Aufbau& Tasten(::Tastatur& tastatur) {
    tastatur_ = &tastatur;
    return *this;
  }
  Aufbau& Druck(::Drucker& drucker) {
    drucker_ = &drucker;
    return *this;
  }
  // Die Behandlung von FehlerAbbruch, solange die Testdaten leben;
  // nullptr: die Testdaten rühren sie nicht an (wer sie selbst je Lauf setzt).
  Aufbau& Behandlung(FehlerBehandlung behandlung) {
    behandlung_ = behandlung;
    return *this;
  }
  // Der Datenordner wird nach dem Öffnen gesperrt wie beim Programmstart.
  Aufbau& Gesperrt() {
    sperren_ = true;
    return *this;
  }
  // Die Aufzeichnung schreibt nichts auf (für Messungen und Fuzz-Ziele).
  Aufbau& OhneAufzeichnung() {
    aufzeichnen_ = false;
    return *this;
  }
  // Läuft auf dem Datenordner, bevor die Dateischicht ihn öffnet: für eine
  // Schicht, die den Ordner beim Öffnen einliest.
  Aufbau& Vorbereiten(std::function<void(const Datenordner&)> vorbereiten) {
    vorbereiten_ = std::move(vorbereiten);
    return *this;
  }

 private:
  friend class Testdaten;
  friend class Umgebung;
  enum class Art { kSpeicher, kTemp, kPfad, kGrund };

  Datum heute_{22, 12, 2026};
  Art art_ = Art::kSpeicher;
  std::filesystem::path pfad_;
  Dateisystem* grund_ = nullptr;
  std::vector<Schichtbau> schichten_;
  ::Tastatur* tastatur_ = nullptr;
  ::Drucker* drucker_ = nullptr;
  FehlerBehandlung behandlung_ = &AbbruchWerfen;
  bool sperren_ = false;
  bool aufzeichnen_ = true;
  std::function<void(const Datenordner&)> vorbereiten_;
};

// Die Datenseite: Datenordner, Aufzeichnung, die Schichten des Tests,
// Kalender, Dateischicht (geöffnet) und Datenbestand. Ein Fehler beim
// Öffnen oder Sperren wirft std::runtime_error.
class Testdaten {
 public:
  explicit Testdaten(const Aufbau& aufbau = {});
  ~Testdaten();
  Testdaten(const Testdaten&) = delete;
  Testdaten& operator=(const Testdaten&) = delete;

  // Das Dateisystem des Datenordners im Speicher; wirft bei einem echten.
  SpeicherDateisystem& Speicher() const;
  // Die oberste Schicht der Art T (siehe Aufbau::Schicht); wirft, wenn es
  // keine gibt.
  template <class T>
  T& Schicht() const {
    for (auto it = schichten_.rbegin(); it != schichten_.rend(); ++it)
      if (auto* s = dynamic_cast<T*>(it->get())) return *s;
    throw std::logic_error("Testdaten: keine solche Schicht im Aufbau");
  }

 private:
  struct Grundlage {
    std::unique_ptr<SpeicherDateisystem> speicher;
    std::unique_ptr<OrdnerDateisystem> echt;
    std::unique_ptr<Datenordner> ordner;
    Dateisystem* dateisystem = nullptr;
  };
  static Grundlage Anlegen(const Aufbau& aufbau);
  Dateisystem& Oberste();

  FehlerBehandlung behandlung_;
  Grundlage grundlage_;

 public:
  const Datum heute;  // das Datum des Kalenders beim Aufbau
  Datenordner& ordner;
  ProtokollDateisystem aufzeichnung;

 private:
  std::vector<std::unique_ptr<Dateisystem>> schichten_;

 public:
  Kalender kalender;
  Dateien dateien;
  Bestand bestand;
  // Was die Dateischicht seit dem letzten Laden las, anlegte, umbenannte
  // und löschte (Einträge: ProtokollDateisystem).
  std::vector<std::string>& protokoll;
};
