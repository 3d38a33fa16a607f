// Wohin ein Inhalt in Stücken geht: eine Datei, die atomar ersetzt wird
// (plattform/ersetzung.h), ein Deskriptor wie die Standardausgabe, ein
// Text im Speicher. Wer etwas erzeugt (eine CSV-Datei, ein Archiv), schreibt
// es Stück für Stück hinein, ohne zu wissen, wohin es geht.
#pragma once

#include <string>
#include <string_view>

#include "plattform/ausgabe.h"
#include "plattform/dateisystem.h"

class Senke {
 public:
  virtual ~Senke() = default;
  // Nimmt die Bytes hinter die bisherigen; Fehlercode. Nach einem Fehler
  // nimmt die Senke nichts mehr an (jedes weitere Stück scheitert ebenso).
  virtual Fehlercode Schreiben(std::string_view bytes) = 0;
};

// Ein offener Deskriptor (die Standardausgabe eines Befehls), über
// AusgabeSchreiben.
class DeskriptorSenke : public Senke {
 public:
  explicit DeskriptorSenke(int fd) : fd_(fd) {}
  Fehlercode Schreiben(std::string_view bytes) override {
    if (fehler_ == kOk) fehler_ = AusgabeSchreiben(fd_, bytes);
    return fehler_;
  }

 private:
  int fd_;
  Fehlercode fehler_ = kOk;
};

// Ein Text im Speicher; scheitert nie.
class TextSenke : public Senke {
 public:
  Fehlercode Schreiben(std::string_view bytes) override {
    text.append(bytes);
    return kOk;
  }
  std::string text;
};
