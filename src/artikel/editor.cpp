// Die Tastenbearbeitung der Artikeltabelle. Alles wirkt sofort auf die
// Sätze im Speicher; gespeichert wird erst beim Verlassen der Liste.
#include "artikel/editor.h"

#include "ui/programm.h"
#include "artikel/listendruck.h"
#include "artikel/listenzustand.h"
#include "artikel/tabelle.h"
#include "ui/felder.h"
#include "ui/rahmen.h"
#include "plattform/tastatur.h"
#include "regeln/artikelfilter.h"

namespace {

constexpr long double kPreisGrenze = 1000;

// Anzahl der Artikel, die den Filter passieren.
int Passende(const Bestand& b, char tabellentyp) {
  const int ende = b.ArtikelEnde();
  int m = 0;
  for (int platz = 1; platz < ende; ++platz)
    if (ArtikelPasst(tabellentyp, b.ArtikelIn(platz))) ++m;
  return m;
}

// Der neue Artikel entsteht im Satz des Endesatzes; dahinter kommt ein
// frischer Endesatz. false, wenn die Tabelle keinen Platz mehr dafür hat.
bool NeuerArtikel(Bestand& b, int platz) {
  if (platz > kMaxArtikel) return false;
  const std::int16_t nr = b.FreieArtikelnummer();
  Artikel& a = b.ArtikelIn(platz);
  a.bytes.fill(0);  // leere Texte, Preise 0, vDatum und zDatum nicht gesetzt
  a.SetzeNr(nr);
  a.SetzeeDatum(b.HeuteDatum());
  b.ArtikelIn(platz + 1).bytes.fill(0);
  return true;
}

// Ein Preis ab 1000 passt nicht in seine Zelle und gilt als 0.
long double Preis(const Cp437Text& eingabe) {
  const long double x = BetragAusText(eingabe);
  return x >= kPreisGrenze ? 0 : x;
}

void ZelleBearbeiten(Programm& p, Listenzustand& z, Artikel& a, bool neu) {
  // Beim neuen Artikel bleibt eDatum heute; es öffnet sich kein Feld.
  if (neu && z.Spalte == 3) return;
  Konsole& k = p.konsole;
  const Zellenlage l = LageDerSpalte(z.Spalte);
  const int zeile = z.Zeile + kZeilenVersatz;
  Farben(k, 15, 3);
  Leerzellen(k, l.anfang, zeile, l.breite);

  Datum d;
  switch (z.Spalte) {
    case 1: {
      ZiffernFeld(p.konsole, p.tastatur, l.anfang, zeile, z.Eingabe, 3);
      // 0, leer oder schon vergeben (auch die eigene Nummer): Nr bleibt.
      const std::int16_t nr = ZahlAusText(z.Eingabe);
      if (nr != 0 && p.bestand.ArtikelnummerFrei(nr)) a.SetzeNr(nr);
      break;
    }
    case 2:
      TextFeld(p.konsole, p.tastatur, l.anfang, zeile, z.Eingabe, 22);
      a.SetzeBezeichnung(z.Eingabe);
      break;
    case 3:
      d = a.eDatum();
      DatumFeld(p.konsole, p.tastatur, l.anfang, zeile, d);
      if (d != a.eDatum()) a.SetzeeDatum(d);
      break;
    case 4:
      BetragFeld(p.konsole, p.tastatur, l.anfang, zeile, z.Eingabe, 6);
      a.SetzeePreis(Preis(z.Eingabe));
      break;
    case 5:
      d = a.vDatum();
      DatumFeld(p.konsole, p.tastatur, l.anfang, zeile, d);
      if (d != a.vDatum()) a.SetzevDatum(d);
      break;
    case 6:
      BetragFeld(p.konsole, p.tastatur, l.anfang, zeile, z.Eingabe, 6);
      a.SetzevPreis(Preis(z.Eingabe));
      break;
    case 7:
      d = a.zDatum();
      DatumFeld(p.konsole, p.tastatur, l.anfang, zeile, d);
      if (d != a.zDatum()) a.SetzezDatum(d);
      break;
    default:
      TextFeld(p.konsole, p.tastatur, l.anfang, zeile, z.Eingabe, 4);
      a.Setzewo(z.Eingabe);
      break;
  }
}

// Nur das Tag-Byte: Monat und Jahr bleiben stehen.
void TagLoeschen(Artikel& a, int versatz) { a.bytes[static_cast<std::size_t>(versatz)] = 0; }

}  // namespace

void TasteBearbeiten(Programm& p, Listenzustand& z) {
  Bestand& b = p.bestand;
  z.Taste = p.tastatur.TasteLesen();
  bool neu = false;

  const int platz = z.Zeilen[z.Zeile];
  Artikel& a = b.ArtikelIn(platz);
  // Auf der leeren Zeile ist der aktuelle Satz der Endesatz.
  const bool leer = a.Nr() == 0;

  int zeile = z.Zeile;
  int spalte = z.Spalte;
  int anfang = z.Anfang;

  switch (z.Taste) {
    case taste::Enter:
      if (leer) {
        // Bei 999 Artikeln fehlt der Platz für den Endesatz: ohne Meldung
        // abgelehnt, es öffnet sich kein Feld.
        if (!NeuerArtikel(b, platz)) return;
        neu = true;
      }
      ZelleBearbeiten(p, z, a, neu);
      break;
    case 'v':
      if (!leer && z.Listenart != 'e') a.SetzevDatum(b.HeuteDatum());
      break;
    case 'V':
      if (!leer && z.Listenart != 'e') TagLoeschen(a, Artikel::kvDatum);
      break;
    case 'z':
      if (!leer) a.SetzezDatum(b.HeuteDatum());
      break;
    case 'Z':
      if (!leer) TagLoeschen(a, Artikel::kzDatum);
      break;
    case 'd':
      ListeDrucken(p, z.Listenart, z.Tabellentyp, z.AusgezahlterBetrag, z.AusgezahlteArtikel);
      break;
    case taste::Sonder:
      z.Taste = p.tastatur.TasteLesen();
      switch (z.Taste) {
        case taste::Links:
          if (spalte > 1) {
            --spalte;
            if (z.Listenart == 'v' && spalte == 4) spalte = 2;
            if (z.Listenart == 'e' && spalte == 6) spalte = 5;
          }
          break;
        case taste::Rechts:
          if (spalte < 8) {
            ++spalte;
            if (z.Listenart == 'v' && spalte == 3) spalte = 5;
            if (z.Listenart == 'e' && spalte == 6) spalte = 7;
          }
          break;
        case taste::Hoch:
          if (!(zeile == 1 && anfang == 1)) --zeile;
          break;
        case taste::Runter:
          if (!leer) ++zeile;
          break;
        case taste::Entf:
          if (!leer) b.ArtikelEntfernen(platz);
          break;
        case taste::BildHoch:
          anfang -= 17;
          if (anfang < 1) {
            // Um so viel, wie die Tabelle nicht mehr rollen kann, rückt der
            // Cursor hinauf, höchstens bis Zeile 1.
            zeile += anfang - 1;
            anfang = 1;
            if (zeile < 1) zeile = 1;
          }
          break;
        case taste::BildRunter: {
          const int m = Passende(b, z.Tabellentyp);
          anfang += 17;
          // Die letzte Seite zeigt die letzten 17 Artikel und die leere Zeile.
          while (anfang > m - 16) {
            --anfang;
            ++zeile;
          }
          if (zeile > kTabellenzeilen) zeile = kTabellenzeilen;
          if (m < kTabellenzeilen) {
            anfang = 1;
            zeile = m + 1;
          }
          break;
        }
      }
      break;
  }

  // Der Cursor bleibt auf der Tabelle; darüber hinaus rollt sie.
  if (zeile == 0) {
    zeile = 1;
    --anfang;
  }
  if (zeile == kTabellenzeilen + 1) {
    zeile = kTabellenzeilen;
    ++anfang;
  }
  z.Zeile = static_cast<std::uint8_t>(zeile);
  z.Spalte = static_cast<std::uint8_t>(spalte);
  z.Anfang = static_cast<std::int16_t>(anfang);
}
