// Der Stand eines Artikels über die Tageszahlen seiner drei Daten.
#include "regeln/artikelstand.h"

#include "plattform/kalender.h"
#include "regeln/abrechnungsauswahl.h"
#include "regeln/datum.h"
#include "regeln/zeitraum.h"

namespace {

// Gesetzt und am Tag oder davor.
bool BisZum(Datum d, Datum tag) { return d.Gesetzt() && Tageszahl(d) <= Tageszahl(tag); }

bool Zwischen(Datum d, Datum von, Datum bis) {
  // Enthaelt takes only a day number of 0 as unset; 0.3.2024 gives 842080 and would fall between
  // 1.2.2024 (842049) and 1.3.2024 (842081), so Gesetzt is asked first.
  return d.Gesetzt() && Abrechnungszeitraum(von, bis).Enthaelt(Tageszahl(d));
}

}  // namespace

bool ImLaden(const Artikel& a, Datum tag) {
  const Datum e = a.eDatum();
  return !BisZum(a.vDatum(), tag) && (!e.Gesetzt() || BisZum(e, tag));
}

bool Offen(const Artikel& a, Datum tag) { return BisZum(a.vDatum(), tag) && !BisZum(a.zDatum(), tag); }

bool VerkauftIn(const Artikel& a, Datum von, Datum bis) {
  return Abrechnungszeitraum(von, bis).Enthaelt(Verkaufstag(a));
}

bool AusgezahltIn(const Artikel& a, Datum von, Datum bis) { return Zwischen(a.zDatum(), von, bis); }

bool EingegangenIn(const Artikel& a, Datum von, Datum bis) { return Zwischen(a.eDatum(), von, bis); }

bool KalenderDatum(Datum d) { return Kalender::ImKalender(d.Tag, d.Monat, d.Jahr); }

std::optional<long> Liegetage(const Artikel& a, Datum tag) {
  const Datum e = a.eDatum();
  // This also covers an unset eDatum, since Tag 0 is no calendar day.
  if (!KalenderDatum(e) || !KalenderDatum(tag)) return std::nullopt;
  // Tageszahl would not do here, as it jumps at month ends: 31.1. to 1.2. differ by 2 (63 to 65).
  return Kalender::TagNummer(tag) - Kalender::TagNummer(e);
}

bool Ladenstand::Hinzu(const Artikel& a, Datum tag) {
  // Offen needs a sale by tag and ImLaden needs none, so an article enters at most one of the
  // sums; one paid out by then enters neither.
  if (Offen(a, tag)) {
    ++offen;
    offenBetrag += a.ePreis();
  }
  if (!ImLaden(a, tag)) return false;
  ++imLaden;
  imLadenWert += a.vPreis();
  return true;
}
