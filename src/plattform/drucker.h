// Der Druckerkanal "LPT1": sammelt die Zeilen eines Ausdrucks (CP437) und
// gibt sie mit DruckEnde als einen Auftrag ab. Jede Ausgabe meldet Erfolg
// oder Fehler; ein Druckerfehler beendet das Programm nie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Dateien;

// Die eine Regel für gedruckten Text, am Drucker wie in der Arbeitsdatei
// "rechen.dat", damit beide dieselben Bytes haben: jedes Byte unter 32,
// auch 0, wird ein Leerzeichen. Ein Zeichen aus den Daten darf den Drucker
// nie steuern und keine Zeile teilen.
std::string Druckbar(std::string_view text);

class Drucker {
 public:
  virtual ~Drucker() = default;

  // Der Text geht nach Druckbar hinaus.
  bool TextAusgeben(std::string_view s);
  bool ZeichenAusgeben(std::uint8_t c);
  bool ZeilenEnde();
  // Gibt die gesammelten Zeilen als einen Auftrag ab; danach ist der Kanal
  // leer und bereit für den nächsten Ausdruck (auch nach einem Fehler).
  bool DruckEnde();
  // Verwirft, was seit dem letzten DruckEnde gesammelt wurde.
  void Verwerfen();

 protected:
  // Nimmt Text für die laufende Zeile an; ein Test kann hier Fehler setzen.
  virtual bool Schreiben(std::string_view text);
  virtual bool Zeilenwechsel();
  // Übergibt einen fertigen Auftrag (Zeilen ohne Zeilenende, CP437).
  virtual bool Abgeben(const std::vector<std::string>& zeilen) = 0;

  std::vector<std::string> zeilen_;
  std::string zeile_;
  bool offeneZeile_ = false;
};

// Der Drucker des Programms: an den Druckspooler über dessen Befehl "lp",
// wenn es ihn gibt (Text nach UTF-8, Ausgaben des Spoolers gehen nicht auf
// den Bildschirm), sonst angehängt an die Datei "LPT1" im Datenordner
// (CP437, Zeilenende CR LF).
class SystemDrucker : public Drucker {
 public:
  explicit SystemDrucker(Dateien& dateien);

 protected:
  bool Abgeben(const std::vector<std::string>& zeilen) override;

 private:
  Dateien& dateien_;
};
