// Der Stapel von Ersetzungen auf der Dateischicht: Vormerken schreibt die
// Temporärdatei, Festschreiben macht alle zusammen dauerhaft.
#include "plattform/stapel.h"

#include "plattform/dateien.h"

Stapel::Stapel(Dateien& dateien, std::size_t grenze) : dateien_(dateien), grenze_(grenze) {}

Stapel::~Stapel() { Verwerfen(); }

Fehlercode Stapel::Vormerken(std::string_view name, std::string_view inhalt) {
  Ersetzung ersetzung(dateien_.fs_, kDatendatei);
  if (Fehlercode code = dateien_.ErsetzenAnfangen(ersetzung, name)) return code;
  if (Fehlercode code = ersetzung.Schreiben(inhalt)) return code;
  Eintrag e{std::string(name), {}, {}};
  if (Fehlercode code = ersetzung.Uebergeben(e.echt, e.temp)) return code;
  eintraege_.push_back(std::move(e));
  const std::size_t bloecke = inhalt.empty() ? 1 : (inhalt.size() + kBlock - 1) / kBlock;
  belegt_ += bloecke * kBlock;
  return kOk;
}

bool Stapel::Enthaelt(std::string_view name) const {
  for (const Eintrag& e : eintraege_)
    if (GleichOhneGross(e.name, name) || GleichOhneGross(e.echt, name)) return true;
  return false;
}

Fehlercode Stapel::Festschreiben() {
  fehlername_.clear();
  if (eintraege_.empty()) return kOk;
  Dateisystem& fs = dateien_.fs_;
  const std::string erste = eintraege_.front().name;
  // Alle Umbenennungen als ein Speichern: ein Befehl sieht den Stapel ganz
  // oder gar nicht.
  const Speichereinheit einheit(dateien_);
  if (Fehlercode code = einheit.Fehler()) {
    Verwerfen();
    fehlername_ = erste;
    return code;
  }
  // Erst der Inhalt, dann die Namen: ein Stromausfall nach einem rename
  // fände sonst eine Datei, deren Bytes nie den Datenträger erreichten.
  if (Fehlercode code = fs.DateisystemSichern()) {
    Verwerfen();
    fehlername_ = erste;
    return code;
  }
  std::size_t i = 0;
  Fehlercode code = kOk;
  for (; i < eintraege_.size(); ++i) {
    code = fs.Umbenennen(eintraege_[i].temp, eintraege_[i].echt);
    if (code != kOk) break;
  }
  if (code != kOk) {
    fehlername_ = eintraege_[i].name;
    // Die schon ersetzten sollen bleiben; der Fehler des Umbenennens zählt.
    if (i > 0) (void)fs.OrdnerSichern();
    eintraege_.erase(eintraege_.begin(), eintraege_.begin() + static_cast<long>(i));
    Verwerfen();
    return code;
  }
  eintraege_.clear();
  belegt_ = 0;
  code = fs.OrdnerSichern();
  if (code != kOk) fehlername_ = erste;
  return code;
}

void Stapel::Verwerfen() {
  // Was sich nicht entfernen lässt, räumt der nächste Start weg.
  for (const Eintrag& e : eintraege_) (void)dateien_.fs_.Loeschen(e.temp);
  eintraege_.clear();
  belegt_ = 0;
}
