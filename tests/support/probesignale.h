// Ein Ersatz für den Signaldienst: ein Signal kommt nur, wenn der Test es
// zustellt, und wirkt nach einem kleinen Abbild der Behandlungen des
// Prozesses (abgefangen, beim Start ignoriert, aufgeschoben oder mit der
// üblichen Wirkung). Für seine Lebensdauer ist er der Signaldienst.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "plattform/signale.h"

// So endet das Programm am Ersatz, wenn der Test nichts anderes wählt.
struct Signalende {
  int signal;
};

class Probesignale : public Signale {
 public:
  Probesignale();
  ~Probesignale() override;

  // Wie ein Signal an den eigenen Prozess.
  void Zustellen(int sig);

  // Vor NotausgangEinrichten: diese Signale waren beim Start ignoriert.
  std::set<int> beimStartIgnoriert;
  // NotausgangEinrichten scheitert.
  bool abfangenScheitert = false;
  // Das Ende durch ein Signal; ohne Angabe wirft es Signalende. Kehrt es
  // zurück, endet der Prozess mit 128 + Signal (so im Kindprozess eines
  // Tests, damit kein Destruktor mehr läuft).
  std::function<void(int)> beiEnde;

  bool NotsignaleAbgefangen() const { return notsignale_; }
  bool GroessenwechselAbgefangen() const { return groesse_; }
  bool DateigroesseIgnoriert() const { return dateigroesse_; }
  // Wie viele Schreiben ohne SIGPIPE liefen, und ob gerade eins läuft.
  int geschuetzteSchreiben = 0;
  bool SigpipeIgnoriert() const { return sigpipe_ > 0; }
  // Die Signale, die ein Aufschub gerade zurückhält. Beendet eins beim
  // Nachholen das Programm, muss beiEnde zurückkehren (das Nachholen läuft
  // im Destruktor des Aufschubs).
  const std::vector<int>& Aufgeschoben() const { return aufgeschoben_; }

  bool OhneSigpipe(const std::function<bool()>& schreiben) override;
  void DateigroesseAlsFehler() override { dateigroesse_ = true; }

 protected:
  bool NotsignaleAbfangen() override;
  void NotsignaleFreigeben() override { notsignale_ = false; }
  void GroessenwechselAbfangen() override { groesse_ = true; }
  void GroessenwechselFreigeben() override { groesse_ = false; }
  void Sperren(sigset_t& alt) override;
  void Entsperren(const sigset_t& alt) override;
  void DurchSignalEnden(int sig) override;

 private:
  void Enden(int sig);

  bool notsignale_ = false;
  bool groesse_ = false;
  bool dateigroesse_ = false;
  int sigpipe_ = 0;
  int aufschub_ = 0;
  std::vector<int> aufgeschoben_;
};
