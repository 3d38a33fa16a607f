// Testumgebung: der Programmkontext über Attrappen, gebaut an einer
// Stelle (Aufbau → Testdaten → Umgebung): Konsole im Speicher, Tastatur
// nach Skript, Drucker, der seine Aufträge sammelt, Kalender mit festem
// Datum, der Datenordner im Speicher oder auf Wunsch ein echter, darüber
// ein Dateisystem, das seine Zugriffe aufzeichnet, und die Schichten, die
// ein Test dazwischen legt; dazu Sätze bauen und lesen und Text in Zeilen
// zerlegen. Ohne Testbibliothek: auch für Fuzz-Ziele und Benchmarks.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/abbruch.h"
#include "support/datenordner.h"
#include "support/dateisysteme.h"
#include "support/kindprozess.h"
#include "ui/programm.h"
#include "support/saetze.h"
#include "support/speicher_dateisystem.h"
#include "support/skripttastatur.h"
#include "support/tempordner.h"
#include "store/bestand.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "store/datensatz.h"
#include "plattform/drucker.h"
#include "plattform/kalender.h"
#include "ui/konsole.h"
#include "plattform/tastatur.h"
#include "store/fehler.h"

class TestDrucker : public Drucker {
 public:
  std::vector<std::vector<std::string>> auftraege;  // die Bytes (CP437) der Zeilen je Auftrag
  // Das n-te Schreiben (ab 1) und alle folgenden des Auftrags schlagen
  // fehl; 0: keins.
  int fehlerAbSchreiben = 0;
  // So viele Abgaben schlagen fehl, bevor eine gelingt.
  int fehlendeAbgaben = 0;
  int schreibversuche = 0;
  // Ein Auftrag als UTF-8-Zeilen.
  std::vector<std::string> AuftragUtf8(std::size_t i) const;

 protected:
  bool Schreiben(const Cp437Text& text) override;
  bool Abgeben(const std::vector<Cp437Text>& zeilen) override;
};

// Die Sätze einzeln: der Artikel, der Artikeltabelle des Bestands (Platz 1
// bis vor den Endesatz).
std::vector<std::string> ArtikelSaetze(const std::vector<Artikel>& artikel);
std::vector<std::string> TabellenSaetze(const Bestand& b);
// Die Artikel einer Datei, knapp (UTF-8): "Nr Bezeichnung eDatum;" je Artikel.
std::string ArtikelKurz(const std::string& bytes);

// Die Zeilen eines Texts, deren jede mit trenner endet; ein Rest ohne ist
// ein Fehler. Ein anderes Steuerzeichen bleibt in der Zeile stehen.
std::vector<std::string> TextZeilen(const std::string& text, std::string_view trenner = "\n");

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

// Alles zusammen: Testdaten (eigene oder fremde) und die Bedienseite
// darüber, Konsole, Tastatur, Drucker und der Programmkontext p.
class Umgebung {
 public:
  explicit Umgebung(const Aufbau& aufbau = {});
  explicit Umgebung(Datum heute) : Umgebung(Aufbau().Heute(heute)) {}
  // Über Testdaten, die länger leben als die Umgebung (ein Fuzz-Ziel hält
  // sie über alle Läufe); vom Aufbau gelten nur Tasten und Druck.
  Umgebung(Testdaten& daten, const Aufbau& aufbau);
  Umgebung(const Umgebung&) = delete;
  Umgebung& operator=(const Umgebung&) = delete;

  // Schreibt Kunden.dat und die Artikeldateien, lädt den Bestand und wählt
  // optional einen Kunden (Platz) samt seiner Artikel.
  void Kunden(const std::vector<Kunde>& kunden);
  void Artikel(int kundennummer, const std::vector<::Artikel>& artikel);
  void Laden(int aktuellerPlatz = 0);

  // Text einer Bildschirmzeile (UTF-8), ab spalte, laenge Zeichen (0: bis
  // Zeilenende, ohne folgende Leerzeichen).
  std::string Zeile(int zeile, int spalte = 1, int laenge = 0) const;
  const Zelle& ZelleAn(int spalte, int zeile) const { return konsole.ZelleAn(spalte, zeile); }

  template <class T>
  T& Schicht() const {
    return daten.Schicht<T>();
  }

 private:
  Umgebung(Testdaten& daten, const Aufbau& aufbau, bool eigene);
  std::unique_ptr<Testdaten> eigene_;

 public:
  Testdaten& daten;
  const Datenordner& ordner;
  ProtokollDateisystem& aufzeichnung;
  Kalender& kalender;
  Dateien& dateien;
  Bestand& bestand;
  Konsole konsole;
  SkriptTastatur tastatur;
  TestDrucker drucker;
  Programm p;
  std::vector<std::string>& protokoll;
};
