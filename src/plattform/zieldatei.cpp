// Zielpfade der Befehle und ihr Ordner, über die Schritte seines
// Dateisystems.
#include "plattform/zieldatei.h"

std::string Zielpfad::Pfad() const {
  if (!ordner.empty() && ordner.back() == '/') return ordner + name;
  return ordner + "/" + name;
}

Zielpfad ZielpfadTeilen(const std::string& pfad) {
  const auto schnitt = pfad.rfind('/');
  if (schnitt == std::string::npos) return {".", pfad};
  return {schnitt == 0 ? "/" : pfad.substr(0, schnitt), pfad.substr(schnitt + 1)};
}

Fehlercode ZielordnerOeffnen(Dateisystem& ordner) {
  // Ein fehlender Ordner ist ein fehlender Pfad.
  const Fehlercode code = ordner.OrdnerOeffnen();
  return code == kNichtGefunden ? kPfadNichtGefunden : code;
}

bool ZielordnerIst(Dateisystem& ziel, Dateisystem& ordner) {
  Dateiangaben a, b;
  if (ziel.OrdnerStatus(a) != kOk || ordner.OrdnerStatus(b) != kOk) return false;
  return a.geraet == b.geraet && a.knoten == b.knoten;
}
