// Der Bildschirm der Konsole im Speicher – ganz oder ein Band von Zeilen –
// als Text und als Farbkarten, zum Vergleich mit einem erwarteten Bild als
// mehrzeiliger Rohtext.
#pragma once

#include <string>

#include "ui/konsole.h"

namespace bildschirmbild {

// Jede Zeile ohne ihre Leerzeichen am Ende (alle Zeilen sind 80 Zellen
// breit, so geht nichts verloren), jede mit "\n".
inline std::string OhneEndblanks(std::string bild) {
  std::string r;
  std::size_t anfang = 0;
  for (std::size_t ende; (ende = bild.find('\n', anfang)) != std::string::npos; anfang = ende + 1) {
    std::string zeile = bild.substr(anfang, ende - anfang);
    zeile.erase(zeile.find_last_not_of(' ') + 1);
    r += zeile + "\n";
  }
  return r;
}

// Jede Zelle der Zeilen von bis bis als ein Zeichen, Zeile für Zeile.
template <typename Zeichen>
std::string Karte(const Konsole& k, int von, int bis, Zeichen zeichen) {
  std::string bild;
  for (int zeile = von; zeile <= bis; ++zeile) {
    for (int spalte = 1; spalte <= Konsole::kSpalten; ++spalte) bild += zeichen(k.ZelleAn(spalte, zeile));
    bild += '\n';
  }
  return OhneEndblanks(bild);
}

}  // namespace bildschirmbild

// Die drei Bilder beginnen mit "\n", damit der erwartete Rohtext in der
// Zeile nach R"( anfängt und Spalte 1 unter Spalte 1 steht. Ohne von und
// bis zeigen sie alle 25 Zeilen, sonst die Zeilen von bis bis.

// Die Zeilen als UTF-8.
inline std::string Bildtext(const Konsole& k, int von = 1, int bis = Konsole::kZeilen) {
  std::string text;
  for (int zeile = von; zeile <= bis; ++zeile) text += k.ZeileText(zeile) + '\n';
  return '\n' + bildschirmbild::OhneEndblanks(text);
}

// Die Hintergrundfarbe jeder Zelle als Ziffer 0–7; das Blau (1), auf dem
// jeder Bildschirm steht, bleibt leer, damit das Übrige hervortritt.
inline std::string Hintergrundkarte(const Konsole& k, int von = 1, int bis = Konsole::kZeilen) {
  return '\n' + bildschirmbild::Karte(k, von, bis,
                                      [](const Zelle& z) { return z.hg == 1 ? ' ' : char('0' + z.hg); });
}

// Die Vordergrundfarbe jeder beschriebenen Zelle als Ziffer 0–9 oder A–F;
// eine Leerzelle zeigt keine Vordergrundfarbe und bleibt leer. Blinkt eine
// Zelle, steht dort "!".
inline std::string Vordergrundkarte(const Konsole& k, int von = 1, int bis = Konsole::kZeilen) {
  return '\n' + bildschirmbild::Karte(k, von, bis, [](const Zelle& z) {
           if (z.blinken) return '!';
           if (z.zeichen == ' ') return ' ';
           return "0123456789ABCDEF"[z.vg & 15];
         });
}
