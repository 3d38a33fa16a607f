// Die Tastatur der Tests: Tasten nach Skript, auf Wunsch vorausgetippt,
// dazwischen Prüfpunkte, die genau dann laufen, wenn der Bildschirm auf die
// nächste Taste wartet. Ein leeres Skript wirft, statt zu warten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "plattform/tastatur.h"

// Geworfen, wenn ein Bildschirm mehr Tasten liest, als das Skript hat.
struct SkriptLeer : std::runtime_error {
  SkriptLeer() : std::runtime_error("Tastaturskript leer: der Bildschirm wartet auf eine weitere Taste") {}
};

class SkriptTastatur : public Tastatur {
 public:
  // Tasten, die erst beim Lesen kommen (TasteWartet ist für sie false).
  SkriptTastatur& Text(std::string_view utf8);  // jedes Zeichen als CP437-Code
  SkriptTastatur& Code(std::uint8_t c);
  SkriptTastatur& Codes(std::string_view bytes);  // jedes Byte ein Code
  // Eine Tastenschrift (support/tastenschrift.h): "⇟⇟", "Neu⏎↓" …
  SkriptTastatur& Schrift(std::string_view schrift);
  SkriptTastatur& Enter() { return Code(taste::Enter); }
  SkriptTastatur& Esc() { return Code(taste::Esc); }
  SkriptTastatur& Rueck() { return Code(taste::Rueck); }
  SkriptTastatur& Sonder(std::uint8_t scan);  // taste::Sonder, dann scan
  SkriptTastatur& Hoch() { return Sonder(taste::Hoch); }
  SkriptTastatur& Runter() { return Sonder(taste::Runter); }
  SkriptTastatur& Links() { return Sonder(taste::Links); }
  SkriptTastatur& Rechts() { return Sonder(taste::Rechts); }
  SkriptTastatur& BildHoch() { return Sonder(taste::BildHoch); }
  SkriptTastatur& BildRunter() { return Sonder(taste::BildRunter); }
  SkriptTastatur& Entf() { return Sonder(taste::Entf); }
  // Gedrückt, aber keine Taste (Tab, Alt-B, ein Zeichen außerhalb CP437):
  // TasteLesen liest darüber hinweg, TasteAbwarten nimmt es als
  // taste::Sonder.
  SkriptTastatur& KeineTaste();
  // Vorausgetippte Tasten: TasteWartet meldet sie, TastenpufferLeeren
  // verwirft sie.
  SkriptTastatur& Voraus(std::string_view utf8);
  SkriptTastatur& VorausCode(std::uint8_t c);
  // Ein Prüfpunkt läuft, wenn der Bildschirm die Taste dahinter lesen will;
  // so lässt sich ein Bild mitten in einem Ablauf ansehen. Vor ihm meldet
  // TasteWartet nichts.
  SkriptTastatur& Pruefen(std::function<void()> pruefung);

  std::uint8_t TasteLesen() override;  // wirft SkriptLeer
  std::uint8_t TasteAbwarten() override;  // wirft SkriptLeer
  bool TasteWartet() override;
  void Warten(int ms) override { gewartetMs += ms; }

  // Tasten und Prüfpunkte, die der Bildschirm nicht erreicht hat.
  std::size_t Uebrig() const { return schritte_.size(); }
  long gewartetMs = 0;

 private:
  SkriptTastatur& Tippen(std::string_view utf8, bool voraus);
  // Lässt die Prüfpunkte vor dem nächsten Schritt laufen; wirft SkriptLeer,
  // wenn danach keiner mehr kommt.
  void BisZumNaechsten();

  struct Schritt {
    std::uint8_t code;
    bool voraus;
    std::function<void()> pruefung;
    bool keineTaste = false;
  };
  std::deque<Schritt> schritte_;
};
