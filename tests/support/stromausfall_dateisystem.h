// Ein Test-Dateisystem, bei dem der Strom ausfallen kann: es reicht jeden
// Aufruf an ein echtes weiter, lässt gewählte Aufrufe scheitern (die Regeln
// von FehlerDateisystem), beendet den Prozess auf Wunsch vor dem n-ten
// Schritt und verwirft bei einem Stromausfall alles, was nicht dauerhaft
// gemacht wurde.
//
// Das Modell, knapp und ausdrücklich. Eine Datei ist ihr Inhalt auf dem
// Datenträger, unabhängig von ihren Namen (wie ein Inode):
//  - Je Datei der dauerhafte Inhalt: der Stand beim letzten Sichern über
//    irgendeines ihrer Handles; vor dem ersten Sichern der Stand beim
//    Öffnen des Ordners, bei einer neu angelegten Datei leer. Schreiben,
//    Kürzen und das Kürzen beim ersetzenden Öffnen ändern ihn nicht.
//  - Je Name der Ordner zweimal: wie er jetzt ist (Name → Datei) und wie er
//    beim letzten OrdnerSichern war (dauerhaft). Anlegen, Umbenennen und
//    Löschen ändern nur den jetzigen; OrdnerSichern macht ihn dauerhaft.
//    Das Sichern einer Datei macht ihren Namen nicht dauerhaft.
//  - Je Handle die Datei, die es meint (auch nach Umbenennen).
//  - DateisystemSichern macht den Inhalt jeder Datei mit einem Namen
//    dauerhaft, den Ordner aber nicht: so verlangt es der ungünstigste
//    Fall, und das gestapelte Speichern sichert den Ordner danach selbst.
// Beim Stromausfall steht danach jeder dauerhafte Name mit dem dauerhaften
// Inhalt seiner Datei im Ordner, und jeder andere Name ist fort. Also:
// Ungesichertes seit dem letzten Sichern geht verloren; eine Datei, die nie
// gesichert wurde, ist leer, wenn ihr Anlegen durch ein OrdnerSichern
// dauerhaft wurde, sonst fort; Umbenennen, Anlegen und Löschen ohne
// folgendes OrdnerSichern sind zurückgenommen. Das ist der ungünstigste
// Fall, den ein Dateisystem nach POSIX erlaubt; ein echtes behält oft mehr.
//
// Nicht im Modell: Verweise, Ordner und andere Dateiarten im Datenordner
// (sie bleiben, wie sie sind) und Rechte. Der Inhalt wird beim Sichern und
// beim Öffnen des Ordners über das innere Dateisystem gelesen; das innere
// darf außer über dieses nicht verändert werden.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "support/dateisysteme.h"

// Wie der Prozess endet, wenn der gewählte Schritt kommt.
enum class Ende {
  kTod,          // wie ein kill: was das Dateisystem schon hat, bleibt
  kStromausfall  // erst Stromausfall(), dann Ende
};

class StromausfallDateisystem : public FehlerDateisystem {
 public:
  explicit StromausfallDateisystem(Dateisystem& innen);

  // Vor dem schritt-ten Schritt (ab 1; 0: nie) endet der Prozess mit
  // _exit(code), ohne Aufräumen. Ein Schritt ist jeder Aufruf, der den
  // Ordner verändern oder etwas dauerhaft machen kann: Öffnen, TempAnlegen,
  // Schreiben, Kürzen, Sichern, Schliessen, Umbenennen, Löschen,
  // OrdnerSichern, DateisystemSichern. Bloße Blicke (Status, Einträge, Lesen) zählen nicht: ein
  // Ende davor hinterließe denselben Stand wie eines vor dem nächsten
  // Schritt.
  void EndeBei(int schritt, Ende art, int code);
  // So viele Schritte kamen bisher.
  int Schritte() const { return schritte_; }

  // Der Strom fällt jetzt aus: der Ordner wird auf das Dauerhafte
  // zurückgesetzt, alle Handles sind zu. Danach geht es weiter wie nach
  // einem Neustart: alles im Ordner gilt als dauerhaft.
  void Stromausfall();

  Fehlercode OrdnerOeffnen() override;
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  Fehlercode TempAnlegen(std::string& name, int& handle) override;
  Fehlercode Schreiben(int handle, std::string_view bytes) override;
  Fehlercode Kuerzen(int handle, std::uint64_t laenge) override;
  Fehlercode Sichern(int handle) override;
  Fehlercode Schliessen(int handle) override;
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override;
  Fehlercode Loeschen(std::string_view name) override;
  Fehlercode OrdnerSichern() override;
  Fehlercode DateisystemSichern() override;

 private:
  // Zählt einen Schritt und endet, wenn es der gewählte ist.
  void Schritt();
  // Liest den Ordner ein: alles darin gilt als dauerhaft.
  void Einlesen();
  // Eine neue Datei mit leerem dauerhaftem Inhalt; ihre Nummer.
  int NeueDatei();
  // Der jetzige Inhalt der Datei unter name; false, wenn er sich nicht
  // lesen lässt.
  bool InhaltLesen(const std::string& name, std::string& inhalt);

  Dateisystem& innen_;
  int schritte_ = 0;
  int endeBei_ = 0;
  Ende endeArt_ = Ende::kTod;
  int endeCode_ = 0;
  bool eingelesen_ = false;

  int naechsteDatei_ = 0;
  std::map<int, std::string> dauerhafterInhalt_;  // Datei → Inhalt beim letzten Sichern
  std::map<std::string, int> ordner_;             // Name → Datei, jetzt
  std::map<std::string, int> dauerhafterOrdner_;  // Name → Datei beim letzten OrdnerSichern
  std::map<int, int> handles_;                    // Handle → Datei
};
