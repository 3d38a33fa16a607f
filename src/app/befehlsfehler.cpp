// Die Fehlerzeilen der Befehle.
#include "app/befehlsfehler.h"

#include "plattform/dateien.h"
#include "store/bestandsabzug.h"

namespace {

std::string Ursache(int code) {
  switch (code) {
    case kNichtGefunden: return "Datei nicht gefunden";
    case kPfadNichtGefunden: return "Pfad nicht gefunden oder Name unzulässig";
    case kZuVieleDateien: return "zu viele offene Dateien";
    case kZugriffVerweigert: return "Zugriff verweigert";
    case kLesefehler: return "Datei beschädigt (unvollständiger Satz)";
    case kSchreibfehler: return "Schreiben nicht möglich (Datenträger voll)";
    default: return "Fehler";
  }
}

}  // namespace

std::string Fehlerzeile(const Befehlsfehler& f) {
  const std::string nummer = " (Fehler " + std::to_string(f.code) + ").";
  switch (f.vorgang) {
    case Vorgang::Lesen:
      return "bestand: " + f.datei + " lässt sich nicht lesen: " + Ursache(f.code) + nummer;
    case Vorgang::Schreiben:
      return "bestand: " + f.datei + " lässt sich nicht schreiben: " + Ursache(f.code) + nummer;
    case Vorgang::Nachlesen:
      return "bestand: " + f.datei + " stimmt beim Nachlesen nicht mit den Daten überein und wurde entfernt" +
             nummer;
    case Vorgang::Warten:
      return "bestand: Das Programm speichert seit " + std::to_string(kAufgebenNachMs / 1000) +
             " Sekunden; der Befehl gibt auf und schreibt nichts, bitte später noch einmal versuchen" + nummer;
    case Vorgang::Schutz:
      return "bestand: " + f.datei + " ist eine Datei des Datenordners und wird nicht überschrieben" + nummer;
  }
  return "bestand: " + f.datei + nummer;
}
