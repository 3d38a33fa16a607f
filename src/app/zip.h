// Ein ZIP-Behälter (der einer XLSX-Datei), Stück für Stück in eine Senke
// geschrieben, ohne zurückzuspulen: jeder Eintrag mit Deflate und einem
// Datenanhang (Prüfsumme und Größen hinter den Daten), am Ende das
// Verzeichnis. Große Einträge packen mehrere Fäden zugleich, je einen
// Block; die Datei ist bei jeder Zahl von Fäden dieselbe. Die Fäden erben
// die Signalmaske des Rufers: schiebt er beendende Signale auf (das Ziel
// einer Ausfuhr tut es, solange seine Temporärdatei besteht), gilt das
// auch für sie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/senke.h"

class ZipSchreiber {
 public:
  // So viel ungepackter Inhalt geht als ein Block an einen Faden; mit
  // höchstens 8 Fäden bleiben so etwa 10 MiB in Arbeit.
  static constexpr std::size_t kBlock = std::size_t{1} << 19;

  // faeden 0: so viele, wie der Rechner Kerne hat (höchstens 8).
  explicit ZipSchreiber(Senke& senke, unsigned faeden = 0);
  // Wartet auf die Fäden, die noch packen; schreibt nichts mehr.
  ~ZipSchreiber();
  ZipSchreiber(const ZipSchreiber&) = delete;
  ZipSchreiber& operator=(const ZipSchreiber&) = delete;

  // Beginnt den Eintrag name (ASCII) und beendet den vorigen; Fehlercode.
  [[nodiscard]] Fehlercode Eintrag(std::string_view name);
  // Hängt Bytes an den offenen Eintrag; Fehlercode (der Senke).
  [[nodiscard]] Fehlercode Schreiben(std::string_view bytes);
  // Beendet den letzten Eintrag und schreibt das Verzeichnis; Fehlercode.
  [[nodiscard]] Fehlercode Abschliessen();

  // Ein gepackter Block: roher Deflate-Strom ohne Schlussblock, auf ein
  // Byte aufgefüllt, damit Blöcke hintereinander einen Strom ergeben.
  struct Block {
    std::string ein;
    std::string woerterbuch;  // die letzten 32 KiB des Blocks davor
    std::string aus;
    std::uint32_t crc = 0;
    bool gut = false;
  };

 private:
  struct Verzeichniseintrag {
    std::string name;
    std::uint32_t crc;
    std::uint64_t gepackt, groesse, versatz;
  };

  Fehlercode Abgeben();
  Fehlercode Ausgeben(Block block);
  // Gibt die ältesten laufenden Blöcke aus, bis höchstens bleiben laufen.
  Fehlercode Warten(std::size_t bleiben);
  Fehlercode EintragBeenden();
  Fehlercode Roh(std::string_view bytes);

  Senke& senke_;
  unsigned faeden_;
  Fehlercode fehler_ = kOk;
  std::deque<std::future<Block>> laufend_;
  std::string puffer_;
  std::string schwanz_;  // die letzten 32 KiB des zuletzt abgegebenen Blocks
  bool offen_ = false;
  Verzeichniseintrag eintrag_{};
  std::vector<Verzeichniseintrag> verzeichnis_;
  std::uint64_t versatz_ = 0;
};
