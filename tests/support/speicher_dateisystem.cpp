// Der Datenordner im Speicher: Dateien als geteilte Puffer, damit ein Handle
// seine Datei über Umbenennen und Löschen hinweg behält.
#include "support/speicher_dateisystem.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

// Keeps a folder as a map from names to shared file buffers, and open files as slots in handles_
// that hold the same buffers plus a position and the access mode. Calls by name check offen_ and
// NamePruefen before they touch the map, so OrdnerOeffnen has to come first; calls by handle find
// their slot through Handle and work on the buffer, whatever its name is by then. Ablegen, Abbild
// and Inhalt skip these checks, so a test can prepare and inspect the folder directly.
void SpeicherDateisystem::Ablegen(std::string_view name, std::string_view bytes) {
  // Eine vorhandene an Ort und Stelle, wie ein anderes Programm sie
  // überschriebe: ein offenes Handle liest den neuen Inhalt.
  if (const auto it = dateien_.find(name); it != dateien_.end()) {
    it->second->inhalt.assign(bytes);
    return;
  }
  auto datei = NeueDatei();
  datei->inhalt.assign(bytes);
  dateien_[std::string(name)] = std::move(datei);
}

Ordnerabbild SpeicherDateisystem::Abbild() const {
  Ordnerabbild abbild;
  for (const auto& [name, datei] : dateien_) abbild.emplace(name, datei->inhalt);
  return abbild;
}

const std::string* SpeicherDateisystem::Inhalt(std::string_view name) const {
  const auto it = dateien_.find(name);
  return it == dateien_.end() ? nullptr : &it->second->inhalt;
}

// A buffer returns to vorrat_ only when neither a name nor a handle holds it, so both containers
// are cleared. The counters go back to zero so that a repeated run produces the same temporary
// names and save states.
void SpeicherDateisystem::Leeren() {
  dateien_.clear();
  handles_.clear();
  tempZaehler_ = 0;
  speichert_ = false;
  speicherzaehler_ = 0;
}

// The deleter hands the buffer back to vorrat_ instead of freeing it, emptied and with default
// rights, so a reused file looks like a new one. It captures this, so the object must stay in
// place as long as files exist.
std::shared_ptr<SpeicherDateisystem::Datei> SpeicherDateisystem::NeueDatei() {
  std::unique_ptr<Datei> datei;
  if (vorrat_.empty()) {
    datei = std::make_unique<Datei>();
  } else {
    datei = std::move(vorrat_.back());
    vorrat_.pop_back();
  }
  return std::shared_ptr<Datei>(datei.release(), [this](Datei* d) {
    d->inhalt.clear();
    d->rechte = 0644;
    vorrat_.emplace_back(d);
  });
}

// Callers test the result as a truth value, so kOk has to be the zero code. A name means one entry
// of this folder: "a/b" gives kPfadNichtGefunden, ".." gives kZugriffVerweigert.
Fehlercode SpeicherDateisystem::NamePruefen(std::string_view name) {
  if (name.empty()) return kNichtGefunden;
  if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return kPfadNichtGefunden;
  if (name == "." || name == "..") return kZugriffVerweigert;  // ein Ordner
  return kOk;
}

// The pointer leads into handles_ and can dangle once Vergeben grows the vector, so do not keep it
// across an open.
SpeicherDateisystem::Offen* SpeicherDateisystem::Handle(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles_.size()) return nullptr;
  Offen& o = handles_[static_cast<std::size_t>(handle)];
  return o.datei ? &o : nullptr;
}

// Free slots are reused before the vector grows: with 0, 1 and 2 open, closing 1 makes the next
// open return 1 and the one after it 3.
bool SpeicherDateisystem::Vergeben(Offen offen, int& handle) {
  auto frei = std::find_if(handles_.begin(), handles_.end(), [](const Offen& o) { return !o.datei; });
  if (frei == handles_.end()) {
    if (handles_.size() >= kHoechstHandles) return false;
    frei = handles_.insert(handles_.end(), Offen{});
  }
  *frei = std::move(offen);
  handle = static_cast<int>(frei - handles_.begin());
  return true;
}

Fehlercode SpeicherDateisystem::OrdnerOeffnen() {
  offen_ = true;
  return kOk;
}

Fehlercode SpeicherDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  handle = -1;
  if (!offen_) return kZugriffVerweigert;
  if (Fehlercode code = NamePruefen(name)) return code;
  auto it = dateien_.find(name);
  const bool anlegen =
      art == Oeffnung::kLeerAnlegen || art == Oeffnung::kAnhaengen || art == Oeffnung::kErsetzen;
  if (it == dateien_.end() && !anlegen) return kNichtGefunden;
  // Checked before the map or a buffer changes, so an open refused for lack of handles neither
  // leaves a new empty file behind nor clears an existing one. Vergeben below therefore finds a
  // slot, and its result is not looked at.
  if (handles_.size() >= kHoechstHandles &&
      std::none_of(handles_.begin(), handles_.end(), [](const Offen& o) { return !o.datei; }))
    return kZuVieleDateien;
  if (it == dateien_.end()) it = dateien_.emplace(std::string(name), NeueDatei()).first;
  Offen o;
  o.datei = it->second;
  o.lesen = art == Oeffnung::kLesen || art == Oeffnung::kLeerAnlegen;
  o.schreiben = !o.lesen;
  o.anhaengen = art == Oeffnung::kAnhaengen;
  if (art == Oeffnung::kErsetzen) o.datei->inhalt.clear();
  Vergeben(std::move(o), handle);
  return kOk;
}

Fehlercode SpeicherDateisystem::TempAnlegen(std::string& name, int& handle) {
  handle = -1;
  if (!offen_) return kZugriffVerweigert;
  do {
    name = std::string(kTempPraefix) + "speicher-" + std::to_string(tempZaehler_++);
  } while (dateien_.count(name));
  Offen o;
  o.datei = NeueDatei();
  o.schreiben = true;
  // Passes a copy, so o.datei still holds the buffer for the map entry below. The name enters the
  // map only after a handle has been given out.
  if (!Vergeben(o, handle)) return kZuVieleDateien;
  dateien_.emplace(name, std::move(o.datei));
  return kOk;
}

Fehlercode SpeicherDateisystem::Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) {
  gelesen = 0;
  Offen* o = Handle(handle);
  if (o == nullptr || !o->lesen) return kLesefehler;
  const std::string& inhalt = o->datei->inhalt;
  // The end of the file is kOk with gelesen 0; reading 10 bytes in fours yields 4, 4, 2 and then
  // 0. The position can lie beyond the end after another handle has shortened the file, and the
  // subtraction below would then wrap around.
  if (o->stelle >= inhalt.size()) return kOk;
  gelesen = std::min(hoechstens, inhalt.size() - o->stelle);
  std::memcpy(ziel, inhalt.data() + o->stelle, gelesen);
  o->stelle += gelesen;
  return kOk;
}

Fehlercode SpeicherDateisystem::Schreiben(int handle, std::string_view bytes) {
  Offen* o = Handle(handle);
  if (o == nullptr || !o->schreiben) return kSchreibfehler;
  std::string& inhalt = o->datei->inhalt;
  // The end is looked up again for each write, so two appending handles do not overwrite each
  // other.
  if (o->anhaengen) o->stelle = inhalt.size();
  if (o->stelle == inhalt.size()) {
    inhalt.append(bytes);
  } else {
    // With 10 bytes and position 8, writing 5 bytes first grows the buffer to 13, then replaces
    // bytes 8 to 12. A gap before the position is filled with zeros by the same resize.
    if (inhalt.size() < o->stelle + bytes.size()) inhalt.resize(o->stelle + bytes.size(), '\0');
    inhalt.replace(o->stelle, bytes.size(), bytes);
  }
  o->stelle += bytes.size();
  return kOk;
}

Fehlercode SpeicherDateisystem::Kuerzen(int handle, std::uint64_t laenge) {
  Offen* o = Handle(handle);
  if (o == nullptr || !o->schreiben) return kSchreibfehler;
  o->datei->inhalt.resize(static_cast<std::size_t>(laenge), '\0');
  // The position moves along, so the next write continues at the new end.
  o->stelle = static_cast<std::size_t>(laenge);
  return kOk;
}

Fehlercode SpeicherDateisystem::Sichern(int handle) { return Handle(handle) ? kOk : kSchreibfehler; }

void SpeicherDateisystem::RechteUebernehmen(int handle, const Dateiangaben& vorbild) {
  if (Offen* o = Handle(handle)) o->datei->rechte = vorbild.rechte & 07777;
}

// The slot is emptied but stays in the vector, so the other handles keep their numbers.
Fehlercode SpeicherDateisystem::Schliessen(int handle) {
  Offen* o = Handle(handle);
  if (o == nullptr) return kSchreibfehler;
  *o = Offen{};
  return kOk;
}

Fehlercode SpeicherDateisystem::Status(std::string_view name, Verweis, Dateiangaben& angaben) {
  angaben = {};
  if (!offen_) return kZugriffVerweigert;
  if (Fehlercode code = NamePruefen(name)) return code;
  const auto it = dateien_.find(name);
  if (it == dateien_.end()) return kNichtGefunden;
  angaben.gewoehnlich = true;
  angaben.rechte = it->second->rechte;
  angaben.besitzer = ::geteuid();
  angaben.gruppe = ::getegid();
  return kOk;
}

Fehlercode SpeicherDateisystem::OrdnerStatus(Dateiangaben& angaben) {
  // Jedes Dateisystem im Speicher ist ein Ordner für sich.
  angaben = {};
  angaben.ordner = true;
  angaben.rechte = 0755;
  angaben.besitzer = ::geteuid();
  angaben.gruppe = ::getegid();
  angaben.knoten = reinterpret_cast<std::uintptr_t>(this);
  return kOk;
}

Fehlercode SpeicherDateisystem::Schreibrecht(std::string_view name) {
  if (!offen_) return kZugriffVerweigert;
  if (Fehlercode code = NamePruefen(name)) return code;
  return dateien_.count(name) != 0 ? kOk : kNichtGefunden;
}

Dateiangaben SpeicherDateisystem::NeueAngaben(std::uint32_t rechte) {
  Dateiangaben a;
  a.gewoehnlich = true;
  a.rechte = rechte & 07777;
  a.besitzer = ::geteuid();
  a.gruppe = ::getegid();
  return a;
}

Fehlercode SpeicherDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  if (!offen_) return kZugriffVerweigert;
  if (Fehlercode code = NamePruefen(alt)) return code;
  if (Fehlercode code = NamePruefen(neu)) return code;
  const auto it = dateien_.find(alt);
  if (it == dateien_.end()) return kNichtGefunden;
  if (alt == neu) return kOk;
  // Held here because erasing the entry could otherwise drop the last holder and send the buffer,
  // emptied, back to vorrat_. A file that already had the name neu loses only its name; handles
  // open on it keep the old content.
  std::shared_ptr<Datei> datei = it->second;
  dateien_.erase(it);
  dateien_[std::string(neu)] = std::move(datei);
  return kOk;
}

Fehlercode SpeicherDateisystem::UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) {
  if (!offen_) return kZugriffVerweigert;
  if (Fehlercode code = NamePruefen(alt)) return code;
  if (Fehlercode code = NamePruefen(neu)) return code;
  if (dateien_.count(alt) == 0) return kNichtGefunden;
  if (dateien_.count(neu) != 0) return kVorhanden;
  return Umbenennen(alt, neu);
}

Fehlercode SpeicherDateisystem::Loeschen(std::string_view name) {
  if (!offen_) return kZugriffVerweigert;
  if (Fehlercode code = NamePruefen(name)) return code;
  const auto it = dateien_.find(name);
  if (it == dateien_.end()) return kNichtGefunden;
  dateien_.erase(it);
  return kOk;
}

Fehlercode SpeicherDateisystem::Eintraege(std::vector<std::string>& namen) {
  namen.clear();
  if (!offen_) return kZugriffVerweigert;
  for (const auto& [name, datei] : dateien_) namen.push_back(name);
  return kOk;
}

Fehlercode SpeicherDateisystem::OrdnerSichern() { return offen_ ? kOk : kZugriffVerweigert; }
Fehlercode SpeicherDateisystem::DateisystemSichern() { return offen_ ? kOk : kZugriffVerweigert; }

Fehlercode SpeicherDateisystem::FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) {
  bytes = offen_ ? UINT64_MAX : 0;
  block = offen_ ? 4096 : 0;
  return offen_ ? kOk : kZugriffVerweigert;
}

bool SpeicherDateisystem::Sperren() { return offen_; }

// Does not wait or refuse when a save is already marked. The counter is not lowered on release, so
// two readings that both show speichert false still reveal a save in between, for instance by 4
// and then 5.
Fehlercode SpeicherDateisystem::SpeichernSperren() {
  if (!offen_) return kZugriffVerweigert;
  speichert_ = true;
  ++speicherzaehler_;
  return kOk;
}

Fehlercode SpeicherDateisystem::SpeichernFreigeben() {
  speichert_ = false;
  return kOk;
}

Fehlercode SpeicherDateisystem::SpeicherstandLesen(Speicherstand& stand) {
  stand = {};
  if (!offen_) return kZugriffVerweigert;
  stand.speichert = speichert_;
  stand.zaehler = speicherzaehler_;
  return kOk;
}
