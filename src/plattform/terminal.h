// Das Terminal: zeigt einen Bildstand (die 80 × 25 Zellen der Konsole) im
// echten Terminal (UTF-8, Farben) und liefert die Tasten über den
// Tastendekoder. Die einzige Einheit mit curses.
#pragma once

#include <cstdint>

#include "plattform/bildstand.h"
#include "plattform/darstellung.h"
#include "plattform/signale.h"
#include "plattform/tastatur.h"
#include "plattform/tastendekoder.h"

class Terminal : public Tastatur, public Bildbeobachter {
 public:
  // Signale und Größenwechsel erfragt es beim Signaldienst.
  explicit Terminal(Bildquelle& quelle, Signale& signale = Signaldienst());
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Richtet das Terminal auf stdin/stdout ein (Rohmodus, kein Echo, Farben)
  // und meldet sich bei der Bildquelle an; false, wenn das nicht geht: auch
  // bei einem Terminal, das den Cursor nicht setzen oder den Schirm nicht
  // löschen kann (dann ist nichts gesendet und nichts verstellt).
  bool Starten();
  // Normales Ende: zeigt den letzten Bildschirm, stellt die Betriebsart des
  // Terminals wieder her; der Bildschirm bleibt stehen.
  void Beenden();
  // Nach einem Programmabbruch: ebenso, ohne etwas zu löschen.
  void Zuruecksetzen();

  std::uint8_t TasteLesen() override;
  std::uint8_t TasteAbwarten() override;
  bool TasteWartet() override;
  void Warten(int ms) override;

  void Geschrieben() override;

 private:
  void Zeichnen(bool cursorZeigen);
  void Hinweiszeichnen();
  void GroesseNeu();
  // Liest, was das Terminal bereit hat, höchstens bis timeoutMs (-1: ohne
  // Grenze) auf das erste Byte wartend; true, wenn ein Ereignis kam.
  bool Einlesen(long timeoutMs);
  // Zeichnet und liest, bis eine Taste da ist (mit jedesGedrueckte: bis
  // irgendetwas gedrückt ist) und das Fenster groß genug ist.
  void Abwarten(bool jedesGedrueckte);
  void BlindesVerwerfen();
  void Ende(bool zeichnen);
  bool GrossGenug() const;

  Bildquelle& quelle_;
  Signale& signale_;
  Tastendekoder dekoder_;
  bool aktiv_ = false;
  Faehigkeiten faehigkeiten_;
  bool hinweisSichtbar_ = false;
  bool allesNeu_ = true;
  bool ungezeichnet_ = false;
  bool eingabeFort_ = false;  // read() meldete das Ende: nicht mehr abfragen
  long ungezeichnetSeitMs_ = 0;
  Bildstand gesendet_;
};
