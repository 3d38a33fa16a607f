// Der Filter der Artikellisten nach den Tag-Bytes von vDatum und zDatum.
#include "regeln/artikelfilter.h"

bool ArtikelPasst(char tabellentyp, const Artikel& a) {
  // Verkauft und ausgezahlt hängen allein am Tag-Byte (erstes Byte des Datums).
  const bool verkauft = a.bytes[Artikel::kvDatum] != 0;
  const bool ausgezahlt = a.bytes[Artikel::kzDatum] != 0;
  switch (tabellentyp) {
    case 'u': return !verkauft;
    case 'v': return verkauft;
    case 'n': return verkauft && !ausgezahlt;
    case 'z': return verkauft && ausgezahlt;
    default: return true;
  }
}
