// Die Übersicht als eine HTML-Seite: Summen, Stand am letzten Tag, drei
// Balkenbilder mit ihren Tabellen darunter und die zehn besten Kunden;
// alles in einer Datei, gedruckt auf A4 hochkant.
#include <optional>
#include <string>
#include <vector>

#include "app/bericht.h"
#include "app/csv.h"
#include "app/html.h"

namespace {

// Builds the page as one string that the section functions extend in turn, so the order of calls
// in BerichtHtml is the order on paper. The figures arrive ready in Berichtszahlen; here they are
// formatted and set into tables. The three charts share Bildblock, which feeds chart and table
// from the same Balken so the two agree. The list of best customers goes back to the Bestandsabzug
// by index for the names, so it must be the one the figures were taken from.
const char kStil[] =
    "body{font-family:sans-serif;font-size:10.5pt;color:#111;margin:1.5em auto;max-width:46em;padding:0 1em}"
    "h1{font-size:15pt;margin:0 0 .6em}h2{font-size:12pt;margin:1.2em 0 .4em}"
    "table{border-collapse:collapse;margin:.3em 0}th,td{border:1px solid #999;padding:.15em .5em}"
    "th{background:#eee;text-align:left}td.z{text-align:right;font-variant-numeric:tabular-nums}"
    ".block{break-inside:avoid;page-break-inside:avoid}"
    "svg{width:100%;height:auto;font-size:10px;font-family:sans-serif}svg text{fill:#222}"
    "p.hinweis{font-size:9.5pt;margin:.2em 0}"
    ".paar{display:flex;gap:1.5em;align-items:flex-start}"
    "@page{size:A4 portrait;margin:15mm}"
    "@media print{body{margin:0;max-width:none;padding:0;font-size:9pt}th,td{padding:0 .4em}"
    "th{-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "svg rect{-webkit-print-color-adjust:exact;print-color-adjust:exact}}";

const char kBlau[] = "#3b6ea5";
const char kGruen[] = "#4c9a52";
const char kOrange[] = "#c77d2a";

// Amounts follow the CSV rules, so 1234.5 reads "1234,50" here as in the exports.
std::string Betrag(long double x) { return CsvBetrag(x); }
std::string Zahl(long n) { return CsvZahl(n); }

// The content goes in as it stands, so text from a record has to be converted first, as
// BesteKunden does with HtmlText.
std::string Zelle(const std::string& inhalt) { return "<td>" + inhalt + "</td>"; }
std::string ZahlZelle(const std::string& inhalt) { return "<td class=\"z\">" + inhalt + "</td>"; }

// Gives only the heading row, without the table tag, so that Zahlentabelle can set the same row
// above both halves.
std::string Kopf(std::initializer_list<const char*> spalten) {
  std::string s = "<tr>";
  for (const char* sp : spalten) s += std::string("<th>") + sp + "</th>";
  return s + "</tr>\n";
}

// Eine Tabelle der Zahlen unter einem Bild; mit mehr als 16 Zeilen in zwei
// Hälften nebeneinander, damit Bild und Tabelle auf eine Seite passen.
std::string Zahlentabelle(const std::string& kopf, const std::vector<std::string>& zeilen) {
  if (zeilen.size() <= 16) {
    std::string s = "<table>\n" + kopf;
    for (const std::string& z : zeilen) s += z;
    return s + "</table>\n";
  }
  // Rounded up, so the left half takes the odd row: 17 rows become 9 and 8, 31 become 16 and 15.
  const std::size_t haelfte = (zeilen.size() + 1) / 2;
  std::string s = "<div class=\"paar\"><table>\n" + kopf;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    // Reached once, before the first row of the right half: closes the left table and repeats the
    // heading in the new one.
    if (i == haelfte) s += "</table>\n<table>\n" + kopf;
    s += zeilen[i];
  }
  return s + "</table></div>\n";
}

// Der Name eines Abschnitts: Tag TT.MM.JJJJ, Woche TT.MM.JJJJ–TT.MM.JJJJ,
// Monat MM.JJJJ; kurz für die Achse.
std::string Abschnittsname(Raster r, const Balken& b) {
  if (r == Raster::Tag) return CsvDatum(b.erster);
  if (r == Raster::Woche) return CsvDatum(b.erster) + "–" + CsvDatum(b.letzter);
  // Cuts the day and its dot: "01.03.1995" becomes "03.1995". The date must be set, since CsvDatum
  // gives an empty text for Tag 0 and substr(3) would throw on it.
  return CsvDatum(b.erster).substr(3);
}
std::string Achsenname(Raster r, const Balken& b) {
  if (r == Raster::Monat) return CsvDatum(b.erster).substr(3);
  // Keeps day and month with both dots, "06.03." from "06.03.1995"; a week is marked on the axis
  // by its first day alone.
  return CsvDatum(b.erster).substr(0, 6);
}

const char* RasterName(Raster r) {
  switch (r) {
    case Raster::Tag: return "Tag";
    case Raster::Woche: return "Woche (Montag bis Sonntag)";
    default: return "Monat";
  }
}

// Both tables stand in one block, which the style keeps from being split across printed pages.
void Summen(std::string& s, const Berichtszahlen& z) {
  const std::string bis = CsvDatum(z.bis);
  s += "<div class=\"block\"><h2>Im Zeitraum</h2>\n<table>\n";
  s += "<tr><th>verkaufte Artikel</th>" + ZahlZelle(Zahl(z.verkauft.zahl)) + "</tr>\n";
  s += "<tr><th>Einnahmen (Σ Verkaufspreis)</th>" + ZahlZelle(Betrag(z.verkauft.einnahmen) + " DM") + "</tr>\n";
  s += "<tr><th>Ausgaben (Anteil der Kunden, Σ Einkaufspreis)</th>" +
       ZahlZelle(Betrag(z.verkauft.ausgaben) + " DM") + "</tr>\n";
  s += "<tr><th>Gewinn (Anteil des Ladens)</th>" + ZahlZelle(Betrag(z.verkauft.Gewinn()) + " DM") + "</tr>\n";
  s += "<tr><th>ausgezahlt</th>" + ZahlZelle(Zahl(z.ausgezahlt) + " Artikel, " + Betrag(z.ausgezahltBetrag) + " DM") +
       "</tr>\n";
  s += "<tr><th>eingegangen</th>" + ZahlZelle(Zahl(z.eingegangen) + " Artikel") + "</tr>\n";
  s += "</table>\n<h2>Am " + bis + "</h2>\n<table>\n";
  s += "<tr><th>im Laden (Σ Verkaufspreis)</th>" +
       ZahlZelle(Zahl(z.amEnde.imLaden) + " Artikel, " + Betrag(z.amEnde.imLadenWert) + " DM") + "</tr>\n";
  s += "<tr><th>offen, den Kunden geschuldet (Σ Einkaufspreis)</th>" +
       ZahlZelle(Zahl(z.amEnde.offen) + " Artikel, " + Betrag(z.amEnde.offenBetrag) + " DM") + "</tr>\n";
  s += "</table></div>\n";
}

// Die Zeile unter einem Bild für die Daten mit Monat 0 oder ab 13.
std::string OhneHinweis(const Balken& o, const char* was) {
  // An empty text adds nothing to the page, so the caller need not test for zero.
  if (o.zahl == 0) return "";
  return "<p class=\"hinweis\">Ohne Balken: " + Zahl(o.zahl) + " Artikel mit einem " + was +
         " in Monat 0 oder ab 13, " + Betrag(o.betrag) + " DM.</p>\n";
}

// Die Daten ohne Balken eines Bilds: die Artikel und wonach sie keinen
// haben.
struct OhneBalken {
  // Only a reference: the Balken must outlive the call to Bildblock, which holds for the fields of
  // z passed here.
  const Balken& balken;
  const char* was;  // "Verkaufsdatum", "Auszahlungsdatum"
};

// Ein Bild und die Tabelle seiner Zahlen darunter, als ein Block: je Balken
// sein Name, die Zahl der Artikel und sein Betrag, mit zwei Reihen auch
// der zweite; dazu die Daten ohne Balken als Hinweis und letzte Zeile.
// reihen: Name und Farbe, ihre Werte kommen aus den Balken.
void Bildblock(std::string& s, const std::string& titel, const std::vector<Balken>& balken,
               const std::vector<std::string>& achse, const std::vector<std::string>& namen,
               std::vector<Reihe> reihen, std::initializer_list<const char*> kopf,
               const std::optional<OhneBalken>& ohne = std::nullopt) {
  // The number of series decides whether the second amount appears, in chart and table alike. At
  // least one series is needed, because reihen[0] is filled without a test.
  const bool zwei = reihen.size() > 1;
  for (const Balken& b : balken) {
    // The values are appended in the order of the bars, so each one shares its index with its
    // label in achse. reihen is a copy, so the caller's list stays as it was.
    reihen[0].werte.push_back(b.betrag);
    if (zwei) reihen[1].werte.push_back(b.zweiter);
  }
  s += "<div class=\"block\"><h2>" + HtmlMaskiert(titel) + " (DM)</h2>\n" + BalkenSvg(titel, achse, reihen);
  if (ohne) s += OhneHinweis(ohne->balken, ohne->was);
  // Serves the bars and the closing row without a bar, so both have the same columns; kopf must
  // name three of them, or four with two series.
  const auto zeile = [&](const std::string& name, const Balken& b) {
    std::string z = "<tr>" + Zelle(name) + ZahlZelle(Zahl(b.zahl)) + ZahlZelle(Betrag(b.betrag));
    if (zwei) z += ZahlZelle(Betrag(b.zweiter));
    return z + "</tr>\n";
  };
  std::vector<std::string> zeilen;
  // namen needs at least as many entries as balken, in the same order.
  for (std::size_t i = 0; i < balken.size(); ++i) zeilen.push_back(zeile(namen[i], balken[i]));
  // This row counts towards the limit of Zahlentabelle: 16 bars and this row make 17, and the
  // table is split.
  if (ohne && ohne->balken.zahl > 0) zeilen.push_back(zeile("ohne Balken (Monat 0 oder ab 13)", ohne->balken));
  s += Zahlentabelle(Kopf(kopf), zeilen) + "</div>\n";
}

void Umsatzbild(std::string& s, const Berichtszahlen& z) {
  std::vector<std::string> achse, namen;
  for (const Balken& b : z.umsatz) {
    achse.push_back(Achsenname(z.raster, b));
    namen.push_back(Abschnittsname(z.raster, b));
  }
  // The title takes the long name of the week with its days, the column heading the short one.
  Bildblock(s, std::string("Einnahmen und Gewinn je ") + RasterName(z.raster), z.umsatz, achse, namen,
            {{"Einnahmen", kBlau, {}}, {"Gewinn", kGruen, {}}},
            {z.raster == Raster::Woche ? "Woche" : RasterName(z.raster), "Artikel", "Einnahmen (DM)", "Gewinn (DM)"},
            OhneBalken{z.umsatzOhne, "Verkaufsdatum"});
}

void Auszahlungsbild(std::string& s, const Berichtszahlen& z) {
  std::vector<std::string> achse, namen;
  for (const Balken& b : z.auszahlungen) {
    // Fixed to months whatever z.raster says: over 20 days the turnover is shown by day, the
    // payments still by month.
    achse.push_back(Achsenname(Raster::Monat, b));
    namen.push_back(Abschnittsname(Raster::Monat, b));
  }
  Bildblock(s, "Auszahlungen je Monat", z.auszahlungen, achse, namen, {{"ausgezahlt", kOrange, {}}},
            {"Monat", "Artikel", "ausgezahlt (DM)"}, OhneBalken{z.auszahlungenOhne, "Auszahlungsdatum"});
}

void Liegezeitbild(std::string& s, const Berichtszahlen& z) {
  // The order must match the steps in z.liegezeit, for names and bars meet only by index. A change
  // to kLiegestufen needs a change here too.
  const std::vector<std::string> stufen = {"0–30 Tage",    "31–90 Tage",    "91–180 Tage",
                                           "181–365 Tage", "über 365 Tage", "unbekannt"};
  // The array is copied because Bildblock takes a vector. No OhneBalken is passed, since articles
  // without a known time have their own bar, "unbekannt".
  Bildblock(s, "Liegezeit der Artikel im Laden am " + CsvDatum(z.bis),
            std::vector<Balken>(z.liegezeit, z.liegezeit + kLiegestufen), stufen, stufen,
            {{"Wert (Σ Verkaufspreis)", kBlau, {}}}, {"Liegezeit", "Artikel", "Wert (DM)"});
}

void BesteKunden(std::string& s, const Bestandsabzug& abzug, const Berichtszahlen& z) {
  s += "<div class=\"block\"><h2>Die zehn Kunden mit den meisten Einnahmen</h2>\n<table>\n" +
       Kopf({"Kunde", "Name", "Artikel verkauft", "Einnahmen (DM)", "Anteil des Kunden (DM)"});
  for (const Kundenumsatz& k : z.beste) {
    // k.kunde is the position in abzug.kunden, not the customer number; the number shown comes
    // from k.kundennummer.
    const Kunde& kunde = abzug.kunden[k.kunde];
    s += "<tr>" + ZahlZelle(Zahl(k.kundennummer)) + Zelle(HtmlText(kunde.Vorname()) + " " + HtmlText(kunde.Name())) +
         ZahlZelle(Zahl(k.summen.zahl)) + ZahlZelle(Betrag(k.summen.einnahmen)) +
         ZahlZelle(Betrag(k.summen.ausgaben)) + "</tr>\n";
  }
  // The one cell spans the five columns of the heading above.
  if (z.beste.empty()) s += "<tr><td colspan=\"5\">Im Zeitraum wurde nichts verkauft.</td></tr>\n";
  s += "</table></div>\n";
}

}  // namespace

std::string BerichtHtml(const Bestandsabzug& abzug, const Berichtszahlen& z) {
  const std::string zeitraum = CsvDatum(z.von) + " bis " + CsvDatum(z.bis);
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>Übersicht " + zeitraum +
      "</title>\n<style>" + kStil + "</style>\n</head>\n<body>\n<h1>Übersicht vom " + zeitraum + "</h1>\n";
  Summen(s, z);
  Umsatzbild(s, z);
  Auszahlungsbild(s, z);
  Liegezeitbild(s, z);
  BesteKunden(s, abzug, z);
  s += "<p class=\"hinweis\">Beträge in DM. Artikel, die „Artikel löschen“ entfernt hat, fehlen in allen "
       "Zahlen.</p>\n</body>\n</html>\n";
  return s;
}
