// Abgerechnet: Jahr, Monat und Tag des Auszahlungsdatums gegen den Stichtag.
#include "regeln/abgerechnet.h"

bool Abgerechnet(const Artikel& a, Datum bis) {
  const Datum z = a.zDatum();
  if (z.Tag == 0 || a.vDatum().Tag == 0) return false;
  if (z.Jahr != bis.Jahr) return z.Jahr < bis.Jahr;
  if (z.Monat != bis.Monat) return z.Monat < bis.Monat;
  return z.Tag <= bis.Tag;
}
