// Der Tastendekoder: macht aus den Bytes des Terminals (UTF-8 und
// Escape-Folgen) die Tastencodes der Konsole. Rein, ohne curses; die Zeit
// wird hineingereicht, damit "eine einzelne Esc" ohne Warten prüfbar ist.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

class Tastendekoder {
 public:
  // So lange darf eine Escape-Folge zwischen zwei Bytes stocken; eine
  // einzelne Esc gilt danach als Taste.
  static constexpr long kEscPauseMs = 50;

  // Ein Byte vom Terminal; jetztMs: monotone Zeit in Millisekunden.
  void Byte(std::uint8_t b, long jetztMs);
  // Ohne neues Byte: eine angefangene Escape-Folge, die seit kEscPauseMs
  // stockt, wird abgeschlossen (einzelne Esc → taste::Esc, sonst verworfen).
  void Zeitablauf(long jetztMs);

  // true, solange eine Escape-Folge angefangen ist.
  bool EscapeOffen() const { return zustand_ == Zustand::Esc || zustand_ == Zustand::Csi ||
                                    zustand_ == Zustand::Ss3 || zustand_ == Zustand::CsiKlammer; }
  // Millisekunden bis zum Zeitablauf der offenen Escape-Folge (0, wenn er
  // schon fällig ist; -1 ohne offene Folge).
  long RestMs(long jetztMs) const;

  bool TasteBereit() const { return !codes_.empty(); }
  // Nächster Tastencode; nur aufrufen, wenn TasteBereit().
  std::uint8_t Naechste();

 private:
  enum class Zustand { Grund, Esc, Csi, CsiKlammer, Ss3, Utf8 };

  void Grundbyte(std::uint8_t b);
  void Sondertaste(std::uint8_t scan);
  void CsiEnde(std::uint8_t finale);
  void Ss3Ende(std::uint8_t finale);
  void Utf8Ende();

  Zustand zustand_ = Zustand::Grund;
  long letztesByteMs_ = 0;
  std::string parameter_;      // Parameterbytes einer CSI- oder SS3-Folge
  bool folgeUnbekannt_ = false; // Zwischenbytes oder überlange Parameter
  char32_t utf8Wert_ = 0;
  int utf8Rest_ = 0;           // noch fehlende Folgebytes
  char32_t utf8Minimum_ = 0;
  bool utf8Verwerfen_ = false; // UTF-8-Zeichen nach Esc (Alt-Taste): ganz verwerfen
  std::deque<std::uint8_t> codes_;
};
