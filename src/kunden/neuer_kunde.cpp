// Neuer Kunde: fünf Textfelder, die kleinste freie Nummer, eine leere
// Artikeldatei nach dieser Nummer; der neue Kunde wird gewählt.
#include "kunden/neuer_kunde.h"

#include "ui/programm.h"
#include "kunden/kundenformular.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

void NeuerKunde(Programm& p) {
  Konsole& k = p.konsole;
  Bestand& b = p.bestand;
  Bildschirmrahmen(p, CP437("Neuer Kunde"));
  // Der neue Kunde nimmt den Platz des Endesatzes.
  const int platz = b.KundenEnde();
  if (platz > kMaxKunden) {
    // Jede Zeile endet mit einem Zeilenende, damit das Echo in Zeile 9 steht.
    k.CursorSetzen(1, 5);
    for (const char* zeile : {"Sie müssen erst alte Kunden löschen, bevor sie einen weiteren",
                              "Kunden anlegen können, da sonst zu viele Kunden vorhanden", "sind!",
                              "Drücken sie nun Enter um zum Kundenmenu zurückzukehren!"}) {
      k.TextAusgeben(CP437(zeile));
      k.ZeilenEnde();
    }
    ZeileAbwarten(p.konsole, p.tastatur);
    return;
  }

  const Formularfeld felder[] = {kVornameFeld, kNameFeld, kStrasseFeld, kPlzOrtFeld, kTelefonFeld};
  for (const auto& feld : felder) FormularfeldZeichnen(k, feld);

  Kunde& neu = b.KundeIn(platz);
  // Reserviert und alles hinter den Textlängen: Nullen.
  neu.bytes.fill(0);
  for (const auto& feld : felder) FormularfeldLesen(p, feld, neu);

  // Solange die Nummer 0 ist, zählt der neue Satz noch als Endesatz und
  // damit nicht bei der Suche nach der freien Nummer mit.
  const std::int16_t nummer = b.FreieKundennummer();
  const Cp437Text datei = ZahlText(nummer, 0) + CP437(".dat");
  neu.SetzeKundennummer(nummer);
  neu.SetzeArtikeldatei(datei);
  b.AktuellerKunde = static_cast<std::int16_t>(platz);
  b.KundeIn(platz + 1).bytes.fill(0);  // der neue Endesatz

  b.KundenSpeichern();
  b.DatenNeuLaden();
  // Die Artikeltabelle ist jetzt leer: eine vorhandene Datei dieses Namens
  // wird geleert, sonst leer angelegt.
  b.ArtikelSpeichern(datei);
  b.ArtikelLaden(datei);
}
