// Die Zahlen der Übersicht: Summen der Abrechnung, Auszahlungen und
// Eingänge im Zeitraum, Bestand und Schuld am letzten Tag, die Balken je
// Abschnitt, die Liegezeiten und die zehn Kunden mit den meisten Einnahmen.
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/bericht.h"
#include "plattform/kalender.h"
#include "regeln/artikelstand.h"
#include "regeln/zeitraum.h"

namespace {

long Nummer(Datum d) { return Kalender::TagNummer(d); }

// Der letzte Tag eines Monats (1 bis 12) eines Jahres.
Datum Monatsende(int monat, int jahr) {
  return Datum{static_cast<std::uint8_t>(Kalender::Monatslaenge(monat, jahr)), static_cast<std::uint8_t>(monat),
               static_cast<std::int16_t>(jahr)};
}

// Der Montag der Woche eines Tags (1.1.1970 war ein Donnerstag).
long Montag(long n) { return n - ((n % 7 + 7 + 3) % 7); }

// Die Abschnitte des Zeitraums, lückenlos vom ersten bis zum letzten.
std::vector<Balken> Abschnitte(Raster raster, Datum von, Datum bis) {
  std::vector<Balken> b;
  if (raster == Raster::Monat) {
    for (int j = von.Jahr, m = von.Monat; j < bis.Jahr || (j == bis.Jahr && m <= bis.Monat);) {
      b.push_back({Datum{1, static_cast<std::uint8_t>(m), static_cast<std::int16_t>(j)}, Monatsende(m, j)});
      if (++m > 12) m = 1, ++j;
    }
    return b;
  }
  const long schritt = raster == Raster::Woche ? 7 : 1;
  const long anfang = raster == Raster::Woche ? Montag(Nummer(von)) : Nummer(von);
  for (long n = anfang; n <= Nummer(bis); n += schritt)
    b.push_back({Kalender::AusTagNummer(n), Kalender::AusTagNummer(n + schritt - 1)});
  return b;
}

// Die Tagnummern der letzten Tage der Balken, aufsteigend.
std::vector<long> Enden(const std::vector<Balken>& balken) {
  std::vector<long> enden;
  for (const Balken& b : balken) enden.push_back(Nummer(b.letzter));
  return enden;
}

// Der Balken eines gespeicherten Datums (enden: die der Balken); keiner
// für Monat 0 oder 13 (und darüber). Ein Tag, den der Monat nicht hat
// (30.2., Tag 32), zählt als sein letzter Tag; was vor oder hinter den
// Balken liegt (ein 40.2. im März), zählt zum ersten oder letzten.
std::optional<std::size_t> BalkenVon(const std::vector<long>& enden, Datum d) {
  if (d.Monat < 1 || d.Monat > 12 || enden.empty()) return std::nullopt;
  const long n = Nummer(KalenderDatum(d) ? d : Monatsende(d.Monat, d.Jahr));
  const auto i = std::lower_bound(enden.begin(), enden.end(), n);
  return static_cast<std::size_t>(std::min(i - enden.begin(), static_cast<std::ptrdiff_t>(enden.size()) - 1));
}

// Die Stufe einer Liegezeit.
std::size_t Liegestufe(std::optional<long> tage) {
  if (!tage) return kLiegestufen - 1;
  if (*tage <= 30) return 0;
  if (*tage <= 90) return 1;
  if (*tage <= 180) return 2;
  if (*tage <= 365) return 3;
  return 4;
}

// Einnahmen in Pfennigen, wie sie gezeigt werden: gleich gezeigte gelten
// als gleich, dann entscheidet die Kundennummer.
long long Pfennige(long double x) { return std::llround(x * 100); }

}  // namespace

Raster RasterFuer(Datum von, Datum bis) {
  const long tage = Nummer(bis) - Nummer(von) + 1;
  if (tage <= 31) return Raster::Tag;
  if (tage <= 92) return Raster::Woche;
  return Raster::Monat;
}

Berichtszahlen BerichtErrechnen(const Bestandsabzug& abzug, Datum von, Datum bis) {
  Berichtszahlen z;
  z.von = von;
  z.bis = bis;
  z.raster = RasterFuer(von, bis);
  z.umsatz = Abschnitte(z.raster, von, bis);
  z.auszahlungen = Abschnitte(Raster::Monat, von, bis);
  const std::vector<long> umsatzEnden = Enden(z.umsatz), auszahlungsEnden = Enden(z.auszahlungen);
  const std::size_t kunden = std::min(abzug.kunden.size(), abzug.artikel.size());

  // Verkauft: die Posten der Abrechnung in ihrer Folge, so dass jede Summe
  // die der gedruckten Abrechnung ist.
  std::vector<Kundenumsatz> jeKunde(kunden);
  for (const Abrechnungsposten& p : AbrechnungsFolge(abzug.artikel, Abrechnungszeitraum(von, bis))) {
    const Artikel& a = abzug.artikel[p.kunde][p.artikel];
    z.verkauft.Hinzu(a);
    jeKunde[p.kunde].summen.Hinzu(a);
    const auto i = BalkenVon(umsatzEnden, a.vDatum());
    Balken& balken = i ? z.umsatz[*i] : z.umsatzOhne;
    ++balken.zahl;
    balken.betrag += a.vPreis();
    balken.zweiter += a.vPreis() - a.ePreis();
  }

  for (std::size_t k = 0; k < kunden; ++k)
    for (const Artikel& a : abzug.artikel[k]) {
      if (AusgezahltIn(a, von, bis)) {
        ++z.ausgezahlt;
        z.ausgezahltBetrag += a.ePreis();
        const auto i = BalkenVon(auszahlungsEnden, a.zDatum());
        Balken& balken = i ? z.auszahlungen[*i] : z.auszahlungenOhne;
        ++balken.zahl;
        balken.betrag += a.ePreis();
      }
      if (EingegangenIn(a, von, bis)) ++z.eingegangen;
      if (z.amEnde.Hinzu(a, bis)) {
        Balken& stufe = z.liegezeit[Liegestufe(Liegetage(a, bis))];
        ++stufe.zahl;
        stufe.betrag += a.vPreis();
      }
    }

  for (std::size_t k = 0; k < kunden; ++k) {
    jeKunde[k].kunde = k;
    jeKunde[k].kundennummer = abzug.kunden[k].Kundennummer();
    if (jeKunde[k].summen.zahl > 0) z.beste.push_back(jeKunde[k]);
  }
  std::stable_sort(z.beste.begin(), z.beste.end(), [](const Kundenumsatz& a, const Kundenumsatz& b) {
    const long long pa = Pfennige(a.summen.einnahmen), pb = Pfennige(b.summen.einnahmen);
    if (pa != pb) return pa > pb;
    return a.kundennummer < b.kundennummer;
  });
  if (z.beste.size() > 10) z.beste.resize(10);
  return z;
}
