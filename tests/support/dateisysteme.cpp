// Die aufzeichnende und die scheiternde Attrappe des Dateisystems.
#include "support/dateisysteme.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Ein Temporärname zählt nur als solcher: Prozessnummer und Zähler
// wechseln von Lauf zu Lauf.
std::string Stetig(std::string_view name) {
  if (name.substr(0, kTempPraefix.size()) == kTempPraefix) return std::string(kTempPraefix) + "…";
  return std::string(name);
}

Dateiaufruf OeffnenAls(Oeffnung art) {
  switch (art) {
    case Oeffnung::kLesen:
      return Dateiaufruf::kOeffnenLesen;
    case Oeffnung::kLeerAnlegen:
      return Dateiaufruf::kOeffnenLeerAnlegen;
    case Oeffnung::kAnhaengen:
      return Dateiaufruf::kOeffnenAnhaengen;
    case Oeffnung::kErsetzen:
      return Dateiaufruf::kOeffnenErsetzen;
    case Oeffnung::kPruefen:
      return Dateiaufruf::kOeffnenPruefen;
  }
  return Dateiaufruf::kOeffnenPruefen;
}

}  // namespace

// ---- ProtokollDateisystem ----

void ProtokollDateisystem::Eintragen(std::string eintrag) {
  if (aufzeichnen) protokoll.push_back(std::move(eintrag));
}

int ProtokollDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  const char* wort = nullptr;
  switch (art) {
    case Oeffnung::kLesen:
      wort = "Lesen ";
      break;
    case Oeffnung::kLeerAnlegen:
      wort = "Anlegen ";
      break;
    case Oeffnung::kAnhaengen:
      wort = "Anhaengen ";
      break;
    case Oeffnung::kErsetzen:
      wort = "Ersetzen ";
      break;
    case Oeffnung::kPruefen:
      break;
  }
  if (wort != nullptr) Eintragen(wort + Stetig(name));
  return DurchreichDateisystem::Oeffnen(name, art, handle);
}

int ProtokollDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  Eintragen("Umbenennen " + Stetig(alt) + " " + Stetig(neu));
  return DurchreichDateisystem::Umbenennen(alt, neu);
}

int ProtokollDateisystem::Loeschen(std::string_view name) {
  Eintragen("Loeschen " + Stetig(name));
  return DurchreichDateisystem::Loeschen(name);
}

std::string Gespeichert(std::string_view name) {
  return "Umbenennen " + std::string(kTempPraefix) + "… " + std::string(name);
}

// ---- FehlerDateisystem ----

int FehlerDateisystem::Aufrufe(Dateiaufruf aufruf, std::string_view name) const {
  return static_cast<int>(std::count_if(aufrufe_.begin(), aufrufe_.end(), [&](const auto& a) {
    return a.first == aufruf && (name.empty() || a.second == name);
  }));
}

int FehlerDateisystem::Pruefen(Dateiaufruf aufruf, std::string_view name) {
  aufrufe_.emplace_back(aufruf, std::string(name));
  int code = kOk;
  for (Stand& s : regeln_) {
    const Fehlerregel& r = s.regel;
    if (r.aufruf != aufruf || (!r.name.empty() && r.name != name)) continue;
    const int n = ++s.gesehen;
    const bool trifft = n >= r.ab && (r.zahl == 0 || n < r.ab + r.zahl);
    if (trifft && code == kOk) code = r.code;
  }
  return code;
}

int FehlerDateisystem::OrdnerOeffnen() {
  if (int code = Pruefen(Dateiaufruf::kOrdnerOeffnen, {})) return code;
  return DurchreichDateisystem::OrdnerOeffnen();
}

int FehlerDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  if (int code = Pruefen(OeffnenAls(art), name)) return code;
  return DurchreichDateisystem::Oeffnen(name, art, handle);
}

int FehlerDateisystem::TempAnlegen(std::string& name, int& handle) {
  if (int code = Pruefen(Dateiaufruf::kTempAnlegen, {})) return code;
  return DurchreichDateisystem::TempAnlegen(name, handle);
}

int FehlerDateisystem::Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) {
  gelesen = 0;
  if (int code = Pruefen(Dateiaufruf::kLesen, NameVon(handle))) return code;
  return DurchreichDateisystem::Lesen(handle, ziel, hoechstens, gelesen);
}

int FehlerDateisystem::Schreiben(int handle, std::string_view bytes) {
  if (int code = Pruefen(Dateiaufruf::kSchreiben, NameVon(handle))) return code;
  return DurchreichDateisystem::Schreiben(handle, bytes);
}

int FehlerDateisystem::Kuerzen(int handle, std::uint64_t laenge) {
  if (int code = Pruefen(Dateiaufruf::kKuerzen, NameVon(handle))) return code;
  return DurchreichDateisystem::Kuerzen(handle, laenge);
}

int FehlerDateisystem::Sichern(int handle) {
  if (int code = Pruefen(Dateiaufruf::kSichern, NameVon(handle))) return code;
  return DurchreichDateisystem::Sichern(handle);
}

int FehlerDateisystem::Schliessen(int handle) {
  const int code = Pruefen(Dateiaufruf::kSchliessen, NameVon(handle));
  const int zu = DurchreichDateisystem::Schliessen(handle);
  return code != kOk ? code : zu;
}

int FehlerDateisystem::Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) {
  angaben = {};
  if (int code = Pruefen(Dateiaufruf::kStatus, name)) return code;
  return DurchreichDateisystem::Status(name, verweis, angaben);
}

int FehlerDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  if (int code = Pruefen(Dateiaufruf::kUmbenennen, neu)) return code;
  return DurchreichDateisystem::Umbenennen(alt, neu);
}

int FehlerDateisystem::Loeschen(std::string_view name) {
  if (int code = Pruefen(Dateiaufruf::kLoeschen, name)) return code;
  return DurchreichDateisystem::Loeschen(name);
}

int FehlerDateisystem::Eintraege(std::vector<std::string>& namen) {
  namen.clear();
  if (int code = Pruefen(Dateiaufruf::kEintraege, {})) return code;
  return DurchreichDateisystem::Eintraege(namen);
}

int FehlerDateisystem::OrdnerSichern() {
  if (int code = Pruefen(Dateiaufruf::kOrdnerSichern, {})) return code;
  return DurchreichDateisystem::OrdnerSichern();
}

int FehlerDateisystem::DateisystemSichern() {
  if (int code = Pruefen(Dateiaufruf::kDateisystemSichern, {})) return code;
  return DurchreichDateisystem::DateisystemSichern();
}

int FehlerDateisystem::FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) {
  if (int code = Pruefen(Dateiaufruf::kFreierPlatz, {})) {
    bytes = 0;
    block = 0;
    return code;
  }
  return DurchreichDateisystem::FreierPlatz(bytes, block);
}

void FehlerDateisystem::Pause(int) { ++pausen; }

// ---- ZaehlDateisystem ----

template <class Sicherung>
int ZaehlDateisystem::Messen(int& zaehler, Sicherung sicherung) {
  ++zaehler;
  const auto anfang = std::chrono::steady_clock::now();
  const int code = sicherung();
  if (verzoegerungMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(verzoegerungMs));
  sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
  return code;
}

int ZaehlDateisystem::Sichern(int handle) {
  return Messen(dateien, [&] { return DurchreichDateisystem::Sichern(handle); });
}

int ZaehlDateisystem::OrdnerSichern() {
  return Messen(ordner, [&] { return DurchreichDateisystem::OrdnerSichern(); });
}

int ZaehlDateisystem::DateisystemSichern() {
  return Messen(dateisystem, [&] { return DurchreichDateisystem::DateisystemSichern(); });
}
