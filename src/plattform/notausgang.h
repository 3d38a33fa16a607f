// Der Notausgang: SIGHUP, SIGTERM, SIGINT und das Ende der Eingabe setzen
// nur eine Marke. Gehandelt wird an sicheren Stellen (Tastenlesen, zwischen
// zwei Kunden): Notsicherung, Terminal zurück, Ende durch das Signal selbst.
#pragma once

#include <functional>

// Behandlung für SIGHUP, SIGTERM und SIGINT einrichten. Ein beim Start
// ignoriertes Signal bleibt ignoriert. false, wenn das nicht geht.
bool SignaleEinrichten();
// Die vorherige Behandlung wieder einsetzen; die Marke bleibt.
void SignaleZuruecknehmen();

// true, wenn ein Signal oder das Ende der Eingabe ansteht.
bool SignalAnstehend();
// Das Signal, mit dem das Programm enden wird; 0, wenn keins ansteht.
// SIGINT zählt als SIGTERM.
int AnstehendesSignal();
// Das Terminal liefert nichts mehr (aufgelegt): zählt als SIGHUP.
void EingabeVerloren();
// Lesende Seite eines Rohrs, das jedes Signal lesbar macht; so weckt ein
// Signal auch ein poll, das erst nach dem Prüfen der Marke begann.
// -1 vor SignaleEinrichten.
int SignalWecker();

// Handelt nach dem anstehenden Signal: die innerste Notsicherung, dann die
// Rücksetzung des Terminals, dann das Signal mit seiner üblichen Wirkung,
// damit der Exit-Status sagt, wie das Programm endete. Nur an Stellen
// aufrufen, an denen keine Speicherung halb getan ist.
[[noreturn]] void SignalAusfuehren();
// Handelt, wenn ein Signal ansteht; sonst nichts.
inline void SignalPruefen() {
  if (SignalAnstehend()) SignalAusfuehren();
}

// Setzt die Betriebsart des Terminals zurück (nullptr: nichts zu tun).
using TerminalRuecksetzung = void (*)();
void TerminalRuecksetzungSetzen(TerminalRuecksetzung ruecksetzung);

// Für ihre Lebensdauer gilt sichern als Notsicherung: es speichert, was
// der Bediener schon bestätigt hat. Die innerste allein läuft, höchstens
// einmal; sie darf keine Taste lesen.
class NotSicherung {
 public:
  explicit NotSicherung(std::function<void()> sichern);
  ~NotSicherung();
  NotSicherung(const NotSicherung&) = delete;
  NotSicherung& operator=(const NotSicherung&) = delete;

 private:
  friend void SignalAusfuehren();
  std::function<void()> sichern_;
  NotSicherung* aussen_;
};
