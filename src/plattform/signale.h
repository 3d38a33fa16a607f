// Die Signale des Prozesses an einer Stelle: jede Behandlung und jede
// Signalmaske setzt dieser Dienst; Notausgang, Terminal, Drucker und
// Schreiber fragen ihn. Ein Test setzt einen Ersatz ein und stellt ihm
// Signale zu, ohne dem Prozess eins zu senden.
#pragma once

#include <signal.h>
#include <spawn.h>

#include <functional>

class NotSicherung;

// Setzt die Betriebsart des Terminals zurück (nullptr: nichts zu tun).
using TerminalRuecksetzung = void (*)();

class Signale {
 public:
  // Schließt die Weckrohre.
  virtual ~Signale();
  Signale(const Signale&) = delete;
  Signale& operator=(const Signale&) = delete;

  // ---- Notausgang: SIGHUP, SIGTERM, SIGINT und das Ende der Eingabe ----

  // Die drei Signale setzen fortan nur die Marke und wecken das Rohr. Ein
  // beim Start ignoriertes Signal bleibt ignoriert. false, wenn das nicht
  // geht (dann ist nichts eingerichtet).
  [[nodiscard]] bool NotausgangEinrichten();
  // Die vorherige Behandlung wieder einsetzen; die Marke bleibt.
  void NotausgangZuruecknehmen() { NotsignaleFreigeben(); }

  // true, wenn ein Signal oder das Ende der Eingabe ansteht.
  bool Anstehend() const { return signal_ != 0; }
  // Das Signal, mit dem das Programm enden wird; 0, wenn keins ansteht.
  // SIGINT zählt als SIGTERM.
  int Anstehendes() const { return signal_; }
  // Das Terminal liefert nichts mehr (aufgelegt): zählt als SIGHUP.
  void EingabeVerloren() {
    if (signal_ == 0) signal_ = SIGHUP;
  }
  // Lesende Seite eines Rohrs, das jedes Signal lesbar macht; so weckt ein
  // Signal auch ein poll, das erst nach dem Prüfen der Marke begann.
  // -1 vor NotausgangEinrichten.
  int Wecker() const { return wecker_[0]; }

  void RuecksetzungSetzen(TerminalRuecksetzung ruecksetzung) { ruecksetzung_ = ruecksetzung; }

  // Handelt nach dem anstehenden Signal: die innerste Notsicherung, dann die
  // Rücksetzung des Terminals, dann das Ende durch das Signal selbst, damit
  // der Exit-Status sagt, wie das Programm endete. Jede Stufe höchstens
  // einmal. Nur an Stellen aufrufen, an denen keine Speicherung halb getan ist.
  [[noreturn]] void Ausfuehren();

  // ---- Größenwechsel des Fensters (SIGWINCH) ----

  // Jeder Größenwechsel macht fortan GroessenWecker lesbar; false, wenn das
  // Rohr sich nicht anlegen lässt.
  [[nodiscard]] bool GroessenwechselEinrichten();
  void GroessenwechselZuruecknehmen() { GroessenwechselFreigeben(); }
  // -1 vor GroessenwechselEinrichten.
  int GroessenWecker() const { return groesse_[0]; }

  // ---- Drucker und gestartete Programme ----

  // Führt schreiben aus, ohne dass ein Rohr ohne Leser das Programm mit
  // SIGPIPE beendet: das Schreiben scheitert dann nur. Danach gilt wieder
  // die vorherige Behandlung.
  virtual bool OhneSigpipe(const std::function<bool()>& schreiben) = 0;
  // Ein gestartetes Programm beginnt mit den üblichen Signalen, nicht mit
  // den hier ignorierten oder gesperrten: so richtet es attr ein.
  void FuerKindEinrichten(posix_spawnattr_t& attr) const;

  // ---- Schreiben und Dateigröße ----

  // Eine zu große Datei ist fortan ein Schreibfehler, kein Signal (SIGXFSZ
  // ignoriert).
  virtual void DateigroesseAlsFehler() = 0;

  // Für seine Lebensdauer warten SIGINT, SIGTERM, SIGHUP und SIGQUIT; danach
  // wirken sie, wie sie eingestellt sind. So bleibt keine Temporärdatei
  // zurück, wenn ein Signal mitten im Schreiben kommt. Schachtelbar.
  class Aufschub {
   public:
    explicit Aufschub(Signale& signale);
    ~Aufschub();
    Aufschub(const Aufschub&) = delete;
    Aufschub& operator=(const Aufschub&) = delete;

   private:
    Signale& signale_;
    sigset_t alt_;
  };

 protected:
  Signale() = default;

  // Was eine Behandlung tut, und nur das (sicher im Signal): die Marke
  // setzen (das erste Signal bestimmt das Ende, SIGINT endet wie SIGTERM)
  // und das Rohr wecken.
  void Zugestellt(int sig);
  // Ein Größenwechsel: nur das Rohr wecken.
  void GroesseGewechselt();

  // Die Behandlungen selbst. Abfangen leitet SIGHUP, SIGTERM und SIGINT an
  // Zugestellt, außer den beim Start ignorierten; false, wenn das nicht
  // geht (dann ist nichts abgefangen).
  [[nodiscard]] virtual bool NotsignaleAbfangen() = 0;
  virtual void NotsignaleFreigeben() = 0;
  virtual void GroessenwechselAbfangen() = 0;
  virtual void GroessenwechselFreigeben() = 0;
  // Die vier beendenden Signale sperren (die vorige Maske nach alt) und
  // die vorige Maske wieder einsetzen.
  virtual void Sperren(sigset_t& alt) = 0;
  virtual void Entsperren(const sigset_t& alt) = 0;
  // Das Ende durch sig mit seiner üblichen Wirkung. Kehrt es zurück (das
  // Signal beendet den Prozess nicht), endet er mit dem Status, den eine
  // Shell für das Signal meldet: 128 + sig.
  virtual void DurchSignalEnden(int sig) = 0;

 private:
  friend class NotSicherung;

  volatile sig_atomic_t signal_ = 0;
  int wecker_[2] = {-1, -1};
  int groesse_[2] = {-1, -1};
  NotSicherung* innerste_ = nullptr;
  TerminalRuecksetzung ruecksetzung_ = nullptr;
};

// Der Dienst des Prozesses: die echten Signale, solange kein Test einen
// Ersatz eingesetzt hat.
Signale& Signaldienst();
// Setzt einen Ersatz ein (nullptr: wieder die echten Signale).
void SignaldienstSetzen(Signale* ersatz);
