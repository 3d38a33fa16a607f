// Das Dateisystem mit Stromausfall: das Modell des Dauerhaften neben den
// weitergereichten Aufrufen, und das Zurücksetzen des Ordners darauf.
#include "support/stromausfall_dateisystem.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Versagt(const std::string& was) {
  std::fprintf(stderr, "Stromausfall: %s\n", was.c_str());
  std::abort();
}

bool KannAnlegen(Oeffnung art) {
  return art == Oeffnung::kLeerAnlegen || art == Oeffnung::kAnhaengen || art == Oeffnung::kErsetzen;
}

}  // namespace

StromausfallDateisystem::StromausfallDateisystem(Dateisystem& innen)
    : FehlerDateisystem(innen), innen_(innen) {}

void StromausfallDateisystem::EndeBei(int schritt, Ende art, int code) {
  endeBei_ = schritt;
  endeArt_ = art;
  endeCode_ = code;
}

void StromausfallDateisystem::Schritt() {
  ++schritte_;
  if (endeBei_ == 0 || schritte_ != endeBei_) return;
  if (endeArt_ == Ende::kStromausfall) Stromausfall();
  ::_exit(endeCode_);
}

int StromausfallDateisystem::NeueDatei() {
  const int datei = naechsteDatei_++;
  dauerhafterInhalt_[datei] = std::string();
  return datei;
}

bool StromausfallDateisystem::InhaltLesen(const std::string& name, std::string& inhalt) {
  inhalt.clear();
  int h = -1;
  if (innen_.Oeffnen(name, Oeffnung::kLesen, h) != kOk) return false;
  char puffer[1 << 14];
  bool gut = true;
  for (;;) {
    std::size_t n = 0;
    if (innen_.Lesen(h, puffer, sizeof puffer, n) != kOk) {
      gut = false;
      break;
    }
    if (n == 0) break;
    inhalt.append(puffer, n);
  }
  (void)innen_.Schliessen(h);
  return gut;
}

void StromausfallDateisystem::Einlesen() {
  eingelesen_ = true;
  std::vector<std::string> namen;
  if (innen_.Eintraege(namen) != kOk) Versagt("der Ordner lässt sich nicht lesen");
  for (const std::string& n : namen) {
    Dateiangaben a;
    if (innen_.Status(n, Verweis::kNichtFolgen, a) != kOk || !a.gewoehnlich) continue;
    std::string inhalt;
    if (!InhaltLesen(n, inhalt)) Versagt("nicht lesbar: " + n);
    const int datei = NeueDatei();
    dauerhafterInhalt_[datei] = std::move(inhalt);
    ordner_[n] = datei;
  }
  dauerhafterOrdner_ = ordner_;
}

void StromausfallDateisystem::Stromausfall() {
  // Offene Handles gibt es nach dem Ausfall nicht mehr.
  for (const auto& [handle, datei] : handles_) (void)innen_.Schliessen(handle);
  handles_.clear();
  for (const auto& [name, datei] : ordner_)
    if (!dauerhafterOrdner_.count(name) && innen_.Loeschen(name) != kOk)
      Versagt("nicht zu löschen: " + name);
  for (const auto& [name, datei] : dauerhafterOrdner_) {
    int h = -1;
    if (innen_.Oeffnen(name, Oeffnung::kErsetzen, h) != kOk) Versagt("nicht zu ersetzen: " + name);
    const int geschrieben = innen_.Schreiben(h, dauerhafterInhalt_.at(datei));
    if (innen_.Schliessen(h) != kOk || geschrieben != kOk) Versagt("nicht zu schreiben: " + name);
  }
  ordner_ = dauerhafterOrdner_;
  // Dateien ohne dauerhaften Namen sind mit dem Ausfall fort.
  std::map<int, std::string> bleibt;
  for (const auto& [name, datei] : ordner_) bleibt[datei] = dauerhafterInhalt_.at(datei);
  dauerhafterInhalt_ = std::move(bleibt);
}

Fehlercode StromausfallDateisystem::OrdnerOeffnen() {
  const Fehlercode code = FehlerDateisystem::OrdnerOeffnen();
  if (code == kOk && !eingelesen_) Einlesen();
  return code;
}

Fehlercode StromausfallDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::Oeffnen(name, art, handle);
  if (code != kOk) return code;
  const std::string n(name);
  auto it = ordner_.find(n);
  if (it == ordner_.end() && KannAnlegen(art)) {
    // Eben angelegt, wenn jetzt eine gewöhnliche Datei dort steht (ein
    // Verweis bleibt außerhalb des Modells).
    Dateiangaben a;
    if (innen_.Status(n, Verweis::kNichtFolgen, a) == kOk && a.gewoehnlich)
      it = ordner_.emplace(n, NeueDatei()).first;
  }
  handles_[handle] = it == ordner_.end() ? -1 : it->second;
  return kOk;
}

Fehlercode StromausfallDateisystem::TempAnlegen(std::string& name, int& handle) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::TempAnlegen(name, handle);
  if (code != kOk) return code;
  const int datei = NeueDatei();
  ordner_[name] = datei;
  handles_[handle] = datei;
  return kOk;
}

Fehlercode StromausfallDateisystem::Schreiben(int handle, std::string_view bytes) {
  Schritt();
  return FehlerDateisystem::Schreiben(handle, bytes);
}

Fehlercode StromausfallDateisystem::Kuerzen(int handle, std::uint64_t laenge) {
  Schritt();
  return FehlerDateisystem::Kuerzen(handle, laenge);
}

Fehlercode StromausfallDateisystem::Sichern(int handle) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::Sichern(handle);
  const auto h = handles_.find(handle);
  if (code != kOk || h == handles_.end() || h->second < 0) return code;
  // Dauerhaft wird der Inhalt, den die Datei jetzt hat; gelesen unter einem
  // ihrer Namen (eine Datei ohne Namen bleibt beim alten Stand).
  for (const auto& [name, datei] : ordner_) {
    if (datei != h->second) continue;
    std::string inhalt;
    if (!InhaltLesen(name, inhalt)) Versagt("nicht lesbar: " + name);
    dauerhafterInhalt_[datei] = std::move(inhalt);
    break;
  }
  return kOk;
}

Fehlercode StromausfallDateisystem::DateisystemSichern() {
  Schritt();
  const Fehlercode code = FehlerDateisystem::DateisystemSichern();
  if (code != kOk) return code;
  for (const auto& [name, datei] : ordner_) {
    std::string inhalt;
    if (!InhaltLesen(name, inhalt)) Versagt("nicht lesbar: " + name);
    dauerhafterInhalt_[datei] = std::move(inhalt);
  }
  return kOk;
}

Fehlercode StromausfallDateisystem::Schliessen(int handle) {
  Schritt();
  handles_.erase(handle);
  return FehlerDateisystem::Schliessen(handle);
}

Fehlercode StromausfallDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::Umbenennen(alt, neu);
  if (code != kOk) return code;
  const auto it = ordner_.find(std::string(alt));
  if (it == ordner_.end()) {
    ordner_.erase(std::string(neu));  // kein Name des Modells mehr
    return kOk;
  }
  const int datei = it->second;
  ordner_.erase(it);
  ordner_[std::string(neu)] = datei;
  return kOk;
}

Fehlercode StromausfallDateisystem::Loeschen(std::string_view name) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::Loeschen(name);
  if (code == kOk) ordner_.erase(std::string(name));
  return code;
}

Fehlercode StromausfallDateisystem::OrdnerSichern() {
  Schritt();
  const Fehlercode code = FehlerDateisystem::OrdnerSichern();
  if (code == kOk) dauerhafterOrdner_ = ordner_;
  return code;
}
