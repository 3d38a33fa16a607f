// Das eine Test-Dateisystem, das einen Lauf an gewählter Stelle enden
// lässt: es reicht jeden Aufruf an ein echtes weiter, lässt gewählte Aufrufe
// scheitern (die Regeln von FehlerDateisystem), zählt die Schritte und
// endet an der gewählten Stelle mit einem Tod (kill), einem Stromausfall
// oder einem Fehler im Prozess. Für den Stromausfall führt es ein Modell
// dessen, was auf dem Datenträger dauerhaft ist, und kennt die Stände, die
// ein Ausfall im ungünstigsten Fall hinterlassen kann.
//
// Ein Schritt ist jeder Aufruf, der den Ordner verändern oder etwas
// dauerhaft machen kann: Öffnen (jede Art), TempAnlegen, Schreiben, Kürzen,
// Sichern, Schliessen, Umbenennen, Löschen, OrdnerSichern,
// DateisystemSichern. Bloße Blicke (OrdnerOeffnen, Status, Einträge, Lesen)
// zählen nicht: ein Ende davor hinterließe denselben Stand wie eines vor
// dem nächsten Schritt. Die Anzeige des Speicherns (SpeichernSperren,
// SpeichernFreigeben, SpeicherstandLesen) reicht es nur weiter, wie
// FehlerDateisystem: sie ändert keine Datei und vergeht mit dem Prozess,
// ein Stromausfall hinterlässt von ihr nichts.
//
// Das Modell. Eine Datei ist ihr Inhalt auf dem Datenträger, unabhängig von
// ihren Namen (wie ein Inode):
//  - Je Datei der dauerhafte Inhalt: der Stand beim letzten Sichern über
//    eines ihrer Handles oder beim letzten DateisystemSichern; vor dem
//    ersten der Stand beim Öffnen des Ordners, bei einer neu angelegten
//    Datei leer. Schreiben, Kürzen und das Kürzen beim ersetzenden Öffnen
//    ändern nur den jetzigen Inhalt.
//  - Der Ordner zweimal: wie er jetzt ist (Name → Datei) und wie er beim
//    letzten OrdnerSichern war (dauerhaft), dazu die Ordnerschritte seitdem
//    in ihrer Folge: Anlegen (auch durch Öffnen), Umbenennen, Löschen.
//    OrdnerSichern macht den jetzigen Ordner dauerhaft; Sichern einer Datei
//    und DateisystemSichern machen keinen Namen dauerhaft.
//  - Je Handle die Datei, die es meint (auch nach Umbenennen).
//
// Der Stromausfall. Danach steht im Ordner der dauerhafte Ordner, auf den
// eine Teilmenge der offenen Ordnerschritte angewandt ist, in ihrer Folge;
// jeder Schritt für sich ganz oder gar nicht (ein Umbenennen ersetzt das
// Ziel in einem Stück; das verspricht POSIX, und ohne das gäbe es kein
// sicheres Ersetzen). Jede Datei unter einem Namen hält ihren dauerhaften
// Inhalt oder, wenn sie seit ihrer letzten Sicherung verändert wurde,
// vielleicht auch ihren jetzigen. So steht nach einem Umbenennen ohne
// OrdnerSichern das Ziel alt oder neu da, und ein Name, dessen Anlegen oder
// Umbenennen überlebt, kann leer oder alt sein, wenn der Inhalt seiner
// Datei nie gesichert wurde (die leere Datei nach einem rename).
//
// Welche Teilmenge: jede. POSIX ordnet Ordnerschritte ohne OrdnerSichern
// nicht, und ein Dateisystem ohne Journal schreibt sie, wie es will. Eines
// mit Journal schreibt die Ordnerschritte eines Ordners in ihrer Folge und
// lässt nur einen Anfang der Folge überleben. Jeder Ausgang sagt darum, ob
// er auch so zu erreichen ist (geordnet): was nur in dieser Folge gilt
// (etwa, dass die Bereinigung die Kundinnen der Reihe nach ändert), prüft
// ein Test nur in geordneten Ausgängen, alles andere in jedem.
//
// Erkundet wird je Ausfall nicht jede Teilmenge, sondern, ohne Doppelte:
//  1. alles zurück: kein offener Ordnerschritt, nur dauerhafter Inhalt;
//  2. alle Ordnerschritte bleiben, nur dauerhafter Inhalt;
//  3. alles bleibt, auch der ungesicherte Inhalt (der Stand eines kill);
//  4. kein Ordnerschritt bleibt, aber der ungesicherte Inhalt;
//  5. je k: die ersten k Ordnerschritte bleiben, nur dauerhafter Inhalt
//     (die Stände eines Journals);
//  6. Mischungen: zwei je offenem Ordnerschritt und je ungesicherter Datei,
//     höchstens acht; jeder Schritt und jeder Inhalt bleibt nach einem Bit
//     eines Zufallsgenerators mit fester Saat (kSaat und die Zahl der
//     Schritte bis zum Ausfall). Ein Lauf wiederholt sich also genau.
//
// Nicht im Modell: ein Gemisch aus altem und neuem Inhalt oder ein Teil
// des neuen in einer Datei (was das Programm ersetzt, schreibt es in eine
// frische Temporärdatei; wer sie vor dem Umbenennen nicht sichert, fällt
// schon an der leeren auf); Schreiben in eine Datei, die keinen Namen mehr
// hat (ihr jetziger Inhalt bleibt der beim Verlust des letzten Namens);
// Verweise, Ordner und andere Dateiarten im Datenordner (sie bleiben, wie
// sie sind) und Rechte. Der Inhalt wird über das innere Dateisystem
// gelesen; das innere darf außer über dieses nicht verändert werden,
// sobald der Ordner geöffnet ist.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/dateisysteme.h"
#include "support/invarianten.h"

// Wie der Lauf endet, wenn die gewählte Stelle kommt.
enum class Ende {
  kTod,           // SIGKILL: was das innere Dateisystem schon hat, bleibt
  kStromausfall,  // Stromausfall(), dann _exit(code)
  kFehler,        // der Schritt wirft Schrittfehler, ohne etwas zu tun: ein
                  // Ende im Prozess des Tests, ohne Kindprozess
};

// Welche Schritte gezählt werden, bis die gewählte Stelle kommt.
enum class Stelle {
  kSchritt,     // jeder Schritt; das Ende kommt vor ihm
  kTempHalb,    // jedes Schreiben in eine Temporärdatei: die erste Hälfte
                // seiner Bytes ist geschrieben, dann das Ende
  kUmbenennen,  // jedes Umbenennen (auch ohne Ersetzen); das Ende kommt vor ihm
};

struct Schrittfehler : std::runtime_error {
  Schrittfehler() : std::runtime_error("Ende an der gewählten Stelle") {}
};

class StromausfallDateisystem : public FehlerDateisystem {
 public:
  // Die feste Saat der Mischungen.
  static constexpr std::uint32_t kSaat = 20261222;

  explicit StromausfallDateisystem(Dateisystem& innen);

  // Am n-ten gezählten Schritt nach diesem Aufruf (ab 1; 0: nie) endet der
  // Lauf, einmal. code: der Exit-Code nach einem Stromausfall.
  void EndeBei(int n, Ende art, int code = 0, Stelle stelle = Stelle::kSchritt);
  // So viele Schritte kamen bisher.
  int Schritte() const { return schritte_; }

  // Ein Stand, den ein Stromausfall jetzt hinterlassen kann.
  struct Ausgang {
    std::string wie;      // was davon bleibt, knapp, für Meldungen
    Ordnerabbild abbild;  // Name → Inhalt jeder Datei des Modells
    bool geordnet;        // auch mit den Ordnerschritten in ihrer Folge zu erreichen
  };
  // Die erkundeten Stände (siehe oben), ohne Doppelte; der erste ist
  // "alles zurück".
  std::vector<Ausgang> Ausgaenge();
  // Wenn gesetzt, bekommt es beim Stromausfall alle Ausgänge, bevor der
  // Ordner wie der erste steht: so prüft ein Test auch die übrigen.
  std::function<void(const std::vector<Ausgang>&)> beimAusfall;

  // Der Strom fällt jetzt aus: alle Handles sind zu, der Ordner steht wie
  // der erste Ausgang (oder wie ausgang). Danach geht es weiter wie nach
  // einem Neustart: alles im Ordner gilt als dauerhaft.
  void Stromausfall();
  void Stromausfall(const Ausgang& ausgang);

  Fehlercode OrdnerOeffnen() override;
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override;
  Fehlercode TempAnlegen(std::string& name, int& handle) override;
  Fehlercode Schreiben(int handle, std::string_view bytes) override;
  Fehlercode Kuerzen(int handle, std::uint64_t laenge) override;
  Fehlercode Sichern(int handle) override;
  Fehlercode Schliessen(int handle) override;
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override;
  // Ein Umbenennen, das nie ersetzt: ein Ordnerschritt wie das Umbenennen,
  // ein Schritt für sich, auch wenn das echte es in zweien tut (link,
  // unlink); an der Stelle kUmbenennen endet der Lauf auch vor ihm.
  Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) override;
  Fehlercode Loeschen(std::string_view name) override;
  Fehlercode OrdnerSichern() override;
  Fehlercode DateisystemSichern() override;

 private:
  // Ein Ordnerschritt seit dem letzten OrdnerSichern: name zeigt danach
  // auf datei (-1: name ist fort); beim Umbenennen ist alt fort.
  struct Ordnerschritt {
    std::string beschreibung;
    std::string name;
    int datei;
    std::string alt;
  };

  // Trägt ein gelungenes Umbenennen ins Modell ein.
  void Umbenannt(const std::string& alt, const std::string& neu, const std::string& wie);
  // Zählt einen Schritt und endet, wenn es der gewählte ist.
  void Schritt();
  // Ob dieser gezählte Aufruf der Stelle der ist, an dem der Lauf endet.
  bool Faellig(Stelle stelle);
  [[noreturn]] void Enden();
  // Liest den Ordner ein: alles darin gilt als dauerhaft.
  void Einlesen();
  // Das Modell neu: der Ordner steht wie abbild, alles dauerhaft.
  void Zuruecksetzen(const Ordnerabbild& abbild);
  // Eine neue Datei mit diesem dauerhaften Inhalt; ihre Nummer.
  int NeueDatei(std::string inhalt = {});
  // Der jetzige Inhalt der Datei unter name; false, wenn er sich nicht
  // lesen lässt.
  bool InhaltLesen(const std::string& name, std::string& inhalt);
  // Der jetzige Inhalt einer Datei (über einen ihrer Namen).
  std::string JetzigerInhalt(int datei);
  // Verliert datei gleich den Namen name und ist er ihr letzter, wird ihr
  // jetziger Inhalt festgehalten, wenn er nicht dauerhaft ist.
  void NamenVerlieren(const std::string& name);
  // Die Datei wurde verändert (Handle; -1 gehört nicht zum Modell).
  void Veraendert(int handle);

  Dateisystem& innen_;
  int schritte_ = 0;
  int endeBei_ = 0;  // so viele Schritte der Stelle noch bis zum Ende
  Ende endeArt_ = Ende::kTod;
  Stelle endeStelle_ = Stelle::kSchritt;
  int endeCode_ = 0;
  bool eingelesen_ = false;

  int naechsteDatei_ = 0;
  std::map<int, std::string> dauerhafterInhalt_;  // Datei → Inhalt bei der letzten Sicherung
  std::set<int> veraendert_;                      // Dateien, deren Inhalt seitdem anders sein kann
  std::map<int, std::string> ohneNamen_;          // veränderte Datei ohne Namen → jetziger Inhalt
  std::map<std::string, int> ordner_;             // Name → Datei, jetzt
  std::map<std::string, int> dauerhafterOrdner_;  // Name → Datei beim letzten OrdnerSichern
  std::vector<Ordnerschritt> offen_;              // Ordnerschritte seitdem
  std::map<int, int> handles_;                    // Handle → Datei
};
