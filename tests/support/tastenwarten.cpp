// Das Warten auf eine Taste und die gelesenen Bytes aus /proc/<pid>.
#include "support/tastenwarten.h"

#include <sys/syscall.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Eigenes Lesen: diese Datei gehört zu den Attrappen ohne Testbibliothek,
// DateiLesen der Bedienung nicht (die Messungen binden nur die Attrappen).
std::string Lesen(const std::string& pfad) {
  std::ifstream f(pfad);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

bool WartetAufTaste(pid_t pid) {
  // "7 <fds> 0x3 0xffffffffffffffff …": poll auf Eingabe, Größenrohr und
  // Signalwecker ohne Frist. Mit Frist wartet es auf das Ende einer
  // Escape-Folge oder eine Pause: dann noch keine Taste schicken.
  std::istringstream in(Lesen("/proc/" + std::to_string(pid) + "/syscall"));
  long nummer = -1;
  std::string fds, anzahl, frist;
  in >> nummer >> fds >> anzahl >> frist;
#ifdef SYS_poll
  // Die Frist ist ein int: -1 steht in den unteren 32 Bit; darüber Einsen
  // oder Nullen, je nachdem, wer poll aufruft (die Sanitizer: Nullen).
  const unsigned long long wert = std::strtoull(frist.c_str(), nullptr, 16);
  if (nummer == SYS_poll) return anzahl == "0x3" && (wert & 0xffffffffULL) == 0xffffffffULL;
#endif
  // ppoll: ohne Frist ist der Zeiger auf sie 0.
  return nummer == SYS_ppoll && anzahl == "0x3" && frist == "0x0";
}

bool WartetSicherAufTaste(pid_t pid) {
  if (!WartetAufTaste(pid)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return WartetAufTaste(pid);
}

long long GeleseneBytes(pid_t pid) {
  std::istringstream in(Lesen("/proc/" + std::to_string(pid) + "/io"));
  for (std::string name; in >> name;) {
    long long wert = 0;
    in >> wert;
    if (name == "rchar:") return wert;
  }
  return -1;
}
