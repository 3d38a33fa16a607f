// Die Dateischicht: jeder Name wird geprüft, jede Datei über das
// Dateisystem des Datenordners geöffnet; Speichern ersetzt eine Datei
// atomar.
#include "plattform/dateien.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

char Klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool GleichOhneGross(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Klein(a[i]) != Klein(b[i])) return false;
  return true;
}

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
  if (arbeit_ >= 0) fs_.Schliessen(arbeit_);
}

int Dateien::Oeffnen() {
  if (offen_) return kOk;
  const int code = MitWiederholung([&] { return fs_.OrdnerOeffnen(); });
  offen_ = code == kOk;
  return code;
}

int Dateien::Bereit() { return offen_ ? kOk : Oeffnen(); }

bool Dateien::Sperren() {
  if (gesperrt_) return true;
  if (Bereit() != kOk) return false;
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
    if (fs_.Status(n, Verweis::kNichtFolgen, a) == kOk && a.gewoehnlich) fs_.Loeschen(n);
  }
}

int Dateien::AnlegenPruefen() {
  if (int code = Bereit()) return code;
  std::string temp;
  int t = -1;
  if (int code = MitWiederholung([&] { return fs_.TempAnlegen(temp, t); })) return code;
  fs_.Schliessen(t);
  return fs_.Loeschen(temp);
}

int Dateien::FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) {
  bytes = 0;
  block = 0;
  if (int code = Bereit()) return code;
  return fs_.FreierPlatz(bytes, block);
}

std::string Dateien::Aufloesen(std::string_view name) {
  std::string genau(name);
  if (!BloserName(name) || Bereit() != kOk) return genau;
  Dateiangaben a;
  if (fs_.Status(genau, Verweis::kNichtFolgen, a) != kNichtGefunden) return genau;
  std::vector<std::string> namen;
  fs_.Eintraege(namen);
  std::string gefunden;
  int treffer = 0;
  for (const std::string& n : namen) {
    if (GleichOhneGross(n, name)) {
      gefunden = n;
      ++treffer;
    }
  }
  // Mehrdeutig oder gar nicht: der genaue Name (für eine neue Datei).
  return treffer == 1 ? gefunden : genau;
}

bool Dateien::Existiert(std::string_view name) {
  if (!BloserName(name) || Bereit() != kOk) return false;
  Dateiangaben a;
  return fs_.Status(Aufloesen(name), Verweis::kFolgen, a) == kOk && !a.ordner;
}

int Dateien::LeerAnlegen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int h = -1;
  const int code =
      MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kLeerAnlegen, h); });
  if (code != kOk) return code;
  fs_.Schliessen(h);
  return fs_.OrdnerSichern();
}

template <class Nimm>
int Dateien::Einlesen(int handle, std::size_t hoechstens, Nimm nimm) {
  // In Stücken über einen Puffer, der im Cache bleibt: in ein großes Ziel
  // liest der Kern spürbar langsamer.
  char puffer[1 << 16];
  std::size_t gelesen = 0;
  while (gelesen < hoechstens) {
    std::size_t n = 0;
    if (int code = fs_.Lesen(handle, puffer, std::min(sizeof puffer, hoechstens - gelesen), n))
      return code;
    if (n == 0) break;
    nimm(puffer, n);
    gelesen += n;
  }
  return kOk;
}

int Dateien::Lesen(std::string_view name, std::string& inhalt) {
  inhalt.clear();
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int h = -1;
  // Auch "fehlt" ist nur ein gescheiterter Versuch: die Datei kann eben erst
  // angelegt worden sein.
  int code = MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kLesen, h); });
  if (code != kOk) return code;
  code = Einlesen(h, static_cast<std::size_t>(-1),
                  [&](const char* p, std::size_t n) { inhalt.append(p, n); });
  if (code != kOk) inhalt.clear();
  fs_.Schliessen(h);
  return code;
}

int Dateien::NurLesen(std::string_view name, std::string& inhalt, Dateiangaben& angaben) {
  inhalt.clear();
  angaben = {};
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int h = -1;
  int code = fs_.Oeffnen(name, Oeffnung::kLesen, h);
  if (code != kOk) return code;
  code = fs_.Status(name, Verweis::kFolgen, angaben);
  if (code == kOk && angaben.ordner) code = kZugriffVerweigert;  // wie beim Laden
  if (code == kOk)
    code = Einlesen(h, static_cast<std::size_t>(-1),
                    [&](const char* p, std::size_t n) { inhalt.append(p, n); });
  fs_.Schliessen(h);
  if (code != kOk) {
    inhalt.clear();
    angaben = {};
  }
  return code;
}

int Dateien::Laden(std::string_view name, char* ziel, std::size_t kapazitaet, std::size_t& gelesen) {
  gelesen = 0;
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  auto lesen = [&](int h) {
    gelesen = 0;
    const int code = Einlesen(h, kapazitaet, [&](const char* p, std::size_t n) {
      std::memcpy(ziel + gelesen, p, n);
      gelesen += n;
    });
    fs_.Schliessen(h);
    return code;
  };
  // Der gewöhnliche Fall: die Datei heißt genau so und öffnet sich gleich.
  int h = -1;
  if (fs_.Oeffnen(name, Oeffnung::kLesen, h) == kOk && lesen(h) == kOk) return kOk;
  // Sonst: eine fehlende Datei leer anlegen, die Schreibweise auflösen,
  // das Öffnen wiederholen.
  if (!Existiert(name)) {
    if (int code = LeerAnlegen(name)) return code;
  }
  const int code = MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kLesen, h); });
  if (code != kOk) return code;
  return lesen(h);
}

int Dateien::ZielPruefen(std::string_view name, Speicherziel& ziel) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  // Zuerst prüfen, ob die alte Datei beschrieben werden darf: eine
  // schreibgeschützte Datei wird nicht über rename hinweg ersetzt.
  return MitWiederholung([&] {
    ziel = Speicherziel{};
    ziel.echt = Aufloesen(name);
    const int status = fs_.Status(ziel.echt, Verweis::kNichtFolgen, ziel.alt);
    if (status == kNichtGefunden) return kOk;
    if (status != kOk) return status;
    // Ein Verweis an ihrer Stelle: das rename ersetzte ihn durch eine neue
    // Datei, und sein Ziel behielte still den alten Stand.
    if (ziel.alt.verweis) return kPfadNichtGefunden;
    if (!ziel.alt.gewoehnlich) return kZugriffVerweigert;
    int w = -1;
    if (int offen = fs_.Oeffnen(ziel.echt, Oeffnung::kPruefen, w)) return offen;
    fs_.Schliessen(w);
    ziel.vorhanden = true;
    return kOk;
  });
}

int Dateien::TempSchreiben(const Speicherziel& ziel, std::string_view inhalt, bool sichern,
                           std::string& temp) {
  int t = -1;
  int code = MitWiederholung([&] { return fs_.TempAnlegen(temp, t); });
  if (code != kOk) return code;
  if (ziel.vorhanden) fs_.RechteUebernehmen(t, ziel.alt);
  code = fs_.Schreiben(t, inhalt);
  if (code == kOk && sichern) code = fs_.Sichern(t);
  const int zu = fs_.Schliessen(t);
  if (code == kOk) code = zu;
  if (code != kOk) fs_.Loeschen(temp);
  return code;
}

int Dateien::Schreiben(std::string_view name, std::string_view inhalt) {
  Speicherziel ziel;
  if (int code = ZielPruefen(name, ziel)) return code;
  std::string temp;
  if (int code = TempSchreiben(ziel, inhalt, true, temp)) return code;
  if (int code = fs_.Umbenennen(temp, ziel.echt)) {
    fs_.Loeschen(temp);
    return code;
  }
  return fs_.OrdnerSichern();
}

int Dateien::Loeschen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  if (int code = fs_.Loeschen(Aufloesen(name))) return code;
  return fs_.OrdnerSichern();
}

int Dateien::Anhaengen(std::string_view name, std::string_view bytes) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (int code = Bereit()) return code;
  int h = -1;
  int code = MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kAnhaengen, h); });
  if (code != kOk) return code;
  code = fs_.Schreiben(h, bytes);
  const int zu = fs_.Schliessen(h);
  return code != kOk ? code : zu;
}
