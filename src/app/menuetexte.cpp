// Die Knopftexte der fünf Menüs; jedes Menü nimmt einen zusammenhängenden
// Abschnitt, dessen letzter Punkt das Menü verlässt.
#include "app/menuetexte.h"

#include <array>

#include "plattform/cp437.h"

namespace {
// Keeps the button texts of all menus in one table and converts them to CP437 for Programm.
// Position matters: the main menu asks for points 1 to 6, so an inserted text shifts all later
// ones. The size 29 must grow with the list.
const std::array<const char*, 29> kTexte = {
    "Kundenmenü", "Artikelmenü", "Tageskasse", "Artikel löschen", "Abrechnung", "Exit",
    "Kunde nach Name auswählen", "Kunde nach Nummer auswählen", "neuer Kunde",
    "Kunde bearbeiten", "Kunde löschen", "Kundendaten ansehen", "Kunde auszahlen",
    "zurück zum Hauptmenü",
    "Name ändern", "Adresse ändern", "Telefonnummer ändern", "Kundennummer ändern",
    "zurück zum Kundenmenü",
    "normale Liste", "Einkaufliste", "Verkaufliste", "zurück zum Hauptmenü",
    "alle Artikel", "unverkaufte Artikel", "verkaufte Artikel",
    "verkaufte unausgezahlte Art.", "verkaufte ausgezahlte Art.", "zurück zum Artikelmenü"};
}  // namespace

std::span<const Cp437Text> Menuetexte() {
  // Being static, the array is converted once, on the first call, and outlives the returned span.
  static const auto texte = [] {
    std::array<Cp437Text, kTexte.size()> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = CP437(kTexte[i]);
    return t;
  }();
  return texte;
}
