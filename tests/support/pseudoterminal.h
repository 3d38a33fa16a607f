// Ein Kindprozess an einem 80 × 25 großen Pseudoterminal mit dem Terminaltyp
// nach Wahl: für die Tests des Terminals und die Messung dessen, was es
// wirklich sendet. Der Test liest die Ausgabe und die Meldungen des Kindes,
// tippt, legt auf und wartet sein Ende ab.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Die Terminaltypen, auf denen das Terminal laufen muss.
inline constexpr const char* kTerminaltypen[] = {"xterm-256color", "xterm", "screen-256color", "tmux-256color",
                                                 "linux",          "vt220", "vt100"};
// Der Terminaltyp als Name eines Testfalls ("-" wird "_").
std::string Testname(std::string term);

// Im Kind: schreibt text als Zeile in das Rohr der Meldungen; geht das
// nicht, endet das Kind mit 91.
void Melden(int meldung, std::string_view text);
// Im Kind: setzt eine Marke in die Ausgabe ans Terminal (eine Folge, die
// ein Terminal übergeht). Was davor steht, ist gesendet; der Test trennt
// die Ausgabe an den Marken.
void Markieren();
// Schläft auch über Signale hinweg die ganze Zeit.
void Schlafen(long ms);
// "Signal n", "Exit n" oder "?".
std::string Status(int status);

struct Kindende {
  bool beendet = false;
  int status = 0;
  double sekunden = 0;  // vom Start des Kindes bis zu seinem Ende
  double cpu = 0;       // Benutzer- und Systemzeit des Kindes
};

class Pseudoterminal {
 public:
  // Läuft im Kind mit dem Pseudoterminal als stdin und stdout, TERM = term
  // und Zeichen in UTF-8 (wie im Programm); meldung ist das Rohr der
  // Meldungen. Kehrt es zurück, endet das Kind mit 0.
  using Ablauf = std::function<void(int meldung)>;

  Pseudoterminal(const std::string& term, const Ablauf& ablauf);
  ~Pseudoterminal();
  Pseudoterminal(const Pseudoterminal&) = delete;
  Pseudoterminal& operator=(const Pseudoterminal&) = delete;

  bool Gestartet() const { return pid_ > 0 && master_ >= 0 && meldung_ >= 0; }
  pid_t Pid() const { return pid_; }

  // Liest Ausgabe und Meldungen, bis text gemeldet ist.
  bool BisMeldung(std::string_view text, std::chrono::milliseconds frist = std::chrono::seconds(10));
  // Die nächste noch nicht abgeholte Meldung (ohne "\n"); nichts, wenn bis
  // zur Frist keine kam.
  std::optional<std::string> NaechsteMeldung(std::chrono::milliseconds frist = std::chrono::seconds(10));
  // Die Ausgabe bis zur nächsten Marke (ohne sie), aus ausgabe genommen;
  // nichts, wenn bis zur Frist keine kam.
  std::optional<std::string> BisMarke(std::chrono::milliseconds frist = std::chrono::seconds(10));
  // Liest Ausgabe und Meldungen, bis bedingung gilt; false, wenn sie bis
  // zur Frist nicht gilt.
  bool Bis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist = std::chrono::seconds(10));
  // Schreibt bytes als Eingabe ins Terminal; false, wenn das nicht ging.
  [[nodiscard]] bool Tippen(std::string_view bytes);
  // Das Terminal verschwindet: die Master-Seite wird geschlossen.
  void Auflegen();
  // Hält die Seite des Programms offen, um danach ihre Betriebsart zu lesen.
  int SlaveOffenHalten();
  // Wartet höchstens frist auf das Ende des Kindes und liest dabei weiter.
  Kindende Abwarten(std::chrono::milliseconds frist = std::chrono::seconds(10));

  std::string meldungen;
  std::string ausgabe;

 private:
  // Eine Runde Lesen (Ausgabe des Kindes, damit es nie am vollen Terminal
  // hängt, und seine Meldungen); true, wenn etwas kam.
  bool Pumpen(int ms);

  pid_t pid_ = -1;
  int master_ = -1;
  int meldung_ = -1;
  int slave_ = -1;
  std::size_t abgeholt_ = 0;  // so viel von meldungen ist abgeholt
  std::chrono::steady_clock::time_point start_;
  Kindende ende_;
};
