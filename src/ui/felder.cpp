// Die vier Eingabefelder und die Umwandlung ihrer Texte in Zahlen.
#include "ui/felder.h"

#include <cstdint>

#include "plattform/tastatur.h"
#include "regeln/datum.h"
#include "ui/konsole.h"

namespace {

// Welche Tasten ein Feld annimmt; ein Komma zählt als Punkt.
enum class Art { Text, Ziffern, Betrag, Datum };

bool Ziffer(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Die gemeinsame Schleife: Puffer leeren, leer beginnen, bis Enter. Mit
// abgebrochen != nullptr endet auch eine Esc-Taste das Feld (nie der
// Scancode einer Sondertaste).
Cp437Text Feld(Konsole& k, Tastatur& t, int spalte, int zeile, int maximal, Art art,
               bool* abgebrochen = nullptr) {
  t.TastenpufferLeeren();
  k.CursorSetzen(spalte, zeile);
  Cp437Text text;
  int punkte = 0;
  for (;;) {
    std::uint8_t c = t.TasteLesen();
    if (c == taste::Enter) return text;
    if (c == taste::Esc && abgebrochen) {
      *abgebrochen = true;
      return text;
    }
    if (c == taste::Sonder) {
      // Sondertaste: im Textfeld wird der Scancode verworfen, sonst wird er
      // wie eine getippte Taste beurteilt.
      if (art == Art::Text) {
        t.TasteLesen();
        continue;
      }
      c = t.TasteLesen();
      if (c == taste::Enter) return text;
    }
    if (c == taste::Rueck) {
      if (!text.empty()) {
        if (text.back() == '.') --punkte;
        text.pop_back();
        const int sp = spalte + static_cast<int>(text.size());
        k.CursorSetzen(sp, zeile);
        k.ZeichenAusgeben(' ');
        k.CursorSetzen(sp, zeile);
      }
      continue;
    }
    bool angenommen = false;
    switch (art) {
      case Art::Text:
        angenommen = c != taste::Sonder && c != taste::Rueck && c != taste::Enter && c != taste::Esc;
        break;
      case Art::Ziffern:
        angenommen = Ziffer(c);
        break;
      case Art::Betrag:
      case Art::Datum:
        if (c == ',') c = '.';
        angenommen = Ziffer(c) || c == '.';
        // Ein dritter Punkt im Datum wird weder gespeichert noch gezeigt.
        if (art == Art::Datum && c == '.' && punkte >= 2) angenommen = false;
        break;
    }
    if (angenommen && static_cast<int>(text.size()) < maximal) {
      if (c == '.') ++punkte;
      text.push_back(c);
      k.ZeichenAusgeben(c);
    }
  }
}

}  // namespace

void TextFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal) {
  text = Feld(k, t, spalte, zeile, maximal, Art::Text);
}

void ZiffernFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal) {
  text = Feld(k, t, spalte, zeile, maximal, Art::Ziffern);
}

bool ZiffernFeldOderEsc(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal) {
  bool abgebrochen = false;
  text = Feld(k, t, spalte, zeile, maximal, Art::Ziffern, &abgebrochen);
  return !abgebrochen;
}

void BetragFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Cp437Text& text, int maximal) {
  text = Feld(k, t, spalte, zeile, maximal, Art::Betrag);
}

void DatumFeld(Konsole& k, Tastatur& t, int spalte, int zeile, Datum& datum) {
  DatumAusText(Feld(k, t, spalte, zeile, 10, Art::Datum), datum);
}

void ZeileAbwarten(Konsole& k, Tastatur& t) {
  const int zeile = k.CursorZeile();
  const int anfang = k.CursorSpalte();
  int laenge = 0;
  for (;;) {
    std::uint8_t c = t.TasteLesen();
    if (c == taste::Enter) return;
    if (c == taste::Sonder) {
      t.TasteLesen();
      continue;
    }
    if (c == taste::Rueck) {
      if (laenge > 0) {
        --laenge;
        k.CursorSetzen(anfang + laenge, zeile);
        k.ZeichenAusgeben(' ');
        k.CursorSetzen(anfang + laenge, zeile);
      }
      continue;
    }
    // Das Echo bleibt in seiner Zeile, damit kein Einfügen den Schirm rollt.
    if (c != taste::Esc && anfang + laenge < Konsole::kSpalten) {
      k.ZeichenAusgeben(c);
      ++laenge;
    }
  }
}

std::int16_t ZahlAusText(const Cp437Text& text, bool* ok) {
  if (ok) *ok = false;
  if (text.empty()) return 0;
  long wert = 0;
  for (std::uint8_t c : text.Codes()) {
    if (c < '0' || c > '9') return 0;
    wert = wert * 10 + (c - '0');
    if (wert > 32767) return 0;  // zu groß: keine Zahl, kein Überlauf
  }
  if (ok) *ok = true;
  return static_cast<std::int16_t>(wert);
}

long double BetragAusText(const Cp437Text& text, bool* ok) {
  if (ok) *ok = false;
  if (text.empty()) return 0;
  // Alle Ziffern als eine ganze Zahl, geteilt durch 10^Nachkommastellen:
  // eine einzige Rundung.
  long double ganz = 0;
  long double teiler = 1;
  bool punkt = false;
  for (std::uint8_t c : text.Codes()) {
    if (c == '.') {
      if (punkt) return 0;
      punkt = true;
    } else if (c >= '0' && c <= '9') {
      ganz = ganz * 10 + (c - '0');
      if (punkt) teiler *= 10;
    } else {
      return 0;
    }
  }
  if (ok) *ok = true;
  return ganz / teiler;
}
