// Der Listendruck: jeder Artikel, der den Filter passiert (nicht nur die 18
// Zeilen des Schirms), in einem Kasten nach der Listenart; wo wird nicht
// gedruckt, die Bezeichnung steht rechtsbündig.
#include "artikel/listendruck.h"

#include <string>
#include <vector>

#include "ui/programm.h"
#include "artikel/tabelle.h"
#include "plattform/cp437.h"
#include "regeln/artikelfilter.h"
#include "ui/zahlformat.h"

namespace {

// Builds the whole printout in memory as CP437 lines and only then sends it to the printer as one
// job. The list type selects both the frame and the cells of each row, so the two choices have to
// agree column by column. Customer, date and articles come from the Bestand in its present state,
// so the chosen customer and the loaded articles must already belong together.
struct Kasten {
  const char* oben;
  const char* koepfe;
  const char* trenner;
  const char* unten;
};

// Inner widths are 3, 22, 10, 6, 10, 6 and 10; with eight borders the default box is 75 characters
// wide, 'e' 68 and 'v' 57. A changed width here needs the same change in Zeile.
Kasten KastenDer(char listenart) {
  switch (listenart) {
    case 'e':
      return {"╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════════╗",
              "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║    zDatum║",
              "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════════╣",
              "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝"};
    case 'v':
      return {"╔═══╦══════════════════════╦══════════╦══════╦══════════╗",
              "║Nr.║               Artikel║    vDatum║vPreis║    zDatum║",
              "╠═══╬══════════════════════╬══════════╬══════╬══════════╣",
              "╚═══╩══════════════════════╩══════════╩══════╩══════════╝"};
    default:
      return {"╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╗",
              "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║vPreis║    zDatum║",
              "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╣",
              "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════╩══════════╝"};
  }
}

// Only words the heading; ArtikelPasst does the filtering from the same letter, so a new letter
// needs handling in both.
const char* TabellentypZeile(char tabellentyp) {
  switch (tabellentyp) {
    case 'u': return "Tabellentyp:  unverkaufte Artikel";
    case 'v': return "Tabellentyp:  verkaufte Artikel";
    case 'n': return "Tabellentyp:  verkaufte aber nicht ausgezahlte Artikel";
    case 'z': return "Tabellentyp:  verkaufte und ausgezahlte Artikel";
    default: return "Tabellentyp:  alle Artikel";
  }
}

Cp437Text Zeile(const Artikel& a, char listenart) {
  const Cp437Text strich = CP437("║");
  Cp437Text bezeichnung = a.Bezeichnung();
  // Pads on the left, so 5 characters get 17 spaces. The size check also keeps the unsigned
  // subtraction from wrapping; a longer text stays uncut and would push the borders right.
  if (bezeichnung.size() < 22) bezeichnung = Cp437Text(22 - bezeichnung.size(), ' ') + bezeichnung;
  Cp437Text z = strich + ZahlText(a.Nr(), 3) + strich + bezeichnung + strich;
  // Im Ausdruck steht eDatum immer als Datum, auch mit Tag 0.
  if (listenart != 'v') z += DatumText(a.eDatum()) + strich + PreisZelle(a.ePreis()) + strich;
  const Datum v = a.vDatum();
  // Day 0 marks an open date. Both substitute texts fill the 10 characters of a date, hence the
  // leading space in the one for zDatum.
  z += (v.Tag == 0 ? CP437("unverkauft") : DatumText(v)) + strich;
  if (listenart != 'e') z += PreisZelle(a.vPreis()) + strich;
  const Datum zd = a.zDatum();
  z += (zd.Tag == 0 ? CP437(" unbezahlt") : DatumText(zd)) + strich;
  return z;
}

// Die Zeilen des Ausdrucks (ohne Zeilenende).
std::vector<Cp437Text> ListenZeilen(Programm& p, char listenart, char tabellentyp,
                                      long double betrag, std::int16_t anzahl) {
  const Bestand& b = p.bestand;
  // Needs a selected customer, as AktuellerKunde 0 stands for none.
  const Kunde& kunde = b.KundeIn(b.AktuellerKunde);
  const Datum heute = b.HeuteDatum();
  std::vector<Cp437Text> zeilen;
  zeilen.push_back({});
  zeilen.push_back(CP437("Kunde:        ") + kunde.Vorname() + CP437(" ") + kunde.Name());
  zeilen.push_back(CP437("Kundennummer: ") + ZahlText(kunde.Kundennummer(), 0));
  // Das Datum des Kopfes ohne Auffüllung.
  zeilen.push_back(CP437("Stand:        ") + DatumKurz(heute));
  zeilen.push_back(CP437(TabellentypZeile(tabellentyp)));

  const Kasten kasten = KastenDer(listenart);
  zeilen.push_back(CP437(kasten.oben));
  zeilen.push_back(CP437(kasten.koepfe));
  zeilen.push_back(CP437(kasten.trenner));
  const int ende = b.ArtikelEnde();
  // Places start at 1 and ende is exclusive: with ende 4, places 1 to 3 are tested.
  for (int platz = 1; platz < ende; ++platz)
    if (ArtikelPasst(tabellentyp, b.ArtikelIn(platz)))
      zeilen.push_back(Zeile(b.ArtikelIn(platz), listenart));
  zeilen.push_back(CP437(kasten.unten));

  // Die Summen nur nach einer Auszahlung mit Betrag; ein Betrag 0 lässt sie
  // weg, gleich wie viele Artikel ausgezahlt wurden.
  if (betrag != 0) {
    zeilen.push_back(CP437("Ausgezahlte Artikel: ") + ZahlText(anzahl, 0));
    zeilen.push_back(CP437("Ausgezahlter Betrag: ") + BetragText(betrag, 0, 2));
  }
  return zeilen;
}

}  // namespace

void ListeDrucken(Programm& p, char listenart, char tabellentyp, long double betrag,
                  std::int16_t anzahl) {
  Drucker& d = p.drucker;
  for (const Cp437Text& zeile : ListenZeilen(p, listenart, tabellentyp, betrag, anzahl)) {
    // An empty line sends just its line end; after a failed text no line end is attempted.
    const bool ok = (zeile.empty() || d.TextAusgeben(zeile)) && d.ZeilenEnde();
    if (!ok) {
      // Ein halber Ausdruck hilft niemandem: alles verwerfen, damit der
      // nächste Ausdruck von vorn beginnt.
      d.Verwerfen();
      return;
    }
  }
  // Reached only once every line has gone out, so a discarded job is never finished here.
  d.DruckEnde();
}
