// Ein Datenordner im Speicher: Namen → Bytes, Handles als Nummern, ohne
// einen Systemaufruf. Der Datenordner der Testumgebung, wenn ein Test
// keinen echten verlangt, und der Fuzz-Ziele, die so tausende Läufe in der
// Sekunde schaffen.
//
// Es verhält sich, soweit die Dateischicht es nutzt, wie OrdnerDateisystem
// (ein Test vergleicht beide Schritt für Schritt): fehlende Dateien geben 2,
// ein Handle meint seine Datei auch nach Umbenennen und Löschen, Lesen auf
// einem Schreib-Handle 100, Schreiben und Kürzen auf einem Lese-Handle
// 101, Kürzen über das Ende füllt mit Nullen, Eintraege in Namensfolge.
// Nicht im Modell: Ordner, Verweise und Geräte im Ordner, Rechte (sie
// werden nur gemerkt, nie geprüft), volle Datenträger; Sichern,
// OrdnerSichern und DateisystemSichern gelingen immer, Sperren auch (die
// Anzeige des Speicherns ist nur ein Zustand), Pausen warten nicht.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/dateisystem.h"
#include "support/invarianten.h"

class SpeicherDateisystem : public Dateisystem {
 public:
  SpeicherDateisystem() = default;
  SpeicherDateisystem(const SpeicherDateisystem&) = delete;
  SpeicherDateisystem& operator=(const SpeicherDateisystem&) = delete;

  // Legt name mit diesen Bytes an oder überschreibt ihren Inhalt an Ort
  // und Stelle (ein offenes Handle liest dann ihn), ohne ein Handle.
  void Ablegen(std::string_view name, std::string_view bytes);
  // Alle Dateien mit ihrem Inhalt.
  Ordnerabbild Abbild() const;
  // Der Inhalt einer Datei ohne Kopie; nullptr, wenn es sie nicht gibt.
  const std::string* Inhalt(std::string_view name) const;
  // Wie frisch angelegt, nur bleibt ein geöffneter Ordner offen: keine
  // Datei, kein Handle, Temporärnamen wieder ab dem ersten. Die Puffer
  // der Dateien bleiben belegt und nehmen die nächsten auf: große Dateien
  // würden sonst in jedem Lauf neu abgebildet.
  void Leeren();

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
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override;
  Fehlercode Loeschen(std::string_view name) override;
  Fehlercode Eintraege(std::vector<std::string>& namen) override;
  Fehlercode OrdnerSichern() override;
  Fehlercode DateisystemSichern() override;
  // Ein voller Datenträger ist nicht im Modell: unbegrenzt frei.
  Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) override;
  bool Sperren() override;
  // Die Anzeige des Speicherns als Zustand: ein Befehl über demselben
  // Dateisystem sieht, ob und wie oft gespeichert wird (beim echten
  // öffnet er den Ordner selbst, die eigene Anzeige sieht es nicht).
  Fehlercode SpeichernSperren() override;
  Fehlercode SpeichernFreigeben() override;
  Fehlercode SpeicherstandLesen(Speicherstand& stand) override;
  void Pause(int) override {}

 private:
  // So viele Handles zugleich, wie ein Prozess gewöhnlich Deskriptoren hat.
  static constexpr std::size_t kHoechstHandles = 1024;

  struct Datei {
    std::string inhalt;
    std::uint32_t rechte = 0644;
  };
  struct Offen {
    std::shared_ptr<Datei> datei;  // nullptr: das Handle ist frei
    std::size_t stelle = 0;
    bool lesen = false;
    bool schreiben = false;
    bool anhaengen = false;
  };

  // Das offene Handle oder nullptr.
  Offen* Handle(int handle);
  // Vergibt das kleinste freie Handle; false, wenn keines frei ist.
  bool Vergeben(Offen offen, int& handle);
  // Fehlercode eines unbrauchbaren Namens (wie openat), sonst kOk.
  static Fehlercode NamePruefen(std::string_view name);
  // Eine leere Datei, ihr Puffer wenn möglich aus dem Vorrat. Jede Datei
  // kehrt, wenn keiner sie mehr hält, geleert in den Vorrat zurück; so
  // wächst er nur, bis er die meisten Dateien eines Laufs fasst, und ein
  // Lauf belegt nichts über sich hinaus.
  std::shared_ptr<Datei> NeueDatei();

  // Vor den Dateien und Handles: er muss sie überleben.
  std::vector<std::unique_ptr<Datei>> vorrat_;

  bool offen_ = false;
  unsigned tempZaehler_ = 0;
  bool speichert_ = false;
  std::uint64_t speicherzaehler_ = 0;
  std::map<std::string, std::shared_ptr<Datei>, std::less<>> dateien_;
  std::vector<Offen> handles_;
};
