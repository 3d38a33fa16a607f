// Die Auswahl der Abrechnung: Verkaufstag, Durchlauf und die Folge der
// Posten aus einmal gelesenen Artikeln.
#include "regeln/abrechnungsauswahl.h"

#include <algorithm>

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
  struct Eintrag {
    long double tag;
    Abrechnungsposten posten;
  };
  std::vector<Eintrag> eintraege;
  for (std::size_t k = 0; k < artikelJeKunde.size(); ++k)
    for (std::size_t i = 0; i < artikelJeKunde[k].size(); ++i) {
      const long double tag = Verkaufstag(artikelJeKunde[k][i]);
      if (zeitraum.Enthaelt(tag)) eintraege.push_back({tag, {k, i}});
    }
  // Stabil: bei gleichem Tag bleibt die Folge der Kunden und ihrer Dateien,
  // genau wie die Durchläufe sie treffen.
  std::stable_sort(eintraege.begin(), eintraege.end(),
                   [](const Eintrag& a, const Eintrag& b) { return a.tag < b.tag; });
  std::vector<Abrechnungsposten> posten;
  posten.reserve(eintraege.size());
  for (const Eintrag& e : eintraege) posten.push_back(e.posten);
  return posten;
}
