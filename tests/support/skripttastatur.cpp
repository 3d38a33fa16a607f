// Die Tastatur nach Skript.
#include "support/skripttastatur.h"

#include <utility>

#include "plattform/cp437.h"
#include "support/tastenschrift.h"

// Queues scripted key codes and checkpoints in schritte_ and plays them back in order to the code
// that reads the keyboard. The builder methods append at the end and return *this, so calls chain;
// the read methods take from the front. Both blocking reads go through BisZumNaechsten first, so a
// checkpoint runs at the moment the key behind it is wanted.
SkriptTastatur& SkriptTastatur::Tippen(std::string_view utf8, bool voraus) {
  const Cp437Text text = CP437(utf8);
  for (std::uint8_t c : text.Codes()) schritte_.push_back({c, voraus, {}});
  return *this;
}

SkriptTastatur& SkriptTastatur::Text(std::string_view utf8) { return Tippen(utf8, false); }

SkriptTastatur& SkriptTastatur::Code(std::uint8_t c) {
  schritte_.push_back({c, false, {}});
  return *this;
}

SkriptTastatur& SkriptTastatur::Codes(std::string_view bytes) {
  for (const char c : bytes) Code(static_cast<std::uint8_t>(c));
  return *this;
}

SkriptTastatur& SkriptTastatur::Schrift(std::string_view schrift) { return Codes(Tastenfolge(schrift)); }

// Appends two steps, so one such key counts twice in Uebrig until it is read.
SkriptTastatur& SkriptTastatur::Sonder(std::uint8_t scan) { return Code(taste::Sonder).Code(scan); }

SkriptTastatur& SkriptTastatur::Voraus(std::string_view utf8) { return Tippen(utf8, true); }

SkriptTastatur& SkriptTastatur::VorausCode(std::uint8_t c) {
  schritte_.push_back({c, true, {}});
  return *this;
}

SkriptTastatur& SkriptTastatur::Pruefen(std::function<void()> pruefung) {
  schritte_.push_back({0, false, std::move(pruefung)});
  return *this;
}

SkriptTastatur& SkriptTastatur::KeineTaste() {
  schritte_.push_back({taste::Sonder, false, {}, true});
  return *this;
}

// A checkpoint is moved out and popped before it is called, so it may append further steps itself,
// and if it throws, the next read does not run it again.
void SkriptTastatur::BisZumNaechsten() {
  while (!schritte_.empty() && schritte_.front().pruefung) {
    auto pruefung = std::move(schritte_.front().pruefung);
    schritte_.pop_front();
    pruefung();
  }
  if (schritte_.empty()) throw SkriptLeer();
}

std::uint8_t SkriptTastatur::TasteLesen() {
  BisZumNaechsten();
  // Was keine Taste ist, übergeht das Lesen wie der Tastendekoder.
  while (schritte_.front().keineTaste) {
    schritte_.pop_front();
    BisZumNaechsten();
  }
  const std::uint8_t c = schritte_.front().code;
  schritte_.pop_front();
  return c;
}

std::uint8_t SkriptTastatur::TasteAbwarten() {
  BisZumNaechsten();
  if (schritte_.front().keineTaste) {
    schritte_.pop_front();
    return taste::Sonder;
  }
  return Tastatur::TasteAbwarten();
}

// Looks at the front step only: behind a checkpoint or a plain key, keys typed ahead stay
// unreported.
bool SkriptTastatur::TasteWartet() {
  return !schritte_.empty() && !schritte_.front().pruefung && schritte_.front().voraus;
}
