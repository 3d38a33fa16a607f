// Die Auswahl der Abrechnung: Verkaufstag, Durchlauf und die Folge der
// Posten aus einmal gelesenen Artikeln.
#include "regeln/abrechnungsauswahl.h"

#include <algorithm>
#include <cstdint>

#include "regeln/datum.h"

long double Verkaufstag(const Artikel& a) {
  const Datum v = a.vDatum();
  return v.Tag == 0 ? 0 : Tageszahl(v);
}

bool Durchlauf::Listet(const Artikel& a) {
  const long double t = Verkaufstag(a);
  if (t == 0) return false;
  if (t == stichtag_) return true;
  if (t > stichtag_ && (naechster_ == 0 || naechster_ > t)) naechster_ = t;
  return false;
}

std::vector<Abrechnungsposten> AbrechnungsFolge(const std::vector<std::vector<Artikel>>& artikelJeKunde,
                                                const Abrechnungszeitraum& zeitraum) {
  // Klein gehalten, denn es gibt einen je verkauften Artikel: die
  // Tageszahl ist ganzzahlig (Tag + 32·Monat + 416·Jahr, passt in 32 Bit),
  // Kunde und Artikel sind durch 2000 und 999 begrenzt.
  struct Eintrag {
    std::int32_t tag;
    std::uint32_t kunde;
    std::uint32_t artikel;
  };
  std::size_t anzahl = 0;
  for (const auto& liste : artikelJeKunde)
    for (const Artikel& a : liste) anzahl += zeitraum.Enthaelt(Verkaufstag(a)) ? 1 : 0;
  std::vector<Eintrag> eintraege;
  eintraege.reserve(anzahl);
  for (std::size_t k = 0; k < artikelJeKunde.size(); ++k)
    for (std::size_t i = 0; i < artikelJeKunde[k].size(); ++i) {
      const long double tag = Verkaufstag(artikelJeKunde[k][i]);
      if (zeitraum.Enthaelt(tag))
        eintraege.push_back({static_cast<std::int32_t>(tag), static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(i)});
    }
  // Stabil: bei gleichem Tag bleibt die Folge der Kunden und ihrer Dateien,
  // genau wie die Durchläufe sie treffen.
  std::stable_sort(eintraege.begin(), eintraege.end(),
                   [](const Eintrag& a, const Eintrag& b) { return a.tag < b.tag; });
  std::vector<Abrechnungsposten> posten;
  posten.reserve(eintraege.size());
  for (const Eintrag& e : eintraege) posten.push_back({e.kunde, e.artikel});
  return posten;
}
