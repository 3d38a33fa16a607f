// Der Druckerkanal "LPT1": sammelt die Zeilen eines Ausdrucks (CP437) und
// gibt sie mit DruckEnde als einen Auftrag ab. Jede Ausgabe meldet Erfolg
// oder Fehler; ein Druckerfehler beendet das Programm nie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/cp437.h"
#include "plattform/signale.h"

class Dateien;

// Die eine Regel für gedruckten Text, am Drucker wie in der Arbeitsdatei
// "rechen.dat", damit beide dieselben Bytes haben: jedes Byte unter 32,
// auch 0, wird ein Leerzeichen. Ein Zeichen aus den Daten darf den Drucker
// nie steuern und keine Zeile teilen.
Cp437Text Druckbar(const Cp437Text& text);

class Drucker {
 public:
  virtual ~Drucker() = default;

  // Der Text geht nach Druckbar hinaus.
  bool TextAusgeben(const Cp437Text& s);
  bool ZeichenAusgeben(std::uint8_t c);
  bool ZeilenEnde();
  // Gibt die gesammelten Zeilen als einen Auftrag ab; danach ist der Kanal
  // leer und bereit für den nächsten Ausdruck (auch nach einem Fehler).
  bool DruckEnde();
  // Verwirft, was seit dem letzten DruckEnde gesammelt wurde.
  void Verwerfen();

 protected:
  // Nimmt Text für die laufende Zeile an; ein Test kann hier Fehler setzen.
  virtual bool Schreiben(const Cp437Text& text);
  virtual bool Zeilenwechsel();
  // Übergibt einen fertigen Auftrag (Zeilen ohne Zeilenende, CP437).
  virtual bool Abgeben(const std::vector<Cp437Text>& zeilen) = 0;

  std::vector<Cp437Text> zeilen_;
  Cp437Text zeile_;
  bool offeneZeile_ = false;
};

// Der Drucker des Programms: an den Druckspooler über dessen Befehl "lp",
// wenn es ihn gibt (Text nach UTF-8, Ausgaben des Spoolers gehen nicht auf
// den Bildschirm), sonst angehängt an die Datei "LPT1" im Datenordner
// (CP437, Zeilenende CR LF). "LPT1" darf ein Verweis auf den Drucker sein,
// etwa auf sein Gerät; ein Drucker, der keine Daten annimmt (ein Rohr ohne
// Leser, ein Gerät, das einige Sekunden nichts nimmt), lässt den Druck
// scheitern, statt das Programm anzuhalten.
class SystemDrucker : public Drucker {
 public:
  // Rohre ohne Leser und den Signalzustand des Spoolers regelt signale.
  explicit SystemDrucker(Dateien& dateien, Signale& signale = Signaldienst());

 protected:
  bool Abgeben(const std::vector<Cp437Text>& zeilen) override;

 private:
  Dateien& dateien_;
  Signale& signale_;
};
