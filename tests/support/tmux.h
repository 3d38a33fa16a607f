// Terminaltests: das gebaute Programm in einem 80 × 25 großen Fenster eines
// eigenen tmux-Servers, mit Tasten hinein und Bildschirm samt Farben heraus.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/tempordner.h"

// Ein Programmaufruf ohne Shell: Status und was er auf stdout schrieb.
struct Aufruf {
  int status = -1;  // Exit-Status, 128 + Signal, -1 wenn er nicht startete
  std::string ausgabe;
  std::string fehler;
};
// argv[0] wird im PATH gesucht; stdin ist /dev/null; ordner: Arbeitsverzeichnis;
// umgebung: ersetzt die ganze Umgebung, wenn nicht leer.
Aufruf Ausfuehren(const std::vector<std::string>& argv,
                  const std::filesystem::path& ordner = {},
                  const std::vector<std::string>& umgebung = {});

struct TmuxStart {
  std::filesystem::path ordner{};  // Datenordner (Arbeitsverzeichnis)
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  std::filesystem::path pfadVorne{};  // optional zuerst im PATH
  std::vector<std::string> umgebung{};  // weitere "NAME=wert"
  std::string programm = BESTAND_PROGRAMM;
  // Eine Kopie der Terminalbeschreibung ohne "bce": gelöschte Zellen
  // behalten dann ihre Farbe auch in capture-pane.
  bool ohneBce = false;
};

// Farben und Attribute einer Zelle, wie das Terminal sie zeigt (-1:
// Standardfarbe).
struct TerminalFarbe {
  int vg = -1;
  int hg = -1;
  bool fett = false;
  bool blinken = false;
  bool invers = false;
  bool unterstrichen = false;
  bool operator==(const TerminalFarbe&) const = default;
};
// Für lesbare Testmeldungen.
inline void PrintTo(const TerminalFarbe& f, std::ostream* os) {
  *os << "vg " << f.vg << ", hg " << f.hg << (f.fett ? ", fett" : "") << (f.blinken ? ", blinkt" : "")
      << (f.invers ? ", invers" : "") << (f.unterstrichen ? ", unterstrichen" : "");
}

class Tmux {
 public:
  explicit Tmux(const TmuxStart& start);
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Text wörtlich (UTF-8).
  void Text(std::string_view utf8);
  // Benannte Tasten: Enter, Escape, Up, Down, Left, Right, PPage, NPage,
  // DC, BSpace, C-c … Nach Escape eine Pause länger als die Esc-Pause des
  // Programms.
  void Taste(const std::string& name);
  // Rohe Bytes (hexadezimal an send-keys -H).
  void Bytes(std::string_view bytes);

  // Wartet, bis text in zeile ab spalte (ab 1) steht; false nach timeout.
  bool Warten(std::string_view text, int spalte, int zeile,
              std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Wartet, bis die Bedingung gilt (sie liest selbst den Bildschirm).
  bool Bis(const std::function<bool()>& bedingung,
           std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Wartet, bis der Bildschirm text irgendwo enthält.
  bool WartenIrgendwo(std::string_view text,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Der Bildschirm als Zeilen (UTF-8, ohne folgende Leerzeichen).
  std::vector<std::string> Bild();
  std::string BildText();  // mit "\n", für Fehlermeldungen
  // Zeile (ab 1), ab spalte, laenge Zeichen (0: bis zum Ende).
  std::string Zeile(int zeile, int spalte = 1, int laenge = 0);
  // Farben der Zelle (spalte, zeile), ab 1, aus capture-pane -e.
  TerminalFarbe Farbe(int spalte, int zeile);
  // Cursor des Fensters (spalte, zeile) ab 1.
  std::pair<int, int> Cursor();
  std::pair<int, int> Groesse();

  // Prozessnummer des laufenden Programms (0, wenn unbekannt).
  int Pid(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Exit-Status des Programms, sobald es geendet hat (128 + n nach Signal n).
  std::optional<int> Status(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // stty -g vor dem Start und nach dem Ende des Programms (nach Status()).
  std::string SttyVorher() const;
  std::string SttyNachher() const;
  std::string SttyNachherLesbar() const;  // stty -a

  // Ein tmux-Befehl an diesen Server.
  Aufruf Befehl(std::vector<std::string> argumente);

 private:
  std::string socket_;
  TempOrdner arbeit_;  // Skript, Status, stty-Dateien
};

// Zerlegt die Ausgabe von capture-pane -e in Zellen: je Zeile die Zeichen
// (UTF-8) und ihre Farben.
struct FarbZelle {
  std::string zeichen;
  TerminalFarbe farbe;
};
std::vector<std::vector<FarbZelle>> FarbenZerlegen(std::string_view aufnahme);

// Zeichen (nicht Bytes) eines UTF-8-Texts.
std::vector<std::string> Utf8Zeichen(std::string_view s);
