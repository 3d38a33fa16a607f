// Übernahme einer Kundenwahl und der Vergleich des Namensanfangs, die beide
// Auswahlbildschirme gemeinsam haben.
#include "kunden/kundenauswahl.h"

#include <cstdint>
#include <string>

#include "ui/programm.h"
#include "plattform/cp437.h"
#include "ui/felder.h"
#include "ui/rahmen.h"

namespace {
// Nur ASCII-Buchstaben werden groß; ein Umlaut bleibt, wie er ist.
std::uint8_t Gross(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
}  // namespace

bool NamensanfangPasst(const Cp437Text& suchtext, const Cp437Text& name) {
  if (suchtext.size() > name.size()) return false;
  for (std::size_t i = 0; i < suchtext.size(); ++i)
    if (Gross(suchtext[i]) != Gross(name[i])) return false;
  return true;
}

void AuswahlUebernehmen(Programm& p, int platz) {
  Bestand& b = p.bestand;
  b.AktuellerKunde = static_cast<std::int16_t>(platz);
  if (b.AktuellerKunde == 0) return;
  // Neu laden hält die Plätze, weil "Kunden.dat" in Platzfolge steht.
  b.DatenNeuLaden();
  b.ArtikelLaden(b.KundeIn(b.AktuellerKunde).Artikeldatei());
}

const Cp437Text& ZurueckZumKundenmenue() {
  static const Cp437Text text = CP437("DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!");
  return text;
}

std::int16_t KundennummerAbfragen(Programm& p, const Cp437Text& ueberschrift) {
  Konsole& k = p.konsole;
  Bildschirmrahmen(p, ueberschrift);
  TextAn(k, 1, 15, "Kundennummer:");
  Eingabekasten(k, 17, 15, 7);
  Farben(k, 15, 6);
  Cp437Text text;
  ZiffernFeld(p.konsole, p.tastatur, 17, 15, text, 4);
  return ZahlAusText(text);
}

bool NeuerVersuch(Programm& p, std::string_view meldung) {
  Farben(p.konsole, 15, 1);
  TextAn(p.konsole, 1, 18, meldung);
  TextAn(p.konsole, 1, 19, "Neuer Versuch?");
  return JaGewaehlt(p, 21);
}
