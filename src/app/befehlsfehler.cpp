// Die Fehlerzeilen der Befehle.
#include "app/befehlsfehler.h"

#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "store/bestandsabzug.h"

namespace {

// Gives only a fragment, without a capital start or a full stop, because Fehlerzeile sets it
// between a colon and the number. A code without a case here reads just "Fehler", so the appended
// number is then all that tells such codes apart.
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

// Auf der Standardausgabe ist 5 kein Recht einer Datei: sie ist zu oder
// nimmt nichts an (AusgabeSchreiben).
std::string AusgabeUrsache(int code) {
  return code == kZugriffVerweigert ? "sie ist geschlossen oder nimmt nichts an" : Ursache(code);
}

}  // namespace

std::string Fehlerzeile(const Befehlsfehler& f) {
  // Brings its own space and the closing full stop, so a text that ends in it must not add
  // another.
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
      // The division is between integers, so part of a second is dropped: 2500 ms would read as 2.
      return "bestand: Das Programm speichert seit " + std::to_string(kAufgebenNachMs / 1000) +
             " Sekunden; der Befehl gibt auf und schreibt nichts, bitte später noch einmal versuchen" + nummer;
    case Vorgang::Schutz:
      return "bestand: " + f.datei + " ist eine Datei des Datenordners und wird nicht überschrieben" + nummer;
    case Vorgang::Ausgabe:
      // An export passes an empty name; sichern passes the path of its archive, which stays in
      // place although the command ends with an error status.
      if (f.datei.empty())
        return "bestand: Standardausgabe lässt sich nicht schreiben: " + AusgabeUrsache(f.code) + nummer;
      return "bestand: Sicherung " + f.datei + " geschrieben, doch die Standardausgabe lässt sich nicht schreiben: " +
             AusgabeUrsache(f.code) + nummer;
    case Vorgang::Ordner:
      return "bestand: " + f.datei + " ist ein Ordner; nach -o gehört der Name einer Datei" + nummer;
    case Vorgang::OhneName:
      return "bestand: Kunde " + std::to_string(f.kunde) + " nennt keine Artikeldatei (der Name ist leer)" + nummer;
    // Leaves out the number and so carries its own full stop.
    case Vorgang::Datenordner:
      return "bestand: " + f.datei +
             " ist der Datenordner; eine Sicherung neben den Daten schützt nichts. Bitte einen anderen "
             "Ordner angeben (etwa auf einem USB-Stick).";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "bestand: " + f.datei + nummer;
}

Befehlsfehler Lesefehler(int code, const Bestandsabzug& abzug) {
  if (code == kZuLangeGewartet) return {code, "", Vorgang::Warten};
  // Both conditions count: a customer number with a file name is an ordinary read error of that
  // file and falls through to Lesen.
  if (abzug.fehlerkunde != 0 && abzug.fehlerdatei.Bytes().empty())
    return {code, "", Vorgang::OhneName, abzug.fehlerkunde};
  return {code, Cp437NachUtf8(abzug.fehlerdatei), Vorgang::Lesen};
}
