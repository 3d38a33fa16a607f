// Das echte Programm im tmux-Fenster, Taste für Taste, ohne zu wissen, was
// der Bildschirm zeigt: eine Taste geht erst hinaus, wenn das Programm auf
// eine wartet (es steht in poll ohne Frist, wie beim Lesen einer Taste),
// und gilt als angenommen, sobald es ihre Bytes gelesen hat. So verwirft
// kein Feld eine vorausgetippte Taste, und jeder Augenblick, in dem das
// Programm wartet, ist einer nach einem beendeten Speichern.
#pragma once

#include <chrono>
#include <string_view>

#include "support/tmux.h"

class Bediener {
 public:
  explicit Bediener(Tmux& t);

  int Pid() const { return pid_; }
  // Wartet, bis das Programm auf eine Taste wartet; false, wenn es endet
  // oder die Zeit abläuft.
  [[nodiscard]] bool Bereit(std::chrono::milliseconds dauer = std::chrono::seconds(20));
  // Wartet das Programm eben jetzt auf eine Taste?
  bool WartetJetzt() const;
  // Schickt eine Taste und wartet, bis das Programm sie gelesen hat; false,
  // wenn es das nicht tut.
  [[nodiscard]] bool Senden(std::string_view bytes,
                            std::chrono::milliseconds dauer = std::chrono::seconds(20));
  // Hält das Programm an (SIGSTOP), bis es steht; Weiter lässt es laufen.
  [[nodiscard]] bool Anhalten();
  void Weiter();

 private:
  long long Gelesen() const;  // rchar: alle gelesenen Bytes des Prozesses
  Tmux& t_;
  int pid_ = 0;
};
