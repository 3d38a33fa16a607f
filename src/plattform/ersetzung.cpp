// Das atomare Ersetzen über die Schritte eines Dateisystems.
#include "plattform/ersetzung.h"

#include <vector>

#include "plattform/dateien.h"

std::string NameAufloesen(Dateisystem& fs, std::string_view name, std::optional<Dateiangaben>* genauAngaben) {
  std::string genau(name);
  Dateiangaben a;
  const Fehlercode status = fs.Status(genau, Verweis::kNichtFolgen, a);
  if (status == kOk && genauAngaben != nullptr) *genauAngaben = a;
  if (status != kNichtGefunden) return genau;
  std::vector<std::string> namen;
  // Lässt sich der Ordner nicht lesen, bleibt es beim genauen Namen.
  if (fs.Eintraege(namen) != kOk) return genau;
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

Ersetzung::Ersetzung(Dateisystem& fs, const Ersetzungsregeln& regeln, Signale& signale)
    : fs_(fs), regeln_(regeln), signale_(signale) {}

Ersetzung::~Ersetzung() { Verwerfen(); }

Fehlercode Ersetzung::ZielPruefen(std::string_view name, Dateiangaben& alt, bool& vorhanden) {
  alt = {};
  vorhanden = false;
  zielOrdner_ = false;
  // Der genaue Name ist der gewöhnliche Fall: was das Auflösen über ihn
  // ohne Verweis erfuhr, gilt für das Ziel, ein zweites Fragen entfällt.
  std::optional<Dateiangaben> genau;
  ziel_ = regeln_.datenname ? NameAufloesen(fs_, name, &genau) : std::string(name);
  if (regeln_.nieErsetzen) {
    // Jeder Eintrag zählt als vergeben, auch ein verwaister Verweis.
    const Fehlercode status = genau ? kOk : fs_.Status(ziel_, Verweis::kNichtFolgen, alt);
    alt = {};
    if (status == kNichtGefunden) return kOk;
    return status == kOk ? kVorhanden : status;
  }
  const bool bekannt = genau.has_value() && regeln_.verweis == Verweis::kNichtFolgen;
  if (bekannt) alt = *genau;
  const Fehlercode status = bekannt ? kOk : fs_.Status(ziel_, regeln_.verweis, alt);
  if (status == kNichtGefunden) return kOk;
  if (status != kOk) return status;
  // Ein Verweis an ihrer Stelle: das rename ersetzte ihn durch eine neue
  // Datei, und sein Ziel behielte still den alten Stand.
  if (alt.verweis) return kPfadNichtGefunden;
  // Nur eine gewöhnliche Datei wird ersetzt (nie ein Gerät wie /dev/stdout).
  zielOrdner_ = alt.ordner;
  if (!alt.gewoehnlich) return kZugriffVerweigert;
  // Eine schreibgeschützte Datei wird nicht über rename hinweg ersetzt.
  if (regeln_.verweis == Verweis::kFolgen) {
    if (Fehlercode code = fs_.Schreibrecht(ziel_)) return code;
  } else {
    int w = -1;
    if (Fehlercode code = fs_.Oeffnen(ziel_, Oeffnung::kPruefen, w)) return code;
    // Nur geöffnet, nichts geschrieben: das Schließen verliert nichts.
    (void)fs_.Schliessen(w);
  }
  vorhanden = true;
  return kOk;
}

bool Ersetzung::Zulaessig(std::string_view name) const {
  return regeln_.datenname ? BloserName(name) : !(name.empty() || name == "." || name == "..");
}

Fehlercode Ersetzung::Anfangen(std::string_view name) {
  Verwerfen();
  fehler_ = kOk;
  if (!Zulaessig(name)) return regeln_.datenname ? kPfadNichtGefunden : kZugriffVerweigert;
  Dateiangaben alt;
  bool vorhanden = false;
  if (Fehlercode code = Wiederholt(fs_, regeln_.versuche, [&] { return ZielPruefen(name, alt, vorhanden); }))
    return code;
  const bool rechteSetzen = vorhanden || regeln_.neueRechte != 0;
  if (!vorhanden && rechteSetzen) alt = fs_.NeueAngaben(regeln_.neueRechte);

  if (regeln_.signaleAufschieben) aufgeschoben_.emplace(signale_);
  std::string temp;
  int t = -1;
  if (Fehlercode code = Wiederholt(fs_, regeln_.versuche, [&] { return fs_.TempAnlegen(temp, t); })) {
    aufgeschoben_.reset();
    return code;
  }
  temp_ = temp;
  t_ = t;
  if (rechteSetzen) fs_.RechteUebernehmen(t_, alt);
  return kOk;
}

Fehlercode Ersetzung::Schreiben(std::string_view bytes) {
  if (fehler_ != kOk) return fehler_;
  if (t_ < 0) return fehler_ = kZugriffVerweigert;  // nicht angefangen
  fehler_ = fs_.Schreiben(t_, bytes);
  return fehler_;
}

Fehlercode Ersetzung::TempSchliessen(bool sichern) {
  Fehlercode code = fehler_;
  if (code == kOk && t_ < 0) code = kZugriffVerweigert;
  if (t_ >= 0) {
    if (code == kOk && sichern) code = fs_.Sichern(t_);
    const Fehlercode zu = fs_.Schliessen(t_);
    t_ = -1;
    if (code == kOk) code = zu;
  }
  if (code != kOk) Verwerfen();
  return code;
}

Fehlercode Ersetzung::Abschliessen() {
  // Ein zweites Mal (nach NeuesZiel) ist die Temporärdatei schon fertig.
  if (!Fertig()) {
    if (Fehlercode code = TempSchliessen(true)) return code;
  }
  if (temp_.empty()) return kZugriffVerweigert;
  const Fehlercode umbenannt =
      regeln_.nieErsetzen ? fs_.UmbenennenOhneErsetzen(temp_, ziel_) : fs_.Umbenennen(temp_, ziel_);
  // Der Name ist eben entstanden: die fertige Datei wartet auf einen anderen.
  if (umbenannt == kVorhanden && regeln_.nieErsetzen) return kVorhanden;
  if (umbenannt != kOk) {
    Verwerfen();
    return umbenannt;
  }
  temp_.clear();
  const Fehlercode code = fs_.OrdnerSichern();
  aufgeschoben_.reset();
  return code;
}

Fehlercode Ersetzung::NeuesZiel(std::string_view name) {
  if (!regeln_.nieErsetzen || !Fertig()) return kZugriffVerweigert;
  if (!Zulaessig(name)) return kZugriffVerweigert;
  Dateiangaben alt;
  bool vorhanden = false;
  const Fehlercode code = ZielPruefen(name, alt, vorhanden);
  if (code != kOk && code != kVorhanden) Verwerfen();
  return code;
}

Fehlercode Ersetzung::Uebergeben(std::string& ziel, std::string& temp) {
  // Noch kein fsync: das übernimmt der Stapel für alle zusammen.
  if (Fehlercode code = TempSchliessen(false)) return code;
  ziel = ziel_;
  temp = std::move(temp_);
  temp_.clear();
  aufgeschoben_.reset();
  return kOk;
}

void Ersetzung::Verwerfen() {
  if (t_ >= 0) {
    // Die Datei wird ohnehin entfernt; was das Schließen meldet, zählt nicht.
    (void)fs_.Schliessen(t_);
    t_ = -1;
  }
  if (!temp_.empty()) {
    // Gelingt das nicht, räumt der nächste Start sie als Temporärdatei weg
    // (im Datenordner); es zählt der Fehler, der zum Verwerfen führte.
    (void)fs_.Loeschen(temp_);
    temp_.clear();
  }
  aufgeschoben_.reset();
}
