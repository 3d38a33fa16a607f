// Wann das Programm auf eine Taste wartet und wann es eine gelesen hat:
// aus /proc (der laufende Systemaufruf, die gelesenen Bytes, der Zustand).
#include "platte/bediener.h"

#include <signal.h>

#include <sstream>
#include <string>
#include <thread>

#include "support/bedienung.h"
#include "support/tastenwarten.h"

namespace {

using namespace std::chrono_literals;

// Bis die Bedingung gilt oder die Zeit abläuft.
template <class Bedingung>
bool Bis(std::chrono::milliseconds dauer, Bedingung bedingung) {
  const auto ende = std::chrono::steady_clock::now() + dauer;
  while (!bedingung()) {
    if (std::chrono::steady_clock::now() > ende) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace

Bediener::Bediener(Tmux& t) : t_(t), pid_(t.Pid()) {}

bool Bediener::WartetJetzt() const { return WartetAufTaste(pid_); }

bool Bediener::Bereit(std::chrono::milliseconds dauer) {
  return pid_ > 0 && Bis(dauer, [&] { return WartetSicherAufTaste(pid_); });
}

long long Bediener::Gelesen() const { return GeleseneBytes(pid_); }

bool Bediener::Senden(std::string_view bytes, std::chrono::milliseconds dauer) {
  if (!Bereit(dauer)) return false;
  const long long vorher = Gelesen();
  t_.Bytes(bytes);
  // Es wartete auf diese Taste: was es ab jetzt liest, liest es zuerst von
  // ihr (Dateien liest es erst, wenn es sie gelesen hat).
  return Bis(dauer, [&] { return Gelesen() >= vorher + static_cast<long long>(bytes.size()); });
}

bool Bediener::Anhalten() {
  if (::kill(pid_, SIGSTOP) != 0) return false;
  return Bis(10s, [&] {
    // Feld 3 von /proc/<pid>/stat: T, sobald es steht (kein Systemaufruf
    // mehr unterwegs).
    const std::string stat = DateiLesen("/proc/" + std::to_string(pid_) + "/stat");
    const auto klammer = stat.rfind(')');
    return klammer != std::string::npos && klammer + 2 < stat.size() && stat[klammer + 2] == 'T';
  });
}

void Bediener::Weiter() { ::kill(pid_, SIGCONT); }
