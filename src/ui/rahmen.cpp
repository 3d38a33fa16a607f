// Rahmen, Befehlsfeld, Menüknöpfe, Menüschleife und Zwei-Knopf-Auswahl.
#include "ui/rahmen.h"

#include "ui/programm.h"
#include "plattform/cp437.h"
#include "plattform/tastatur.h"
#include "ui/zahlformat.h"

namespace {
const std::uint8_t kHalbblock = 223;  // "▀"

// Only a number above 0 is looked up in the stock; otherwise the line says that no customer is
// chosen.
Cp437Text Fusszeile(const Bestand& b) {
  if (b.AktuellerKunde > 0) {
    const Kunde& k = b.KundeIn(b.AktuellerKunde);
    return CP437("Kunde: ") + k.Vorname() + CP437(" ") + k.Name() + CP437("   ") +
           ZahlText(k.Kundennummer(), 0);
  }
  return CP437("Kunde: kein Kunde ausgewählt!");
}
}  // namespace

// A count of 0 or less prints nothing. ZeichenAusgeben does not notify the observer of the
// console, unlike TextAusgeben.
void Wiederholen(Konsole& k, std::uint8_t c, int anzahl) {
  for (int i = 0; i < anzahl; ++i) k.ZeichenAusgeben(c);
}

void Leerzellen(Konsole& k, int spalte, int zeile, int anzahl) {
  k.CursorSetzen(spalte, zeile);
  Wiederholen(k, ' ', anzahl);
}

void Farben(Konsole& k, int vg, int hg) {
  k.Textfarbe(vg);
  k.Hintergrundfarbe(hg);
}

void TextAn(Konsole& k, int spalte, int zeile, std::string_view utf8) {
  k.CursorSetzen(spalte, zeile);
  k.TextAusgeben(CP437(utf8));
}

Cp437Text Zentriert(const Cp437Text& text) {
  const int laenge = static_cast<int>(text.size());
  // (79 − L) / 2 − 1 als reelle Zahl, zur Null hin abgeschnitten.
  const int n = static_cast<int>((79.0 - laenge) / 2.0 - 1.0);
  // A text longer than 77 characters makes n negative or 0; without the check, a negative n would
  // turn into a huge unsigned count.
  const Cp437Text sterne(n > 0 ? static_cast<std::size_t>(n) : 0, '*');
  Cp437Text zeile = sterne + CP437(" ") + text + CP437(" ") + sterne;
  // An even length loses half a star on each side, and this star makes up for it. Length 10 gives
  // 33 stars per side and 78 cells, then 79; length 11 gives 79 at once.
  if (laenge % 2 == 0) zeile += CP437("*");
  return zeile;
}

void Bildschirmrahmen(Programm& p, const Cp437Text& ueberschrift) {
  Konsole& k = p.konsole;
  // The background must be set before clearing, since BildschirmLoeschen fills the cells with the
  // current colours.
  k.Hintergrundfarbe(1);
  k.BildschirmLoeschen();
  k.Textfarbe(7);
  TextAn(k, 22, 1, "Bestandsverwaltung für Quendelmarkt");
  const Datum heute = p.kalender.Heute();
  k.CursorSetzen(70, 1);
  k.TextAusgeben(DatumText(heute));
  k.Textfarbe(15);
  k.CursorSetzen(1, 2);
  k.TextAusgeben(Zentriert(ueberschrift));
  // A line of 79 cells ends before column 80. Printing into the last cell of row 25 would scroll
  // the whole screen.
  k.CursorSetzen(1, 25);
  k.TextAusgeben(Zentriert(Fusszeile(p.bestand)));
}

void Befehlsfeld(Konsole& k) {
  Farben(k, 15, 7);
  TextAn(k, 36, 5, "Befehle:");
  Farben(k, 0, 1);
  k.CursorSetzen(37, 6);
  Wiederholen(k, kHalbblock, 8);
  // The upper half of the cell takes the blue of the screen and the lower half is black, so the
  // shadow starts half a row down.
  Farben(k, 1, 0);
  k.CursorSetzen(44, 5);
  k.ZeichenAusgeben(kHalbblock);
}

void MenueKnopf(Konsole& k, int knopf, const Cp437Text& text, int c) {
  // Buttons stand two rows apart, with the shadow in between: button 1 is in row 8, button 2 in
  // row 10. The shadow of a ninth button would land on the footer in row 25.
  const int r = 2 * knopf + 6;
  k.Hintergrundfarbe(c);
  k.Textfarbe(15);
  k.CursorSetzen(24, r);
  Wiederholen(k, ' ', 31);
  k.CursorSetzen(26, r);
  k.TextAusgeben(text);
  Farben(k, 0, 1);
  k.CursorSetzen(25, r + 1);
  Wiederholen(k, kHalbblock, 31);
  Farben(k, 1, 0);
  k.CursorSetzen(55, r);
  k.ZeichenAusgeben(kHalbblock);
}

// Returns a view, not a copy, and the range must lie within menuetexte. Button numbers start at 1,
// so erster 5 with n 3 covers indices 4 to 6.
std::span<const Cp437Text> Menuepunkte(const Programm& p, int erster, int n) {
  return p.menuetexte.subspan(static_cast<std::size_t>(erster - 1), static_cast<std::size_t>(n));
}

// The last button is the way out: choosing it returns without calling aktion. knoepfe needs at
// least one entry, as button 1 is drawn as selected right away.
void Menueschleife(Programm& p, const Cp437Text& ueberschrift,
                   std::span<const Cp437Text> knoepfe, const std::function<void(int)>& aktion) {
  const int n = static_cast<int>(knoepfe.size());
  const auto text = [&](int knopf) -> const Cp437Text& {
    return knoepfe[static_cast<std::size_t>(knopf - 1)];
  };
  // Declared outside the loop, so the same button is still selected after an action returns and
  // the screen is rebuilt.
  int sel = 1;
  for (;;) {
    Bildschirmrahmen(p, ueberschrift);
    Befehlsfeld(p.konsole);
    for (int k = 1; k <= n; ++k) MenueKnopf(p.konsole, k, text(k), 6);
    // Drops keys typed while the action ran, so they cannot trigger a menu item.
    p.tastatur.TastenpufferLeeren();
    std::uint8_t gedrueckt = 0;
    do {
      MenueKnopf(p.konsole, sel, text(sel), 3);
      gedrueckt = p.tastatur.TasteLesen();
      if (gedrueckt == taste::Sonder) {
        // The old button gets its normal colour back before sel moves; the start of the inner loop
        // then highlights the new one.
        MenueKnopf(p.konsole, sel, text(sel), 6);
        const std::uint8_t scan = p.tastatur.TasteLesen();
        // The selection wraps around: with five buttons, up from 1 leads to 5 and down from 5
        // leads to 1.
        if (scan == taste::Hoch) sel = sel == 1 ? n : sel - 1;
        if (scan == taste::Runter) sel = sel == n ? 1 : sel + 1;
        // Der Scancode ist verbraucht; er darf nicht als Enter oder Esc gelten.
        continue;
      }
      // Esc counts as choosing the last button, so it leaves the menu through the same return.
      if (gedrueckt == taste::Esc) sel = n;
    } while (gedrueckt != taste::Enter && gedrueckt != taste::Esc);
    if (sel == n) return;
    aktion(sel);
  }
}

namespace {
// Der Schatten eines Kastens von breite Zellen ab (spalte, zeile): rechts
// daneben ein "▀" 1 auf 0, darunter eine Spalte weiter rechts breite × "▀"
// 0 auf 1. Danach stehen Farben und Cursor hinter dem unteren Schatten.
void Schatten(Konsole& k, int spalte, int zeile, int breite) {
  Farben(k, 1, 0);
  k.CursorSetzen(spalte + breite, zeile);
  k.ZeichenAusgeben(kHalbblock);
  Farben(k, 0, 1);
  k.CursorSetzen(spalte + 1, zeile + 1);
  Wiederholen(k, kHalbblock, breite);
}
}  // namespace

// Returns 1 for links or 2 for rechts, and only Enter ends it. Each other key just leads to both
// buttons being drawn again.
int JaNeinAuswahl(Programm& p, int zeile, const Cp437Text& links, const Cp437Text& rechts,
                  int spalteRechts) {
  Konsole& k = p.konsole;
  int wahl = 1;
  // The width of links serves for both shadows, so both texts should be equally long.
  const int w = static_cast<int>(links.size());
  for (;;) {
    for (int knopf = 1; knopf <= 2; ++knopf) {
      const int x = knopf == 1 ? 10 : spalteRechts;
      k.Hintergrundfarbe(wahl == knopf ? 3 : 6);
      k.Textfarbe(15);
      k.CursorSetzen(x, zeile);
      k.TextAusgeben(knopf == 1 ? links : rechts);
      Schatten(k, x, zeile, w);
    }
    std::uint8_t gedrueckt = p.tastatur.TasteLesen();
    if (gedrueckt == taste::Sonder) {
      const std::uint8_t scan = p.tastatur.TasteLesen();
      if (scan == taste::Links) wahl = 1;
      if (scan == taste::Rechts) wahl = 2;
      continue;
    }
    if (gedrueckt == taste::Enter) return wahl;
  }
}

bool JaGewaehlt(Programm& p, int zeile) {
  // JA is preselected, so Enter alone already means yes.
  return JaNeinAuswahl(p, zeile, CP437("  JA  "), CP437(" NEIN "), 20) == 1;
}

void Eingabekasten(Konsole& k, int spalte, int zeile, int breite) {
  k.Hintergrundfarbe(6);
  k.CursorSetzen(spalte, zeile);
  Wiederholen(k, ' ', breite);
  // Afterwards the colours are black on blue and the cursor is behind the shadow, so a caller must
  // set both before printing into the box.
  Schatten(k, spalte, zeile, breite);
}

// True means that no customer is chosen and that the notice has already been shown and a key
// awaited.
bool OhneKunde(Programm& p, const Cp437Text& ueberschrift, const Cp437Text& aufforderung) {
  if (p.bestand.AktuellerKunde != 0) return false;
  Bildschirmrahmen(p, ueberschrift);
  TextAn(p.konsole, 1, 5, "Sie sollten erst einen Kunden auswählen!");
  p.konsole.CursorSetzen(1, 7);
  p.konsole.TextAusgeben(aufforderung);
  p.tastatur.TasteAbwarten();
  return true;
}
