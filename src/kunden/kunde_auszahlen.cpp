// Die Auszahlung des gewählten Kunden: jeder verkaufte, noch nicht
// ausgezahlte Artikel gilt ab heute als ausgezahlt; Anzahl und Summe der
// Einkaufspreise werden gezeigt, auf Wunsch danach die Artikelliste.
#include "kunden/kunde_auszahlen.h"

#include <cstdint>
#include <string>

#include "ui/programm.h"
#include "kunden/kundenauswahl.h"
#include "artikel/artikelliste.h"
#include "plattform/cp437.h"
#include "ui/rahmen.h"

void KundeAuszahlen(Programm& p) {
  if (OhneKunde(p, CP437("Kunde auszahlen"),
                ZurueckZumKundenmenue()))
    return;

  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  Bildschirmrahmen(p, CP437("Kunde auszahlen"));
  const Datum heute = b.HeuteDatum();
  long double betrag = 0;
  std::int16_t anzahl = 0;

  // Fällig ist, was verkauft und noch nicht ausgezahlt ist; eine früher
  // ausgezahlte Sache behält ihr Datum.
  const int ende = b.ArtikelEnde();
  for (int platz = 1; platz < ende; ++platz) {
    Artikel& a = b.ArtikelIn(platz);
    if (!a.vDatum().Gesetzt() || a.zDatum().Gesetzt()) continue;
    a.SetzezDatum(heute);
    betrag += a.ePreis();
    ++anzahl;
  }

  // Erst speichern, dann zeigen: die Auszahlung steht, auch wenn danach
  // nichts mehr geschieht.
  const Cp437Text datei = b.KundeIn(b.AktuellerKunde).Artikeldatei();
  b.ArtikelSpeichern(datei);

  Farben(k, 15, 1);
  k.CursorSetzen(1, 5);
  k.TextAusgeben(CP437(anzahl == 1 ? "Es wurde inzwischen " : "Es wurden inzwischen "));
  k.ZahlAusgeben(anzahl, 0);
  k.TextAusgeben(CP437(" Artikel verkauft."));
  k.ZeilenEnde();
  k.TextAusgeben(CP437("Die Kundin erhält "));
  k.BetragAusgeben(betrag, 0, 2);
  k.TextAusgeben(CP437(" DM."));
  k.ZeilenEnde();

  p.tastatur.TastenpufferLeeren();
  TextAn(k, 1, 8, "Drücken Sie ESC, um zum Kundenmenü zurückzukehren,");
  TextAn(k, 1, 9, "oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.");

  // Jede andere Taste als Esc öffnet die Liste; der Scancode einer
  // Sondertaste ist mit ihr gelesen und gehört nicht zur Liste.
  if (p.tastatur.TasteAbwarten() == taste::Esc) return;
  Artikelliste(p, 'e', 'a', betrag, anzahl);
  b.ArtikelSpeichern(b.KundeIn(b.AktuellerKunde).Artikeldatei());
}
