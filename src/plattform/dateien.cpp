// Die Dateischicht: jeder Name wird geprüft, jede Datei über das
// Dateisystem des Datenordners geöffnet; Speichern ersetzt eine Datei
// atomar.
#include "plattform/dateien.h"

#include <algorithm>
#include <vector>

namespace {

// Only A–Z are mapped, independent of the locale: 'D' becomes 'd', while umlauts and other bytes
// stay as they are and must match exactly.
char Klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool GleichOhneGross(std::string_view a, std::string_view b) {
  // This check also keeps b[i] in range, since the loop runs only to the length of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Klein(a[i]) != Klein(b[i])) return false;
  return true;
}

// Keeps every name inside the data folder: without a separator it cannot lead elsewhere, and "."
// and ".." are the two folder names left to exclude. A name such as "..dat" passes.
bool BloserName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

bool ArtikeldateiNameZulaessig(std::string_view name) {
  if (!BloserName(name)) return false;
  for (std::string_view eigen : {"Kunden.dat", "rechen.dat", "LPT1"})
    if (GleichOhneGross(name, eigen)) return false;
  // Eine Datei mit diesem Anfang räumte der nächste Start als Temporärdatei weg.
  if (name.size() >= kTempPraefix.size() &&
      GleichOhneGross(name.substr(0, kTempPraefix.size()), kTempPraefix))
    return false;
  return true;
}

Dateien::Dateien(Dateisystem& dateisystem) : fs_(dateisystem) {}

Dateien::~Dateien() {
  // Eine noch offene Arbeitsdatei gehört zu einer abgebrochenen
  // Abrechnung; ihr Inhalt zählt nicht mehr.
  if (arbeit_ >= 0) (void)fs_.Schliessen(arbeit_);
}

Fehlercode Dateien::Oeffnen() {
  if (offen_) return kOk;
  const Fehlercode code = MitWiederholung([&] { return fs_.OrdnerOeffnen(); });
  offen_ = code == kOk;
  return code;
}

Fehlercode Dateien::Bereit() { return offen_ ? kOk : Oeffnen(); }

bool Dateien::Sperren() {
  if (gesperrt_) return true;
  if (Bereit() != kOk) return false;
  // Only success is remembered; after a refusal a later call asks the file system again.
  gesperrt_ = fs_.Sperren();
  return gesperrt_;
}

void Dateien::TemporaereAufraeumen() {
  // Ohne die Sperre könnten die Dateien einem laufenden Programm gehören.
  if (!gesperrt_) return;
  std::vector<std::string> namen;
  if (fs_.Eintraege(namen) != kOk) return;
  for (const std::string& n : namen) {
    if (n.compare(0, kTempPraefix.size(), kTempPraefix) != 0) continue;
    Dateiangaben a;
    // Was sich nicht entfernen lässt, versucht der nächste Start wieder.
    if (fs_.Status(n, Verweis::kNichtFolgen, a) == kOk && a.gewoehnlich) (void)fs_.Loeschen(n);
  }
}

Fehlercode Dateien::EinheitBeginnen() {
  if (einheiten_ > 0) {
    ++einheiten_;
    return kOk;
  }
  if (Fehlercode code = Bereit()) return code;
  if (Fehlercode code = fs_.SpeichernSperren()) return code;
  einheiten_ = 1;
  return kOk;
}

void Dateien::EinheitBeenden() {
  if (einheiten_ == 0 || --einheiten_ > 0) return;
  // Scheitert das Freigeben (es kann kaum), warten die Befehle bis zum
  // Ende des Programms; am Gespeicherten ändert es nichts.
  (void)fs_.SpeichernFreigeben();
}

Fehlercode Dateien::SpeicherstandLesen(Speicherstand& stand) {
  stand = {};
  if (Fehlercode code = Bereit()) return code;
  return fs_.SpeicherstandLesen(stand);
}

Fehlercode Dateien::AnlegenPruefen() {
  if (Fehlercode code = Bereit()) return code;
  std::string temp;
  int t = -1;
  if (Fehlercode code = MitWiederholung([&] { return fs_.TempAnlegen(temp, t); })) return code;
  // Leer und ohne Schreiben: das Schließen verliert nichts, es zählt das Entfernen.
  (void)fs_.Schliessen(t);
  return fs_.Loeschen(temp);
}

Fehlercode Dateien::FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) {
  bytes = 0;
  block = 0;
  if (Fehlercode code = Bereit()) return code;
  return fs_.FreierPlatz(bytes, block);
}

std::string Dateien::Aufloesen(std::string_view name) {
  if (!BloserName(name) || Bereit() != kOk) return std::string(name);
  return NameAufloesen(fs_, name);
}

void Dateien::LesendSchliessen(int handle) { (void)fs_.Schliessen(handle); }

bool Dateien::Existiert(std::string_view name) {
  if (!BloserName(name) || Bereit() != kOk) return false;
  Dateiangaben a;
  // Links are followed, so a link to a folder or to a missing target yields false, as does any
  // other error of Status.
  return fs_.Status(Aufloesen(name), Verweis::kFolgen, a) == kOk && !a.ordner;
}

Fehlercode Dateien::LeerAnlegen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  const Speichereinheit einheit(*this);
  if (einheit.Fehler()) return einheit.Fehler();
  int h = -1;
  const Fehlercode code =
      MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kLeerAnlegen, h); });
  if (code != kOk) return code;
  LesendSchliessen(h);
  return fs_.OrdnerSichern();
}

template <class Nimm>
Fehlercode Dateien::Einlesen(int handle, std::size_t hoechstens, Nimm nimm) {
  // In Stücken über einen Puffer: die Länge ist vorher nicht bekannt, der
  // Text wächst mit. (Laden liest unmittelbar in sein Ziel fester Größe.)
  char puffer[1 << 16];
  std::size_t gelesen = 0;
  while (gelesen < hoechstens) {
    std::size_t n = 0;
    if (Fehlercode code = fs_.Lesen(handle, puffer, std::min(sizeof puffer, hoechstens - gelesen), n))
      return code;
    if (n == 0) break;
    nimm(puffer, n);
    gelesen += n;
  }
  return kOk;
}

Fehlercode Dateien::Lesen(std::string_view name, std::string& inhalt) {
  inhalt.clear();
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  int h = -1;
  // Auch "fehlt" ist nur ein gescheiterter Versuch: die Datei kann eben erst
  // angelegt worden sein.
  Fehlercode code = MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kLesen, h); });
  if (code != kOk) return code;
  code = Einlesen(h, static_cast<std::size_t>(-1),
                  [&](const char* p, std::size_t n) { inhalt.append(p, n); });
  if (code != kOk) inhalt.clear();
  LesendSchliessen(h);
  return code;
}

Fehlercode Dateien::NurLesen(std::string_view name, std::string& inhalt, Dateiangaben& angaben) {
  inhalt.clear();
  angaben = {};
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  int h = -1;
  Fehlercode code = fs_.Oeffnen(name, Oeffnung::kLesen, h);
  if (code != kOk) return code;
  code = fs_.Status(name, Verweis::kFolgen, angaben);
  if (code == kOk && angaben.ordner) code = kZugriffVerweigert;  // wie beim Laden
  if (code == kOk)
    code = Einlesen(h, static_cast<std::size_t>(-1),
                    [&](const char* p, std::size_t n) { inhalt.append(p, n); });
  LesendSchliessen(h);
  if (code != kOk) {
    inhalt.clear();
    angaben = {};
  }
  return code;
}

Fehlercode Dateien::Laden(std::string_view name, char* ziel, std::size_t kapazitaet, std::size_t& gelesen) {
  gelesen = 0;
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  // Unmittelbar ins Ziel, so viel auf einmal, wie Platz ist: eine Datei,
  // die vor dem Ziel endet, braucht zwei Aufrufe (der zweite sieht ihr Ende).
  auto lesen = [&](int h) {
    gelesen = 0;
    Fehlercode code = kOk;
    while (gelesen < kapazitaet) {
      std::size_t n = 0;
      code = fs_.Lesen(h, ziel + gelesen, kapazitaet - gelesen, n);
      if (code != kOk || n == 0) break;
      gelesen += n;
    }
    LesendSchliessen(h);
    return code;
  };
  // Der gewöhnliche Fall: die Datei heißt genau so und öffnet sich gleich.
  int h = -1;
  if (fs_.Oeffnen(name, Oeffnung::kLesen, h) == kOk && lesen(h) == kOk) return kOk;
  // Sonst: eine fehlende Datei leer anlegen, die Schreibweise auflösen,
  // das Öffnen wiederholen.
  if (!Existiert(name)) {
    if (Fehlercode code = LeerAnlegen(name)) return code;
  }
  const Fehlercode code = MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kLesen, h); });
  if (code != kOk) return code;
  return lesen(h);
}

Fehlercode Dateien::ErsetzenAnfangen(Ersetzung& ersetzung, std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  return ersetzung.Anfangen(name);
}

Fehlercode Dateien::Schreiben(std::string_view name, std::string_view inhalt) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  const Speichereinheit einheit(*this);
  if (einheit.Fehler()) return einheit.Fehler();
  Ersetzung ersetzung(fs_, kDatendatei);
  if (Fehlercode code = ErsetzenAnfangen(ersetzung, name)) return code;
  if (Fehlercode code = ersetzung.Schreiben(inhalt)) return code;
  return ersetzung.Abschliessen();
}

Fehlercode Dateien::Loeschen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  const Speichereinheit einheit(*this);
  if (einheit.Fehler()) return einheit.Fehler();
  if (Fehlercode code = fs_.Loeschen(Aufloesen(name))) return code;
  return fs_.OrdnerSichern();
}

Fehlercode Dateien::Anhaengen(std::string_view name, std::string_view bytes) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  int h = -1;
  Fehlercode code = MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kAnhaengen, h); });
  if (code != kOk) return code;
  code = fs_.Schreiben(h, bytes);
  const Fehlercode zu = fs_.Schliessen(h);
  return code != kOk ? code : zu;
}
