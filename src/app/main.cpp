// Das Programm bestand: mit Argumenten einer der Befehle (app/befehle.h),
// sonst prüft es Terminal und Datenordner, richtet Konsole, Terminal,
// Drucker, Kalender und Bestand ein und startet den Ablauf.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/befehle.h"
#include "app/hauptprogramm.h"
#include "app/menuetexte.h"
#include "app/startpruefung.h"
#include "plattform/ausgabe.h"
#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "plattform/drucker.h"
#include "plattform/fehlerausgabe.h"
#include "plattform/kalender.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/signale.h"
#include "plattform/terminal.h"
#include "store/bestand.h"
#include "store/fehler.h"
#include "ui/konsole.h"
#include "ui/programm.h"

namespace {

Konsole* gKonsole = nullptr;
Terminal* gTerminal = nullptr;

// Programmabbruch wegen eines Dateifehlers: die Zeile auf den Bildschirm,
// der stehen bleibt, und dieselbe Zeile auf stderr, wenn das nicht dieser
// Bildschirm ist (eine Umleitung, ein Protokoll); Ende mit dem Fehlercode.
void Abbruch(int code, const Cp437Text& ort) {
  const Cp437Text zeile = FehlerZeile(code, ort);
  gKonsole->TextAusgeben(zeile);
  gKonsole->ZeilenEnde();
  gTerminal->Zuruecksetzen();
  if (!FehlerausgabeIstDerBildschirm()) UngeprueftSchreiben(STDERR_FILENO, Cp437NachUtf8(zeile) + "\n");
  _exit(code);
}

void ZeichensatzEinstellen() {
  // Nur die Zeichenklassen folgen der Umgebung; Zahlen nie.
  const char* ort = std::setlocale(LC_CTYPE, "");
  const char* satz = ort ? nl_langinfo(CODESET) : nullptr;
  if (satz == nullptr || std::strcmp(satz, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  Signale& signale = Signaldienst();
  // Eine zu große Datei ist ein Schreibfehler der Dateischicht, kein Signal.
  signale.DateigroesseAlsFehler();
  const Befehl befehl = BefehlLesen(std::vector<std::string>(argv + 1, argv + argc));
  if (befehl.art != Befehlsart::Programm) {
    Befehlsumgebung umgebung;
    umgebung.jetzt = UhrLesen();
    return BefehlAusfuehren(befehl, umgebung);
  }

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    UngeprueftSchreiben(STDERR_FILENO, "bestand: kein Terminal – das Programm muss in einem Terminal laufen.\n");
    return 1;
  }
  ZeichensatzEinstellen();

  // Sperre zuerst: ein zweites Programm im selben Ordner berührt nichts.
  OrdnerDateisystem ordner(".");
  Dateien dateien(ordner);
  if (const int code = dateien.Oeffnen(); code != kOk) {
    UngeprueftSchreiben(STDERR_FILENO, Cp437NachUtf8(FehlerZeile(code, CP437("Datenordner"))) + "\n");
    return code;
  }
  if (!dateien.Sperren()) {
    UngeprueftSchreiben(STDERR_FILENO,
                   "bestand: In diesem Ordner läuft bereits ein anderes bestand-Programm.\n");
    return 1;
  }
  dateien.TemporaereAufraeumen();
  // Jedes Speichern legt eine Temporärdatei an und braucht Platz. Fehlt
  // das eine oder das andere, endet das Programm jetzt, bevor der Bediener
  // etwas eingibt, das beim ersten Speichern verloren ginge.
  std::string meldung;
  if (const int code = DatenordnerPruefen(dateien, meldung); code != kOk) {
    UngeprueftSchreiben(STDERR_FILENO, meldung);
    return code;
  }

  Konsole konsole;
  Terminal terminal(konsole, signale);
  if (!terminal.Starten()) {
    UngeprueftSchreiben(STDERR_FILENO, "bestand: das Terminal lässt sich nicht einrichten.\n");
    return 1;
  }
  SystemDrucker drucker(dateien, signale);
  Kalender kalender;
  Bestand bestand(dateien, kalender);
  Programm p{konsole, terminal, drucker, kalender, bestand, Menuetexte()};

  gKonsole = &konsole;
  gTerminal = &terminal;
  FehlerBehandlungSetzen(Abbruch);
  // Vor den lokalen Objekten abgemeldet: ein später FehlerAbbruch (aus einem
  // statischen Destruktor oder atexit) berührt sie nicht mehr.
  struct Abmelden {
    ~Abmelden() {
      FehlerBehandlungSetzen(nullptr);
      gKonsole = nullptr;
      gTerminal = nullptr;
    }
  } abmelden;

  Hauptprogramm(p);
  terminal.Beenden();
  return 0;
}
