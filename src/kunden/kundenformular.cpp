// Zeichnen und Lesen der Zeilen des Kundenformulars und der gemeinsame
// Ablauf der Textänderungen.
#include "kunden/kundenformular.h"

#include <string>

#include "ui/programm.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"

namespace {
// Drawing and reading share both constants, so the typed text lands in the drawn box: columns 17
// to 46 (17 + 30 - 1).
constexpr int kFeldSpalte = 17;
constexpr int kFeldBreite = 30;
}  // namespace

void FormularfeldZeichnen(Konsole& k, const Formularfeld& feld) {
  Farben(k, 15, 1);
  TextAn(k, 1, feld.zeile, feld.beschriftung);
  Eingabekasten(k, kFeldSpalte, feld.zeile, kFeldBreite);
}

void FormularfeldLesen(Programm& p, const Formularfeld& feld, Kunde& kunde) {
  Farben(p.konsole, 15, 6);
  Cp437Text text;
  TextFeld(p.konsole, p.tastatur, kFeldSpalte, feld.zeile, text, kFeldBreite);
  kunde.SetzeText(feld.lage, text);
}

// A customer must already be chosen, since AktuellerKunde goes to KundeIn unchecked. All boxes are
// drawn before the first one is read; the texts then go into the record in memory, and the file
// keeps the old ones until KundenSpeichern after the last field.
void KundentexteAendern(Programm& p, std::string_view ueberschrift,
                        std::initializer_list<Formularfeld> felder) {
  Bildschirmrahmen(p, CP437(ueberschrift));
  for (const auto& feld : felder) FormularfeldZeichnen(p.konsole, feld);
  Kunde& kunde = p.bestand.KundeIn(p.bestand.AktuellerKunde);
  for (const auto& feld : felder) FormularfeldLesen(p, feld, kunde);
  p.bestand.KundenSpeichern();
}
