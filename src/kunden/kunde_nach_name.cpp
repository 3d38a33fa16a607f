// Kundenwahl nach dem Anfang des Nachnamens: ein Fenster von höchstens 15
// Treffern, das Hoch und Runter um je einen Treffer schieben; Enter nimmt
// den Kunden der obersten Zeile.
#include <cstdint>
#include <string>

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "plattform/cp437.h"
#include "plattform/tastatur.h"
#include "ui/felder.h"
#include "ui/rahmen.h"

namespace {

constexpr int kSichtbar = 15;
constexpr std::uint8_t kHalbblock = 223;  // "▀"
constexpr std::uint8_t kVollblock = 219;  // "█"

// Der leere Listenkasten: die oberste Zeile türkis, die übrigen braun, mit
// Schatten rechts und unten.
void ListeZeichnen(Konsole& k) {
  for (int zeile = 7; zeile <= 21; ++zeile) {
    Farben(k, 15, zeile == 7 ? 3 : 6);
    k.CursorSetzen(2, zeile);
    Wiederholen(k, ' ', 69);
    if (zeile == 7) Farben(k, 1, 0);
    else Farben(k, 0, 6);
    k.ZeichenAusgeben(zeile == 7 ? kHalbblock : kVollblock);
  }
  Farben(k, 0, 1);
  k.CursorSetzen(3, 22);
  Wiederholen(k, kHalbblock, 69);
}

}  // namespace

void KundeNachName(Programm& p) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  p.tastatur.TastenpufferLeeren();
  Bildschirmrahmen(p, CP437("Kunde nach Name auswählen"));
  if (b.KundenEnde() == 1) {
    TextAn(k, 1, 5, "Es sind noch keine Kunden katalogisiert!");
    TextAn(k, 1, 8, "Drücken sie nun eine Taste um zum Kundenmenu zurückzukehren!");
    p.tastatur.TasteAbwarten();
    return;
  }
  TextAn(k, 1, 4, "Geben sie einen Teil des Namens an:");
  Eingabekasten(k, 37, 4, 20);
  Farben(k, 15, 6);
  Cp437Text suchtext;
  TextFeld(p.konsole, p.tastatur, 37, 4, suchtext, 20);

  int fensterAnfang = 1;  // Stelle des obersten Treffers unter allen Treffern
  int kandidat = b.AktuellerKunde;
  for (;;) {
    ListeZeichnen(k);
    // Ohne sichtbaren Treffer bleibt die bisherige Wahl der Kandidat.
    kandidat = b.AktuellerKunde;
    int uebersprungen = 0;
    int sichtbar = 0;
    const int ende = b.KundenEnde();
    for (int platz = 1; platz < ende && sichtbar < kSichtbar; ++platz) {
      const Kunde& kunde = b.KundeIn(platz);
      if (!NamensanfangPasst(suchtext, kunde.Name())) continue;
      if (uebersprungen < fensterAnfang - 1) {
        ++uebersprungen;
        continue;
      }
      ++sichtbar;
      if (sichtbar == 1) kandidat = platz;
      Farben(k, 15, sichtbar == 1 ? 3 : 6);
      k.CursorSetzen(2, 6 + sichtbar);
      k.TextAusgeben(kunde.Name() + CP437(" ") + kunde.Vorname());
    }
    const std::uint8_t gedrueckt = p.tastatur.TasteLesen();
    if (gedrueckt == taste::Enter) break;
    if (gedrueckt == taste::Sonder) {
      const std::uint8_t scan = p.tastatur.TasteLesen();
      if (scan == taste::Hoch && fensterAnfang > 1) --fensterAnfang;
      // Der letzte Treffer bleibt oben stehen.
      if (scan == taste::Runter && sichtbar > 1) ++fensterAnfang;
    }
  }
  AuswahlUebernehmen(p, kandidat);
}
