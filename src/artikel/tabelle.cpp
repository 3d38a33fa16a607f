// Die Artikeltabelle auf dem Schirm: Kopf und Gitter, Zeilen mit den Farben
// für Preis 0 und offene Daten, die leere Zeile und die Cursorzelle.
#include "artikel/tabelle.h"

#include "ui/programm.h"
#include "artikel/listenzustand.h"
#include "plattform/cp437.h"
#include "regeln/artikelfilter.h"
#include "ui/rahmen.h"
#include "ui/zahlformat.h"

namespace {

constexpr int kSenkrechte[] = {1, 5, 28, 39, 46, 57, 64, 75, 80};
constexpr int kInnen[] = {5, 28, 39, 46, 57, 64, 75};

constexpr int kFarbeKopf = 10;
constexpr int kFarbeGitter = 7;
constexpr int kFarbeWert = 15;
constexpr int kFarbeNull = 12;
constexpr int kFarbeOffen = 14;

// Die festen Texte offener Daten, einmal umgewandelt: sie stehen bei jeder
// Taste in vielen Zeilen.
const Cp437Text& Unverkauft() {
  static const Cp437Text text = CP437("unverkauft");
  return text;
}
const Cp437Text& Unbezahlt() {
  static const Cp437Text text = CP437(" unbezahlt");
  return text;
}

void Schreiben(Konsole& k, int spalte, int zeile, const Cp437Text& text, int farbe) {
  k.Textfarbe(farbe);
  k.CursorSetzen(spalte, zeile);
  k.TextAusgeben(text);
}

// Der Text einer Zelle und seine Farbe in einer gewöhnlichen Zeile; der
// wo-Text ohne Auffüllung.
struct Zellinhalt {
  Cp437Text text;
  int farbe;
};

Zellinhalt Inhalt(const Artikel& a, int spalte) {
  switch (spalte) {
    case 1: return {ZahlText(a.Nr(), 3), kFarbeWert};
    case 2: return {a.Bezeichnung(), kFarbeWert};
    case 3: return {DatumText(a.eDatum()), kFarbeWert};
    case 4: {
      const long double x = a.ePreis();
      return {PreisZelle(x), x == 0 ? kFarbeNull : kFarbeWert};
    }
    case 5: {
      const Datum d = a.vDatum();
      if (d.Tag == 0) return {Unverkauft(), kFarbeOffen};
      return {DatumText(d), kFarbeWert};
    }
    case 6: {
      const long double x = a.vPreis();
      return {PreisZelle(x), x == 0 ? kFarbeNull : kFarbeWert};
    }
    case 7: {
      const Datum d = a.zDatum();
      if (d.Tag == 0) return {Unbezahlt(), kFarbeOffen};
      return {DatumText(d), kFarbeWert};
    }
    default: return {a.wo(), kFarbeWert};
  }
}

void ZelleZeichnen(Konsole& k, const Artikel& a, int spalte, int zeile) {
  Zellinhalt inhalt = Inhalt(a, spalte);
  if (spalte == 8) inhalt.text.resize(4, ' ');
  Schreiben(k, LageDerSpalte(spalte).anfang, zeile, inhalt.text, inhalt.farbe);
}

}  // namespace

Zellenlage LageDerSpalte(int spalte) {
  static constexpr Zellenlage kLagen[] = {{2, 3},  {6, 22}, {29, 10}, {40, 6},
                                          {47, 10}, {58, 6}, {65, 10}, {76, 4}};
  if (spalte < 1 || spalte > 8) return kLagen[1];
  return kLagen[spalte - 1];
}

bool SpalteGezeigt(char listenart, int spalte) {
  if (listenart == 'v') return spalte != 3 && spalte != 4;
  if (listenart == 'e') return spalte != 6;
  return true;
}

Cp437Text PreisZelle(long double x) { return BetragText(x, 6, 2); }

void Tabellenkopf(Programm& p, char listenart) {
  Konsole& k = p.konsole;
  k.Hintergrundfarbe(1);
  static constexpr const char* kKoepfe[] = {"Nr.",    "Bezeichnung", "eDatum", "ePreis",
                                            "vDatum", "vPreis",      "zDatum", "wo"};
  for (int spalte = 1; spalte <= 8; ++spalte)
    if (SpalteGezeigt(listenart, spalte))
      Schreiben(k, LageDerSpalte(spalte).anfang, 4, CP437(kKoepfe[spalte - 1]), kFarbeKopf);

  k.Textfarbe(kFarbeGitter);
  const Cp437Text senkrecht = CP437("║");
  for (int zeile = 4; zeile <= 23; ++zeile)
    for (int spalte : kSenkrechte) {
      k.CursorSetzen(spalte, zeile);
      k.TextAusgeben(senkrecht);
    }
  const Cp437Text waagrecht(80, CP437("═")[0]);
  struct Linie {
    int zeile;
    const char* links;
    const char* innen;
    const char* rechts;
  };
  static constexpr Linie kLinien[] = {{5, "╠", "╬", "╣"}, {3, "╔", "╦", "╗"}, {24, "╚", "╩", "╝"}};
  for (const Linie& l : kLinien) {
    k.CursorSetzen(1, l.zeile);
    k.TextAusgeben(waagrecht);
  }
  // Die Kreuzungen erst, wenn alle drei Linien stehen.
  for (const Linie& l : kLinien) {
    k.CursorSetzen(1, l.zeile);
    k.TextAusgeben(CP437(l.links));
    const Cp437Text innen = CP437(l.innen);
    for (int spalte : kInnen) {
      k.CursorSetzen(spalte, l.zeile);
      k.TextAusgeben(innen);
    }
    k.CursorSetzen(80, l.zeile);
    k.TextAusgeben(CP437(l.rechts));
  }
  k.Textfarbe(kFarbeWert);
}

void TabelleZeichnen(Programm& p, Listenzustand& z) {
  Konsole& k = p.konsole;
  const Bestand& b = p.bestand;

  // 1. Zeilen füllen: die ersten Anfang − 1 passenden Artikel übergehen,
  // dann jedem passenden die nächste Zeile geben, dem Endesatz die danach.
  // Der Gang endet am Endesatz; spätestens Platz 1000 ist einer.
  auto Ende = [&b](int platz) { return platz > kMaxArtikel || b.ArtikelIn(platz).Nr() == 0; };
  int platz = 1;
  for (int uebergangen = 0; !Ende(platz) && uebergangen < z.Anfang - 1; ++platz)
    if (ArtikelPasst(z.Tabellentyp, b.ArtikelIn(platz))) ++uebergangen;
  int vergeben = 0;
  int leereZeile = 0;  // 0: die leere Zeile liegt unter dem Schirm
  for (; vergeben < kTabellenzeilen; ++platz) {
    if (Ende(platz)) {
      z.Zeilen[static_cast<std::size_t>(++vergeben)] = static_cast<std::int16_t>(platz);
      leereZeile = vergeben;
      break;
    }
    if (ArtikelPasst(z.Tabellentyp, b.ArtikelIn(platz)))
      z.Zeilen[static_cast<std::size_t>(++vergeben)] = static_cast<std::int16_t>(platz);
  }

  // 2. Die Bezeichnungszellen aller 18 Zeilen leeren.
  Farben(k, kFarbeWert, 1);
  for (int r = 1; r <= kTabellenzeilen; ++r) Leerzellen(k, 6, r + kZeilenVersatz, 22);

  // 3. Die leere Zeile (oder Zeile 18) ganz leeren: die Zeile darüber kann
  // eben noch einen Artikel gezeigt haben.
  const int zuLeeren = (leereZeile >= 1 && leereZeile <= 17) ? leereZeile : kTabellenzeilen;
  for (int spalte : {1, 3, 4, 5, 6, 7, 8}) {
    const Zellenlage l = LageDerSpalte(spalte);
    Leerzellen(k, l.anfang, zuLeeren + kZeilenVersatz, l.breite);
  }

  // 4. Die Artikelzeilen bis vor die leere Zeile.
  const int letzte = leereZeile ? leereZeile - 1 : kTabellenzeilen;
  for (int r = 1; r <= letzte; ++r) {
    const Artikel& a = b.ArtikelIn(z.Zeilen[static_cast<std::size_t>(r)]);
    const int zeile = r + kZeilenVersatz;
    ZelleZeichnen(k, a, 2, zeile);
    ZelleZeichnen(k, a, 1, zeile);
    for (int spalte = 3; spalte <= 8; ++spalte)
      if (SpalteGezeigt(z.Listenart, spalte)) ZelleZeichnen(k, a, spalte, zeile);
  }

  // 5. Die Cursorzelle, weiß auf braun, ohne die Farben der Zeilen.
  const Zellenlage l = LageDerSpalte(z.Spalte);
  const int zeile = z.Zeile + kZeilenVersatz;
  Farben(k, kFarbeWert, 6);
  Leerzellen(k, l.anfang, zeile, l.breite);
  // Auf der leeren Zeile (und darunter, was nie vorkommen soll) bleibt sie leer.
  if (z.Zeile >= 1 && z.Zeile <= letzte) {
    k.CursorSetzen(l.anfang, zeile);
    k.TextAusgeben(Inhalt(b.ArtikelIn(z.Zeilen[z.Zeile]), z.Spalte).text);
  }
}
