// Der Unterschied zweier Bildschirmstände: die geänderten Zellen und die
// Steuerfolge, mit der ein Terminal (16 Farben, CSI-Folgen, UTF-8) genau
// diese Zellen neu bekommt. Rein, ohne Terminalbibliothek; so lässt sich
// messen, was ein Neuzeichnen über die Leitung schickt.
#pragma once

#include <array>
#include <string>

#include "ui/konsole.h"

Bildstand BildAufnehmen(const Konsole& k);

int GeaenderteZellen(const Bildstand& alt, const Bildstand& neu);

// Die Folge, die aus alt (nullptr: unbekannter Schirm, also alles neu)
// den Stand neu macht: Cursor nur setzen, wo die nächste Zelle nicht gleich
// folgt, Farben nur senden, wo sie wechseln, dann die Glyphe; am Ende der
// Cursor an seinen Platz. Welche Farben das Terminal zuvor hatte, ist
// unbekannt: die erste Farbfolge setzt alles.
std::string BildAktualisierung(const Bildstand* alt, const Bildstand& neu);
