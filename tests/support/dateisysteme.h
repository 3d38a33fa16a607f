// Test-Dateisysteme über einem echten: eines, das jeden Aufruf nur
// weiterreicht (die Grundlage jeder Attrappe, die nur überschreibt, was sie
// stört), eines, das aufzeichnet, was gelesen, angelegt, umbenannt und
// gelöscht wird, eines, das gewählte Aufrufe scheitern lässt, und eines,
// das die Sicherungen zählt und verlangsamen kann.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plattform/dateien.h"
#include "plattform/dateisystem.h"
#include "plattform/ordner_dateisystem.h"

// Reicht jeden Aufruf an das innere Dateisystem weiter und merkt sich
// nur, unter welchem Namen jedes offene Handle geöffnet wurde.
class DurchreichDateisystem : public Dateisystem {
 public:
  explicit DurchreichDateisystem(Dateisystem& innen) : innen_(innen) {}

  Fehlercode OrdnerOeffnen() override { return innen_.OrdnerOeffnen(); }
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override {
    const Fehlercode code = innen_.Oeffnen(name, art, handle);
    if (code == kOk) namen_[handle] = std::string(name);
    return code;
  }
  Fehlercode TempAnlegen(std::string& name, int& handle) override {
    const Fehlercode code = innen_.TempAnlegen(name, handle);
    if (code == kOk) namen_[handle] = name;
    return code;
  }
  Fehlercode Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) override {
    return innen_.Lesen(handle, ziel, hoechstens, gelesen);
  }
  Fehlercode Schreiben(int handle, std::string_view bytes) override { return innen_.Schreiben(handle, bytes); }
  Fehlercode Kuerzen(int handle, std::uint64_t laenge) override { return innen_.Kuerzen(handle, laenge); }
  Fehlercode Sichern(int handle) override { return innen_.Sichern(handle); }
  void RechteUebernehmen(int handle, const Dateiangaben& vorbild) override {
    innen_.RechteUebernehmen(handle, vorbild);
  }
  Fehlercode Schliessen(int handle) override {
    namen_.erase(handle);
    return innen_.Schliessen(handle);
  }
  Fehlercode Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) override {
    return innen_.Status(name, verweis, angaben);
  }
  Fehlercode OrdnerStatus(Dateiangaben& angaben) override { return innen_.OrdnerStatus(angaben); }
  Fehlercode Schreibrecht(std::string_view name) override { return innen_.Schreibrecht(name); }
  Dateiangaben NeueAngaben(std::uint32_t rechte) override { return innen_.NeueAngaben(rechte); }
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override {
    return innen_.Umbenennen(alt, neu);
  }
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override {
    return innen_.UmbenennenOhneErsetzen(alt, neu);
  }
  Fehlercode Loeschen(std::string_view name) override { return innen_.Loeschen(name); }
  Fehlercode Eintraege(std::vector<std::string>& namen) override { return innen_.Eintraege(namen); }
  Fehlercode OrdnerSichern() override { return innen_.OrdnerSichern(); }
  Fehlercode DateisystemSichern() override { return innen_.DateisystemSichern(); }
  Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) override {
    return innen_.FreierPlatz(bytes, block);
  }
  bool Sperren() override { return innen_.Sperren(); }
  Fehlercode SpeichernSperren() override { return innen_.SpeichernSperren(); }
  Fehlercode SpeichernFreigeben() override { return innen_.SpeichernFreigeben(); }
  Fehlercode SpeicherstandLesen(Speicherstand& stand) override { return innen_.SpeicherstandLesen(stand); }
  void Pause(int ms) override { innen_.Pause(ms); }

  // Der Name, unter dem handle geöffnet oder angelegt wurde; leer, wenn es
  // nicht offen ist.
  std::string NameVon(int handle) const {
    const auto it = namen_.find(handle);
    return it == namen_.end() ? std::string() : it->second;
  }

 private:
  Dateisystem& innen_;
  std::map<int, std::string> namen_;
};

// Zeichnet in der Folge der Aufrufe auf, was die Dateischicht lesen,
// anlegen, ersetzen, umbenennen und löschen will, ob es gelingt oder
// nicht: "Lesen Kunden.dat", "Anlegen 7.dat", "Anhaengen LPT1",
// "Ersetzen rechen.dat", "Umbenennen .bestand-tmp-… 17.dat",
// "Neu benennen .bestand-tmp-… x.tar.gz" (ohne Ersetzen), "Loeschen 5.dat". Der wechselnde Teil eines Temporärnamens wird zu "…".
// Bloße Blicke (Status, Einträge) und die Vorstufen eines Speicherns
// (Schreibprüfung, Anlegen der Temporärdatei) stehen nicht darin: ein
// Speichern zeigt sich als sein Umbenennen.
class ProtokollDateisystem : public DurchreichDateisystem {
 public:
  using DurchreichDateisystem::DurchreichDateisystem;

  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override;
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override;
  Fehlercode Loeschen(std::string_view name) override;

  std::vector<std::string> protokoll;
  bool aufzeichnen = true;  // aus: für Messungen, die nur die Arbeit zählen

 private:
  void Eintragen(std::string eintrag);
};

// Der Eintrag eines Speicherns: "Umbenennen .bestand-tmp-… <name>".
std::string Gespeichert(std::string_view name);

// Die Aufrufe, die FehlerDateisystem scheitern lassen kann; das Öffnen
// nach seiner Art getrennt.
enum class Dateiaufruf {
  kOrdnerOeffnen,
  kOeffnenLesen,
  kOeffnenLeerAnlegen,
  kOeffnenAnhaengen,
  kOeffnenErsetzen,
  kOeffnenPruefen,
  kTempAnlegen,
  kLesen,
  kSchreiben,
  kKuerzen,
  kSichern,
  kSchliessen,
  kStatus,
  kUmbenennen,  // auch ohne Ersetzen
  kLoeschen,
  kEintraege,
  kOrdnerSichern,
  kDateisystemSichern,
  kFreierPlatz,
  kSpeichernSperren,
  kSpeicherstandLesen,
};

// Der ab-te passende Aufruf nach dem Setzen der Regel (ab 1) und die
// zahl - 1 folgenden scheitern mit code (zahl 0: alle von da an). name
// leer: jeder Name; sonst nur Aufrufe auf diese Datei (bei Handles der
// Name, unter dem sie geöffnet wurde; beim Umbenennen das Ziel).
struct Fehlerregel {
  Dateiaufruf aufruf;
  Fehlercode code;
  std::string name;
  int ab = 1;
  int zahl = 1;
};

// Lässt Aufrufe nach Regeln scheitern, ohne sie weiterzureichen (ein
// scheiterndes Schließen schließt trotzdem), zählt jeden Aufruf und wartet
// nie: Pausen werden nur gezählt.
class FehlerDateisystem : public DurchreichDateisystem {
 public:
  using DurchreichDateisystem::DurchreichDateisystem;

  void Regel(Fehlerregel regel) { regeln_.push_back({std::move(regel), 0}); }
  // So viele Aufrufe dieser Art (auf diese Datei, wenn name nicht leer)
  // kamen bisher, gescheiterte mitgezählt.
  int Aufrufe(Dateiaufruf aufruf, std::string_view name = {}) const;
  int pausen = 0;

  Fehlercode OrdnerOeffnen() override;
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  Fehlercode TempAnlegen(std::string& name, int& handle) override;
  Fehlercode Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) override;
  Fehlercode Schreiben(int handle, std::string_view bytes) override;
  Fehlercode Kuerzen(int handle, std::uint64_t laenge) override;
  Fehlercode Sichern(int handle) override;
  Fehlercode Schliessen(int handle) override;
  Fehlercode Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) override;
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override;
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override;
  Fehlercode Loeschen(std::string_view name) override;
  Fehlercode Eintraege(std::vector<std::string>& namen) override;
  Fehlercode OrdnerSichern() override;
  Fehlercode DateisystemSichern() override;
  Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) override;
  Fehlercode SpeichernSperren() override;
  Fehlercode SpeicherstandLesen(Speicherstand& stand) override;
  void Pause(int ms) override;

 private:
  // Zählt den Aufruf; der Code der ersten Regel, die ihn scheitern lässt,
  // sonst kOk.
  Fehlercode Pruefen(Dateiaufruf aufruf, std::string_view name);

  struct Stand {
    Fehlerregel regel;
    int gesehen;
  };
  std::vector<Stand> regeln_;
  std::vector<std::pair<Dateiaufruf, std::string>> aufrufe_;
};

// Zählt jede Sicherung (fsync einer Datei, des Ordners, syncfs des
// Dateisystems) und die Zeit darin. Mit verzoegerungMs dauert jede so viel
// länger, wirklich gewartet: ein langsamer Datenträger.
class ZaehlDateisystem : public DurchreichDateisystem {
 public:
  using DurchreichDateisystem::DurchreichDateisystem;

  Fehlercode Sichern(int handle) override;
  Fehlercode OrdnerSichern() override;
  Fehlercode DateisystemSichern() override;

  int Sicherungen() const { return dateien + ordner + dateisystem; }

  int verzoegerungMs = 0;
  int dateien = 0;      // Sichern
  int ordner = 0;       // OrdnerSichern
  int dateisystem = 0;  // DateisystemSichern
  double sekunden = 0;  // in allen Sicherungen zusammen

 private:
  template <class Sicherung>
  Fehlercode Messen(int& zaehler, Sicherung sicherung);
};

// Ein echter Ordner mit seiner Dateischicht, wo ein Test nichts ersetzt.
struct EchteDateien {
  explicit EchteDateien(std::string ordner) : dateisystem(std::move(ordner)) {}
  OrdnerDateisystem dateisystem;
  Dateien dateien{dateisystem};
};
