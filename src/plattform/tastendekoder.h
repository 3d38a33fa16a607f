// Der Tastendekoder: macht aus den Bytes des Terminals (UTF-8 und
// Escape-Folgen) die Tastencodes der Konsole. Rein, ohne curses; die Zeit
// wird hineingereicht, damit "eine einzelne Esc" ohne Warten prüfbar ist.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plattform/tastatur.h"

// Die Sondertasten, deren Folgen die Beschreibung eines Terminals nennt:
// Name der Fähigkeit und Scancode. Das Terminal liest ihre Folgen beim
// Start und gibt sie dem Dekoder (FolgeLernen).
struct BeschriebeneTaste {
  const char* faehigkeit;
  std::uint8_t scan;
};
inline constexpr BeschriebeneTaste kBeschriebeneTasten[] = {
    {"kf1", taste::F1},       {"kf2", taste::F2},       {"kf3", taste::F3},        {"kf4", taste::F4},
    {"kf5", taste::F5},       {"kf6", taste::F6},       {"kf7", taste::F7},        {"kf8", taste::F8},
    {"kf9", taste::F9},       {"kf10", taste::F10},     {"kf11", taste::F11},      {"kf12", taste::F12},
    {"khome", taste::Pos1},   {"kend", taste::Ende},    {"kpp", taste::BildHoch},  {"knp", taste::BildRunter},
    {"kich1", taste::Einfg},  {"kdch1", taste::Entf},   {"kcuu1", taste::Hoch},    {"kcud1", taste::Runter},
    {"kcub1", taste::Links},  {"kcuf1", taste::Rechts},
};

class Tastendekoder {
 public:
  // So lange darf eine Escape-Folge zwischen zwei Bytes stocken; eine
  // einzelne Esc gilt danach als Taste.
  static constexpr long kEscPauseMs = 50;
  // Länger ist keine gelernte Folge.
  static constexpr std::size_t kMaxFolge = 24;

  // Die Folge einer Sondertaste, wie das Terminal sie beschreibt; sie gilt
  // zusätzlich zu den bekannten Formen und vor ihnen. Gelernt werden nur
  // Folgen, die mit Esc beginnen und danach noch ein Byte haben: ein
  // einzelnes Byte bleibt, was es ist (DEL bleibt die Rücktaste). Eine
  // Folge, die schon gelernt ist, behält ihre erste Taste.
  void FolgeLernen(std::string_view folge, std::uint8_t scan);

  // Ein Byte vom Terminal; jetztMs: monotone Zeit in Millisekunden.
  void Byte(std::uint8_t b, long jetztMs);
  // Ohne neues Byte: eine angefangene Escape-Folge, die seit kEscPauseMs
  // stockt, wird abgeschlossen (einzelne Esc → taste::Esc, sonst keine
  // Taste).
  void Zeitablauf(long jetztMs);

  // true, solange eine Escape-Folge angefangen ist.
  bool EscapeOffen() const { return zustand_ == Zustand::Esc || zustand_ == Zustand::Csi ||
                                    zustand_ == Zustand::Ss3 || zustand_ == Zustand::CsiKlammer; }
  // Millisekunden bis zum Zeitablauf der offenen Escape-Folge (0, wenn er
  // schon fällig ist; -1 ohne offene Folge).
  long RestMs(long jetztMs) const;

  // Tastencodes: was Bildschirme, Felder und Menüs lesen.
  bool TasteBereit() const { return tasten_ > 0; }
  // Nächster Tastencode; nur aufrufen, wenn TasteBereit(). Was davor
  // gedrückt wurde und keine Taste ist, ist damit vorbei.
  std::uint8_t Naechste();

  // Alles Gedrückte, auch was keine Taste ist: Tab, Strg- und Alt-Griffe,
  // unbekannte und abgebrochene Folgen, Zeichen außerhalb CP437 oder auf
  // einem Steuercode, ungültiges UTF-8. Nur eine Aufforderung, die jede
  // Taste nimmt, sieht es; Antworten des Terminals zählen nicht dazu.
  bool EtwasBereit() const { return !codes_.empty(); }
  // Das nächste Gedrückte; nur aufrufen, wenn EtwasBereit(). Esc und jede
  // Zeichentaste geben ihren Code; eine Sondertaste (samt Scancode) und was
  // keine Taste ist geben taste::Sonder.
  std::uint8_t NaechstesGedrueckte();

  // Verwirft alles, was bereit ist.
  void Verwerfen();

 private:
  enum class Zustand { Grund, Esc, Csi, CsiKlammer, Ss3, Utf8 };
  // In der Schlange: gedrückt, aber keine Taste.
  static constexpr std::uint16_t kKeineTaste = 0x100;

  void Grundbyte(std::uint8_t b);
  void Taste(std::uint8_t code);
  void Sondertaste(std::uint8_t scan);
  void KeineTaste();
  bool GelernteFolge(std::uint8_t b);
  void CsiEnde(std::uint8_t finale);
  void Ss3Ende(std::uint8_t finale);
  void Utf8Ende();

  Zustand zustand_ = Zustand::Grund;
  long letztesByteMs_ = 0;
  std::string parameter_;      // Parameterbytes einer CSI- oder SS3-Folge
  bool folgeUnbekannt_ = false; // Zwischenbytes oder überlange Parameter
  std::string folge_;          // die Bytes der offenen Escape-Folge ab Esc
  char32_t utf8Wert_ = 0;
  int utf8Rest_ = 0;           // noch fehlende Folgebytes
  char32_t utf8Minimum_ = 0;
  bool utf8Verwerfen_ = false; // UTF-8-Zeichen nach Esc (Alt-Taste): keine Taste
  std::vector<std::pair<std::string, std::uint8_t>> gelernt_;
  std::deque<std::uint16_t> codes_;  // Tastencodes und kKeineTaste
  std::size_t tasten_ = 0;           // davon Tastencodes
};
