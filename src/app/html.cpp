// Maskieren und das Balkenbild der HTML-Seiten.
#include "app/html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/csv.h"

// Escapes text for HTML and draws a bar chart as an SVG string. HtmlText feeds CP437 text through
// the CSV conversion into HtmlMaskiert; BalkenSvg sends its coordinates through K and its labels
// through HtmlMaskiert. The chart first fixes a value range that includes 0 and is rounded to
// steps from Schritt, and only then emits elements, because each height depends on that range.
// Guide lines come before bars, and bars before axes, as SVG paints later elements over earlier
// ones.
std::string HtmlMaskiert(std::string_view utf8) {
  std::string s;
  s.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\'': s += "&#39;"; break;
      default: s += c;
    }
  }
  return s;
}

// Conversion comes first because the escaping works on UTF-8 bytes; its five characters are ASCII
// and cannot occur inside a multibyte sequence.
std::string HtmlText(const Cp437Text& cp437) { return HtmlMaskiert(CsvText(cp437)); }

namespace {

// Eine Koordinate mit einer Nachkommastelle, nie mit Dezimalkomma.
std::string K(double x) {
  char puffer[32];
  std::snprintf(puffer, sizeof puffer, "%.1f", x);
  std::string s = puffer;
  // snprintf takes its decimal sign from LC_NUMERIC, and SVG would read a comma as a separator
  // between two numbers.
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// Ein runder Abstand der Hilfslinien: 1, 2 oder 5 mal eine Zehnerpotenz,
// so dass höchstens vier über die Spanne gehen.
double Schritt(double spanne) {
  // No values, or only zeros, give a span of 0, for which log10 has no finite result.
  if (spanne <= 0) return 1;
  const double roh = spanne / 4;
  const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
  // A span of 900 gives roh 225 and zehner 100; 100 and 200 are too small, so the step is 500.
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (f * zehner >= roh) return f * zehner;
  return 10 * zehner;
}

}  // namespace

std::string BalkenSvg(const std::string& titel, const std::vector<std::string>& abschnitte,
                      const std::vector<Reihe>& reihen) {
  constexpr double kBreite = 640, kHoehe = 210, kLinks = 70, kRechts = 10, kOben = 24, kUnten = 40;
  const double flaeche = kHoehe - kOben - kUnten;
  // Starting both at 0 keeps the zero axis inside the picture even when all values have the same
  // sign.
  double hoch = 0, tief = 0;
  for (const Reihe& r : reihen)
    for (long double w : r.werte) {
      hoch = std::max(hoch, static_cast<double>(w));
      tief = std::min(tief, static_cast<double>(w));
    }
  const double schritt = Schritt(hoch - tief);
  // Both ends move outward to a multiple of the step: 0 to 900 with step 500 becomes 0 to 1000.
  hoch = std::ceil(hoch / schritt) * schritt;
  tief = std::floor(tief / schritt) * schritt;
  // Reached when all values are 0; without it y would divide by zero.
  if (hoch - tief <= 0) hoch = tief + schritt;
  // SVG counts y downward, so hoch lands at 24 and tief at 170.
  const auto y = [&](double w) { return kOben + (hoch - w) / (hoch - tief) * flaeche; };

  std::string s = "<svg viewBox=\"0 0 " + K(kBreite) + " " + K(kHoehe) +
                  "\" role=\"img\" aria-label=\"" + HtmlMaskiert(titel) + "\">\n";
  // Hilfslinien mit ihren Beträgen in ganzen DM. (Eingebettet braucht das
  // Bild keinen Namensraum: die Seite nennt keine Adresse.)
  for (double w = tief; w <= hoch + schritt / 2; w += schritt) {
    // The loop bound allows half a step extra, so rounding in the repeated addition does not lose
    // the top line.
    s += "<line x1=\"" + K(kLinks) + "\" x2=\"" + K(kBreite - kRechts) + "\" y1=\"" + K(y(w)) + "\" y2=\"" +
         K(y(w)) + "\" stroke=\"#ddd\"/>";
    s += "<text x=\"" + K(kLinks - 4) + "\" y=\"" + K(y(w) + 4) + "\" text-anchor=\"end\">" +
         CsvZahl(std::llround(w)) +
         "</text>\n";
  }
  const std::size_t n = std::max<std::size_t>(abschnitte.size(), 1);
  // Twelve sections give fields of 46.7; two series then get bars of 18.7 with a margin of 4.7 on
  // each side.
  const double feld = (kBreite - kLinks - kRechts) / static_cast<double>(n);
  // Ein Balken höchstens 40 breit, die Gruppe mittig im Feld.
  const double balken =
      std::min(40.0, feld * 0.8 / static_cast<double>(std::max<std::size_t>(reihen.size(), 1)));
  const double rand = (feld - balken * static_cast<double>(reihen.size())) / 2;
  // Jede wievielte Beschriftung passt (etwa 44 Punkte je Beschriftung).
  const std::size_t jede = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(44 / feld)));
  for (std::size_t i = 0; i < abschnitte.size(); ++i) {
    const double x0 = kLinks + feld * static_cast<double>(i) + rand;
    for (std::size_t r = 0; r < reihen.size(); ++r) {
      // A series shorter than the list of sections counts as 0 there and gets a bar without
      // height.
      const double w = i < reihen[r].werte.size() ? static_cast<double>(reihen[r].werte[i]) : 0;
      // Clamping at 0 makes a positive bar end at the axis and a negative one start there, so the
      // height is not negative.
      const double oben = y(std::max(w, 0.0)), unten = y(std::min(w, 0.0));
      s += "<rect x=\"" + K(x0 + balken * static_cast<double>(r)) + "\" y=\"" + K(oben) + "\" width=\"" +
           K(balken) + "\" height=\"" + K(unten - oben) + "\" fill=\"" + reihen[r].farbe + "\"><title>" +
           HtmlMaskiert(abschnitte[i] + " " + reihen[r].name + ": " + CsvBetrag(w)) + "</title></rect>";
    }
    // With 30 sections a field is 18.7 wide, jede is 3, and sections 0, 3, 6 and so on are
    // labelled.
    if (i % jede == 0)
      s += "<text x=\"" + K(kLinks + feld * (static_cast<double>(i) + 0.5)) + "\" y=\"" +
           K(kHoehe - kUnten + 14) + "\" text-anchor=\"middle\">" + HtmlMaskiert(abschnitte[i]) + "</text>";
    s += "\n";
  }
  // Die Achse bei 0 und die senkrechte links.
  s += "<line x1=\"" + K(kLinks) + "\" x2=\"" + K(kBreite - kRechts) + "\" y1=\"" + K(y(0)) + "\" y2=\"" +
       K(y(0)) + "\" stroke=\"#333\"/>";
  s += "<line x1=\"" + K(kLinks) + "\" x2=\"" + K(kLinks) + "\" y1=\"" + K(kOben) + "\" y2=\"" +
       K(kOben + flaeche) + "\" stroke=\"#333\"/>\n";
  // Die Legende oben.
  double lx = kLinks;
  for (const Reihe& r : reihen) {
    s += "<rect x=\"" + K(lx) + "\" y=\"6\" width=\"10\" height=\"10\" fill=\"" + r.farbe + "\"/><text x=\"" +
         K(lx + 14) + "\" y=\"15\">" + HtmlMaskiert(r.name) + "</text>";
    // The width is estimated from the bytes of the name, so an umlaut in UTF-8 counts twice.
    lx += 20 + 8 * static_cast<double>(r.name.size());
  }
  s += "\n</svg>\n";
  return s;
}
