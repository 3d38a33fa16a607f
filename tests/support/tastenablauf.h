// Eine Tastenfolge mit Prüfpunkten: ein Prüfpunkt läuft, wenn der
// Bildschirm die Taste dahinter lesen will, also genau dann, wenn er wartet.
// So lässt sich ein Bild mitten in einem Ablauf ansehen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>

#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "plattform/tastatur.h"

class Tastenablauf : public Tastatur {
 public:
  Tastenablauf& Text(std::string_view utf8) {
    const Cp437Text text = CP437(utf8);
    for (std::uint8_t c : text.Codes()) schritte_.push_back({c, false, {}});
    return *this;
  }
  Tastenablauf& Code(std::uint8_t c) {
    schritte_.push_back({c, false, {}});
    return *this;
  }
  Tastenablauf& Enter() { return Code(taste::Enter); }
  Tastenablauf& Esc() { return Code(taste::Esc); }
  Tastenablauf& Rueck() { return Code(taste::Rueck); }
  Tastenablauf& Sonder(std::uint8_t scan) { return Code(taste::Sonder).Code(scan); }
  Tastenablauf& Links() { return Sonder(taste::Links); }
  Tastenablauf& Rechts() { return Sonder(taste::Rechts); }
  // Vorausgetippt: TasteWartet meldet sie, TastenpufferLeeren verwirft sie.
  Tastenablauf& Voraus(std::string_view utf8) {
    const Cp437Text text = CP437(utf8);
    for (std::uint8_t c : text.Codes()) schritte_.push_back({c, true, {}});
    return *this;
  }
  Tastenablauf& VorausCode(std::uint8_t c) {
    schritte_.push_back({c, true, {}});
    return *this;
  }
  Tastenablauf& Pruefen(std::function<void()> pruefung) {
    schritte_.push_back({0, false, std::move(pruefung)});
    return *this;
  }

  std::uint8_t TasteLesen() override {
    PruefungenAusfuehren();
    if (schritte_.empty()) throw SkriptLeer();
    const std::uint8_t c = schritte_.front().code;
    schritte_.pop_front();
    return c;
  }
  bool TasteWartet() override {
    return !schritte_.empty() && !schritte_.front().pruefung && schritte_.front().voraus;
  }
  void Warten(int) override {}

  // Tasten und Prüfpunkte, die der Bildschirm nicht erreicht hat.
  std::size_t Uebrig() const { return schritte_.size(); }

 private:
  void PruefungenAusfuehren() {
    while (!schritte_.empty() && schritte_.front().pruefung) {
      auto pruefung = std::move(schritte_.front().pruefung);
      schritte_.pop_front();
      pruefung();
    }
  }

  struct Schritt {
    std::uint8_t code;
    bool voraus;
    std::function<void()> pruefung;
  };
  std::deque<Schritt> schritte_;
};

// Ein Programmkontext der Umgebung, aber mit dieser Tastatur.
inline Programm MitAblauf(Umgebung& u, Tastenablauf& t) {
  return Programm{u.konsole, t, u.drucker, u.kalender, u.bestand, u.p.menuetexte};
}
