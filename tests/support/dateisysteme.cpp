// Die aufzeichnende und die scheiternde Attrappe des Dateisystems.
#include "support/dateisysteme.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Ein Temporärname zählt nur als solcher: Prozessnummer und Zähler
// wechseln von Lauf zu Lauf.
std::string Stetig(std::string_view name) {
  // A name shorter than the prefix is no problem: substr from 0 just returns what is there, and
  // the comparison fails.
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
  // Reached only for a value outside the enumerators, since each case above returns.
  return Dateiaufruf::kOeffnenPruefen;
}

}  // namespace

// ---- ProtokollDateisystem ----

void ProtokollDateisystem::Eintragen(std::string eintrag) {
  // The flag is read at each call, so recording can be switched while the file system is in use.
  if (aufzeichnen) protokoll.push_back(std::move(eintrag));
}

Fehlercode ProtokollDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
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
    // Leaves wort null: a checking open is passed on but gets no entry.
    case Oeffnung::kPruefen:
      break;
  }
  // The entry is made before the call, so attempts that fail below are in the record too.
  if (wort != nullptr) Eintragen(wort + Stetig(name));
  return DurchreichDateisystem::Oeffnen(name, art, handle);
}

Fehlercode ProtokollDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  // A temporary file renamed to Kunden.dat gives exactly the text that Gespeichert("Kunden.dat")
  // builds.
  Eintragen("Umbenennen " + Stetig(alt) + " " + Stetig(neu));
  return DurchreichDateisystem::Umbenennen(alt, neu);
}

Fehlercode ProtokollDateisystem::UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) {
  // The different wording keeps this entry from matching Gespeichert().
  Eintragen("Neu benennen " + Stetig(alt) + " " + Stetig(neu));
  return DurchreichDateisystem::UmbenennenOhneErsetzen(alt, neu);
}

Fehlercode ProtokollDateisystem::Loeschen(std::string_view name) {
  Eintragen("Loeschen " + Stetig(name));
  return DurchreichDateisystem::Loeschen(name);
}

std::string Gespeichert(std::string_view name) {
  // Must keep the same word, spacing and ellipsis as Umbenennen and Stetig above, otherwise tests
  // that compare with it no longer find the entry.
  return "Umbenennen " + std::string(kTempPraefix) + "… " + std::string(name);
}

// ---- FehlerDateisystem ----

int FehlerDateisystem::Aufrufe(Dateiaufruf aufruf, std::string_view name) const {
  // An empty name counts the calls for all names. Calls that a rule made fail are included,
  // because Pruefen notes them first.
  return static_cast<int>(std::count_if(aufrufe_.begin(), aufrufe_.end(), [&](const auto& a) {
    return a.first == aufruf && (name.empty() || a.second == name);
  }));
}

Fehlercode FehlerDateisystem::Pruefen(Dateiaufruf aufruf, std::string_view name) {
  aufrufe_.emplace_back(aufruf, std::string(name));
  Fehlercode code = kOk;
  // The loop does not stop at the first hit: every matching rule must count this call, or its own
  // ab would be reached too late. If several rules hit, the first one that supplies an error
  // decides.
  for (Stand& s : regeln_) {
    const Fehlerregel& r = s.regel;
    if (r.aufruf != aufruf || (!r.name.empty() && r.name != name)) continue;
    const int n = ++s.gesehen;
    // With ab = 3 and zahl = 2, calls 3 and 4 fail and call 5 passes again. With zahl = 0, every
    // call from ab on fails.
    const bool trifft = n >= r.ab && (r.zahl == 0 || n < r.ab + r.zahl);
    if (trifft && code == kOk) code = r.code;
  }
  return code;
}

Fehlercode FehlerDateisystem::OrdnerOeffnen() {
  // The pattern of most methods here: an error from a rule returns at once and the layer below
  // never sees the call. The short condition relies on kOk being zero.
  if (Fehlercode code = Pruefen(Dateiaufruf::kOrdnerOeffnen, {})) return code;
  return DurchreichDateisystem::OrdnerOeffnen();
}

Fehlercode FehlerDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  // The kind of opening is part of the rule, so a test can let reading fail while appending still
  // works.
  if (Fehlercode code = Pruefen(OeffnenAls(art), name)) return code;
  return DurchreichDateisystem::Oeffnen(name, art, handle);
}

Fehlercode FehlerDateisystem::TempAnlegen(std::string& name, int& handle) {
  // The name is only created further down, so the check runs without one. A rule that names a file
  // never matches here.
  if (Fehlercode code = Pruefen(Dateiaufruf::kTempAnlegen, {})) return code;
  return DurchreichDateisystem::TempAnlegen(name, handle);
}

Fehlercode FehlerDateisystem::Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) {
  // Cleared before the check, so an injected error never leaves an old byte count with the caller.
  gelesen = 0;
  // Calls by handle are checked under the name from NameVon, so rules and Aufrufe() can select
  // them by file as well.
  if (Fehlercode code = Pruefen(Dateiaufruf::kLesen, NameVon(handle))) return code;
  return DurchreichDateisystem::Lesen(handle, ziel, hoechstens, gelesen);
}

Fehlercode FehlerDateisystem::Schreiben(int handle, std::string_view bytes) {
  if (Fehlercode code = Pruefen(Dateiaufruf::kSchreiben, NameVon(handle))) return code;
  return DurchreichDateisystem::Schreiben(handle, bytes);
}

Fehlercode FehlerDateisystem::Kuerzen(int handle, std::uint64_t laenge) {
  if (Fehlercode code = Pruefen(Dateiaufruf::kKuerzen, NameVon(handle))) return code;
  return DurchreichDateisystem::Kuerzen(handle, laenge);
}

Fehlercode FehlerDateisystem::Sichern(int handle) {
  if (Fehlercode code = Pruefen(Dateiaufruf::kSichern, NameVon(handle))) return code;
  return DurchreichDateisystem::Sichern(handle);
}

Fehlercode FehlerDateisystem::Schliessen(int handle) {
  const Fehlercode code = Pruefen(Dateiaufruf::kSchliessen, NameVon(handle));
  // Unlike the other methods, this one passes the call on even when a rule hits, so an injected
  // error does not leave the file open below. The injected error takes precedence over the result
  // from below.
  const Fehlercode zu = DurchreichDateisystem::Schliessen(handle);
  return code != kOk ? code : zu;
}

Fehlercode FehlerDateisystem::Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) {
  // Reset first, so that a failing call hands back empty details and not those of an earlier
  // query.
  angaben = {};
  if (Fehlercode code = Pruefen(Dateiaufruf::kStatus, name)) return code;
  return DurchreichDateisystem::Status(name, verweis, angaben);
}

Fehlercode FehlerDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  // Rules compare with the new name. When a temporary file replaces Kunden.dat, the rule names
  // Kunden.dat, as the temporary name changes from run to run.
  if (Fehlercode code = Pruefen(Dateiaufruf::kUmbenennen, neu)) return code;
  return DurchreichDateisystem::Umbenennen(alt, neu);
}

Fehlercode FehlerDateisystem::UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) {
  // Uses the same kind of call as Umbenennen, so both variants advance the same rule counters and
  // are counted together by Aufrufe().
  if (Fehlercode code = Pruefen(Dateiaufruf::kUmbenennen, neu)) return code;
  return DurchreichDateisystem::UmbenennenOhneErsetzen(alt, neu);
}

Fehlercode FehlerDateisystem::Loeschen(std::string_view name) {
  if (Fehlercode code = Pruefen(Dateiaufruf::kLoeschen, name)) return code;
  return DurchreichDateisystem::Loeschen(name);
}

Fehlercode FehlerDateisystem::Eintraege(std::vector<std::string>& namen) {
  // Cleared before the check, so an injected error leaves an empty list.
  namen.clear();
  if (Fehlercode code = Pruefen(Dateiaufruf::kEintraege, {})) return code;
  return DurchreichDateisystem::Eintraege(namen);
}

Fehlercode FehlerDateisystem::OrdnerSichern() {
  if (Fehlercode code = Pruefen(Dateiaufruf::kOrdnerSichern, {})) return code;
  return DurchreichDateisystem::OrdnerSichern();
}

Fehlercode FehlerDateisystem::DateisystemSichern() {
  if (Fehlercode code = Pruefen(Dateiaufruf::kDateisystemSichern, {})) return code;
  return DurchreichDateisystem::DateisystemSichern();
}

Fehlercode FehlerDateisystem::FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) {
  if (Fehlercode code = Pruefen(Dateiaufruf::kFreierPlatz, {})) {
    // Both values are zeroed only on an injected error. Otherwise the layer below fills them.
    bytes = 0;
    block = 0;
    return code;
  }
  return DurchreichDateisystem::FreierPlatz(bytes, block);
}

Fehlercode FehlerDateisystem::SpeichernSperren() {
  if (Fehlercode code = Pruefen(Dateiaufruf::kSpeichernSperren, {})) return code;
  return DurchreichDateisystem::SpeichernSperren();
}

Fehlercode FehlerDateisystem::SpeicherstandLesen(Speicherstand& stand) {
  stand = {};
  if (Fehlercode code = Pruefen(Dateiaufruf::kSpeicherstandLesen, {})) return code;
  return DurchreichDateisystem::SpeicherstandLesen(stand);
}

// Counts the pause without waiting and ignores the requested length, so tests lose no time here.
void FehlerDateisystem::Pause(int) { ++pausen; }

// ---- ZaehlDateisystem ----

template <class Sicherung>
Fehlercode ZaehlDateisystem::Messen(int& zaehler, Sicherung sicherung) {
  // Counted before the call, so failed calls are included.
  ++zaehler;
  const auto anfang = std::chrono::steady_clock::now();
  const Fehlercode code = sicherung();
  // The artificial delay lies inside the measured span: with verzoegerungMs = 5, three calls add
  // at least 0.015 to sekunden. It applies after a failed call as well.
  if (verzoegerungMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(verzoegerungMs));
  sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
  return code;
}

Fehlercode ZaehlDateisystem::Sichern(int handle) {
  // The qualified name is needed, since a plain Sichern(handle) would call this override again
  // without end.
  return Messen(dateien, [&] { return DurchreichDateisystem::Sichern(handle); });
}

Fehlercode ZaehlDateisystem::OrdnerSichern() {
  // Each kind of sync has its own counter, but all three add to the same sekunden.
  return Messen(ordner, [&] { return DurchreichDateisystem::OrdnerSichern(); });
}

Fehlercode ZaehlDateisystem::DateisystemSichern() {
  return Messen(dateisystem, [&] { return DurchreichDateisystem::DateisystemSichern(); });
}
