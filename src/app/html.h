// Bausteine der HTML-Seiten: Texte maskiert, Beträge und Daten in der
// deutschen Form der CSV-Ausfuhr, ein Balkenbild als SVG aus Rechtecken,
// Achse und Beschriftung.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plattform/cp437.h"

// UTF-8 mit &, <, >, " und ' als Entitäten.
std::string HtmlMaskiert(std::string_view utf8);
// Ein Text aus einem Satz (CP437) wie in der CSV-Ausfuhr, maskiert.
std::string HtmlText(const Cp437Text& cp437);

// Eine Reihe eines Balkenbilds: ihr Name und ihre Farbe.
struct Reihe {
  std::string name;
  std::string farbe;  // etwa "#3b6ea5"
  std::vector<long double> werte;  // ein Wert je Abschnitt
};

// Ein Balkenbild: je Abschnitt ein Balken jeder Reihe nebeneinander, die
// Achse bei 0 (negative Werte nach unten), Hilfslinien mit Beträgen, unter
// den Abschnitten ihre Beschriftung (bei vielen nur jede n-te).
std::string BalkenSvg(const std::string& titel, const std::vector<std::string>& abschnitte,
                      const std::vector<Reihe>& reihen);
