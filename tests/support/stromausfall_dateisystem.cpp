// Das Dateisystem, das an gewählter Stelle endet: das Zählen der Schritte,
// das Modell des Dauerhaften neben den weitergereichten Aufrufen, die
// Ausgänge eines Stromausfalls und das Zurücksetzen des Ordners auf einen.
#include "support/stromausfall_dateisystem.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Passes calls on to a wrapped file system, counts them as steps and can end the run at a chosen
// one by kill, exit, exception or simulated power loss. Beside the real files it keeps a model:
// ordner_ is the folder now, dauerhafterOrdner_ and dauerhafterInhalt_ are what has been synced,
// offen_ and veraendert_ record what has not. Files are tracked by number, so a rename moves a
// number and leaves content alone. Syncing shifts state to the durable side; a power loss builds
// possible mixtures of both sides and writes one back. The first successful OrdnerOeffnen fills
// the model, so it must come before other calls.
[[noreturn]] void Versagt(const std::string& was) {
  std::fprintf(stderr, "Stromausfall: %s\n", was.c_str());
  std::abort();
}

bool KannAnlegen(Oeffnung art) {
  return art == Oeffnung::kLeerAnlegen || art == Oeffnung::kAnhaengen || art == Oeffnung::kErsetzen;
}

std::string Liste(const std::vector<std::string>& teile) {
  if (teile.empty()) return "keiner";
  std::string text;
  for (const std::string& t : teile) text += (text.empty() ? "" : ", ") + t;
  return text;
}

}  // namespace

StromausfallDateisystem::StromausfallDateisystem(Dateisystem& innen)
    : FehlerDateisystem(innen), innen_(innen) {}

void StromausfallDateisystem::EndeBei(int n, Ende art, int code, Stelle stelle) {
  endeBei_ = n;
  endeArt_ = art;
  endeCode_ = code;
  endeStelle_ = stelle;
}

// Only calls for the chosen place count down, and true comes exactly once: with 3 set, the counter
// goes 2, 1, 0 and the third call is due. A count of 0 or less never becomes due.
bool StromausfallDateisystem::Faellig(Stelle stelle) {
  return stelle == endeStelle_ && endeBei_ > 0 && --endeBei_ == 0;
}

// Runs before the wrapped call, so an end at step n finds the n-1 earlier steps carried out and
// the nth not begun.
void StromausfallDateisystem::Schritt() {
  ++schritte_;
  if (Faellig(Stelle::kSchritt)) Enden();
}

// Only kFehler lets the process go on, by throwing to the caller. SIGKILL cannot be caught and
// _exit skips destructors and exit handlers, so no cleanup code can tidy the folder before the
// next run looks at it.
void StromausfallDateisystem::Enden() {
  endeBei_ = 0;
  switch (endeArt_) {
    case Ende::kTod:
      ::raise(SIGKILL);
      break;
    case Ende::kStromausfall:
      Stromausfall();
      break;
    case Ende::kFehler:
      throw Schrittfehler();
  }
  ::_exit(endeCode_);
}

// Numbers are not reused, so an old folder state cannot point to a newer file by mistake. The
// content passed in counts as durable at once.
int StromausfallDateisystem::NeueDatei(std::string inhalt) {
  const int datei = naechsteDatei_++;
  dauerhafterInhalt_[datei] = std::move(inhalt);
  return datei;
}

// Uses a read handle of its own, so the positions of the handles under test do not move, and goes
// to innen_ directly, so reading for the model does not count as a step. After false, inhalt may
// hold only a part.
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

// A file that still has a name is read from the real folder. Without one, the copy made by
// NamenVerlieren counts, and without such a copy the file had no unsynced change when it lost its
// name, so the durable content is taken.
std::string StromausfallDateisystem::JetzigerInhalt(int datei) {
  for (const auto& [name, d] : ordner_) {
    if (d != datei) continue;
    std::string inhalt;
    if (!InhaltLesen(name, inhalt)) Versagt("nicht lesbar: " + name);
    return inhalt;
  }
  const auto o = ohneNamen_.find(datei);
  return o != ohneNamen_.end() ? o->second : dauerhafterInhalt_.at(datei);
}

// Must run before the delete or rename, because afterwards the content can no longer be reached by
// name. Nothing is copied if the file is unchanged or another name still leads to it. If the
// following call fails, the copy does no harm: JetzigerInhalt prefers the name.
void StromausfallDateisystem::NamenVerlieren(const std::string& name) {
  const auto it = ordner_.find(name);
  if (it == ordner_.end() || !veraendert_.count(it->second)) return;
  for (const auto& [n, d] : ordner_)
    if (d == it->second && n != name) return;
  if (!InhaltLesen(name, ohneNamen_[it->second])) Versagt("nicht lesbar: " + name);
}

void StromausfallDateisystem::Veraendert(int handle) {
  const auto h = handles_.find(handle);
  if (h != handles_.end() && h->second >= 0) veraendert_.insert(h->second);
}

void StromausfallDateisystem::Zuruecksetzen(const Ordnerabbild& abbild) {
  dauerhafterInhalt_.clear();
  veraendert_.clear();
  ohneNamen_.clear();
  ordner_.clear();
  offen_.clear();
  for (const auto& [name, inhalt] : abbild) ordner_[name] = NeueDatei(inhalt);
  dauerhafterOrdner_ = ordner_;
}

void StromausfallDateisystem::Einlesen() {
  eingelesen_ = true;
  std::vector<std::string> namen;
  if (innen_.Eintraege(namen) != kOk) Versagt("der Ordner lässt sich nicht lesen");
  Ordnerabbild abbild;
  for (const std::string& n : namen) {
    Dateiangaben a;
    if (innen_.Status(n, Verweis::kNichtFolgen, a) != kOk || !a.gewoehnlich) continue;
    if (!InhaltLesen(n, abbild[n])) Versagt("nicht lesbar: " + n);
  }
  Zuruecksetzen(abbild);
}

// The first outcome loses everything unsynced, and Stromausfall relies on it being in front. Four
// fixed cases are followed by the partial prefixes of the folder steps and by random mixtures: 3
// open steps and 1 changed file give 4 + 2 + 8 = 14 candidates, fewer once equal images are
// merged.
std::vector<StromausfallDateisystem::Ausgang> StromausfallDateisystem::Ausgaenge() {
  // Die Dateien, deren jetziger Inhalt nicht der dauerhafte ist.
  std::map<int, std::string> jetzt;
  for (const int d : veraendert_) {
    std::string inhalt = JetzigerInhalt(d);
    // A file rewritten with the same bytes is marked as changed but offers no choice, so it is
    // left out.
    if (inhalt != dauerhafterInhalt_.at(d)) jetzt.emplace(d, std::move(inhalt));
  }
  const std::size_t m = offen_.size();

  std::vector<Ausgang> ausgaenge;
  // Replays the chosen steps on the durable folder. Say x is file 1, a temporary file 2 was
  // created and then renamed to x. If only the rename stays, x becomes file 2, with its durable
  // content unless 2 is in inhalte; if only the creation stays, x is still file 1 and the
  // temporary name exists beside it.
  auto bauen = [&](const std::string& was, const std::vector<bool>& schritte,
                   const std::set<int>& inhalte) {
    std::map<std::string, int> ordner = dauerhafterOrdner_;
    std::vector<std::string> bleiben, neuerInhalt;
    for (std::size_t i = 0; i < m; ++i) {
      if (!schritte[i]) continue;
      const Ordnerschritt& s = offen_[i];
      bleiben.push_back(s.beschreibung);
      if (!s.alt.empty()) ordner.erase(s.alt);
      if (s.datei < 0)
        ordner.erase(s.name);
      else
        ordner[s.name] = s.datei;
    }
    Ausgang a;
    for (const auto& [name, datei] : ordner) {
      const bool neu = inhalte.count(datei) > 0;
      if (neu) neuerInhalt.push_back(name);
      a.abbild[name] = neu ? jetzt.at(datei) : dauerhafterInhalt_.at(datei);
    }
    // Ein Anfang der Folge (auch keiner oder alle): so hinterlässt es ein
    // Dateisystem, das die Ordnerschritte in ihrer Folge schreibt.
    a.geordnet = std::is_partitioned(schritte.begin(), schritte.end(), [](bool b) { return b; });
    for (Ausgang& b : ausgaenge)
      if (b.abbild == a.abbild) {
        // The same image can come from an ordered and an unordered choice; one ordered way to it
        // is enough to count it as ordered.
        b.geordnet = b.geordnet || a.geordnet;
        return;
      }
    a.wie = was;
    if (m > 0) a.wie += "; Ordnerschritte, die bleiben: " + Liste(bleiben);
    if (!jetzt.empty()) a.wie += "; ungesicherter Inhalt, der bleibt: " + Liste(neuerInhalt);
    ausgaenge.push_back(std::move(a));
  };

  std::set<int> alleInhalte;
  for (const auto& [d, inhalt] : jetzt) alleInhalte.insert(d);
  bauen("alles zurück", std::vector<bool>(m, false), {});
  bauen("alle Ordnerschritte bleiben", std::vector<bool>(m, true), {});
  bauen("alles bleibt", std::vector<bool>(m, true), alleInhalte);
  bauen("der ungesicherte Inhalt bleibt", std::vector<bool>(m, false), alleInhalte);
  for (std::size_t k = 1; k < m; ++k) {
    std::vector<bool> anfang(m, false);
    std::fill(anfang.begin(), anfang.begin() + static_cast<long>(k), true);
    bauen("die ersten " + std::to_string(k), anfang, {});
  }
  // The seed depends on the step count, so a run ended at the same step draws the same mixtures
  // again, while other steps draw different ones.
  std::mt19937 zufall(kSaat + static_cast<std::uint32_t>(schritte_));
  const std::size_t mischungen = std::min<std::size_t>(2 * (m + jetzt.size()), 8);
  for (std::size_t i = 0; i < mischungen; ++i) {
    std::vector<bool> schritte(m);
    for (std::size_t s = 0; s < m; ++s) schritte[s] = (zufall() & 1) != 0;
    std::set<int> inhalte;
    for (const auto& [d, inhalt] : jetzt)
      if (zufall() & 1) inhalte.insert(d);
    bauen("Mischung " + std::to_string(i + 1), schritte, inhalte);
  }
  return ausgaenge;
}

void StromausfallDateisystem::Stromausfall() {
  const std::vector<Ausgang> ausgaenge = Ausgaenge();
  if (beimAusfall) beimAusfall(ausgaenge);
  Stromausfall(ausgaenge.front());
}

// Works on innen_ directly, so rebuilding the folder triggers no further steps. Names missing from
// the outcome are deleted and the others rewritten in full; entries outside the model, such as
// links, stay untouched. Afterwards the outcome itself is the durable state.
void StromausfallDateisystem::Stromausfall(const Ausgang& ausgang) {
  // Offene Handles gibt es nach dem Ausfall nicht mehr.
  for (const auto& [handle, datei] : handles_) (void)innen_.Schliessen(handle);
  handles_.clear();
  for (const auto& [name, datei] : ordner_)
    if (!ausgang.abbild.count(name) && innen_.Loeschen(name) != kOk) Versagt("nicht zu löschen: " + name);
  for (const auto& [name, inhalt] : ausgang.abbild) {
    int h = -1;
    if (innen_.Oeffnen(name, Oeffnung::kErsetzen, h) != kOk) Versagt("nicht zu ersetzen: " + name);
    const int geschrieben = innen_.Schreiben(h, inhalt);
    if (innen_.Schliessen(h) != kOk || geschrieben != kOk) Versagt("nicht zu schreiben: " + name);
  }
  Zuruecksetzen(ausgang.abbild);
}

Fehlercode StromausfallDateisystem::OrdnerOeffnen() {
  const Fehlercode code = FehlerDateisystem::OrdnerOeffnen();
  // Reads the folder in only once; doing it again on a later open would declare unsynced changes
  // durable.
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
    if (innen_.Status(n, Verweis::kNichtFolgen, a) == kOk && a.gewoehnlich) {
      it = ordner_.emplace(n, NeueDatei()).first;
      offen_.push_back({"Anlegen " + n, n, it->second, {}});
    }
  }
  // The value -1 marks a handle outside the model; Veraendert and Sichern pass over it.
  handles_[handle] = it == ordner_.end() ? -1 : it->second;
  if (art == Oeffnung::kErsetzen) Veraendert(handle);  // gekürzt
  return kOk;
}

Fehlercode StromausfallDateisystem::TempAnlegen(std::string& name, int& handle) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::TempAnlegen(name, handle);
  if (code != kOk) return code;
  const int datei = NeueDatei();
  ordner_[name] = datei;
  offen_.push_back({"Anlegen " + name, name, datei, {}});
  handles_[handle] = datei;
  return kOk;
}

Fehlercode StromausfallDateisystem::Schreiben(int handle, std::string_view bytes) {
  Schritt();
  if (NameVon(handle).rfind(kTempPraefix, 0) == 0 && Faellig(Stelle::kTempHalb)) {
    (void)FehlerDateisystem::Schreiben(handle, bytes.substr(0, bytes.size() / 2));
    // Marked before the end so that a power loss here can keep the half written: of 5 bytes, the
    // first 2.
    Veraendert(handle);
    Enden();
  }
  const Fehlercode code = FehlerDateisystem::Schreiben(handle, bytes);
  Veraendert(handle);  // auch gescheitert kann ein Teil geschrieben sein
  return code;
}

Fehlercode StromausfallDateisystem::Kuerzen(int handle, std::uint64_t laenge) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::Kuerzen(handle, laenge);
  Veraendert(handle);
  return code;
}

// Makes the content durable but not the name: a new file can still vanish in a power loss until
// OrdnerSichern has succeeded.
Fehlercode StromausfallDateisystem::Sichern(int handle) {
  Schritt();
  const Fehlercode code = FehlerDateisystem::Sichern(handle);
  const auto h = handles_.find(handle);
  if (code != kOk || h == handles_.end() || h->second < 0) return code;
  const int datei = h->second;
  if (veraendert_.erase(datei)) {
    dauerhafterInhalt_[datei] = JetzigerInhalt(datei);
    ohneNamen_.erase(datei);
  }
  return kOk;
}

// Settles the content of the changed files only; offen_ stays, so folder steps still wait for
// OrdnerSichern.
Fehlercode StromausfallDateisystem::DateisystemSichern() {
  Schritt();
  const Fehlercode code = FehlerDateisystem::DateisystemSichern();
  if (code != kOk) return code;
  for (const int datei : veraendert_) dauerhafterInhalt_[datei] = JetzigerInhalt(datei);
  veraendert_.clear();
  ohneNamen_.clear();
  return kOk;
}

// Closing makes nothing durable; the file stays in veraendert_ until it is synced.
Fehlercode StromausfallDateisystem::Schliessen(int handle) {
  Schritt();
  handles_.erase(handle);
  return FehlerDateisystem::Schliessen(handle);
}

Fehlercode StromausfallDateisystem::Umbenennen(std::string_view alt, std::string_view neu) {
  Schritt();
  if (Faellig(Stelle::kUmbenennen)) Enden();
  const std::string a(alt), n(neu);
  // The file being replaced at the target loses its name, and a power loss that undoes the rename
  // may bring it back, so its unsynced content is saved first.
  if (a != n) NamenVerlieren(n);
  const Fehlercode code = FehlerDateisystem::Umbenennen(alt, neu);
  if (code != kOk) return code;
  Umbenannt(a, n, "Umbenennen ");
  return kOk;
}

void StromausfallDateisystem::Umbenannt(const std::string& a, const std::string& n, const std::string& wie) {
  const auto it = ordner_.find(a);
  const int datei = it == ordner_.end() ? -1 : it->second;  // -1: kein Name des Modells mehr
  if (it != ordner_.end()) ordner_.erase(it);
  if (datei < 0)
    ordner_.erase(n);
  else
    ordner_[n] = datei;
  offen_.push_back({wie + a + " → " + n, n, datei, a});
}

Fehlercode StromausfallDateisystem::UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) {
  Schritt();
  if (Faellig(Stelle::kUmbenennen)) Enden();
  // Gelingt es, gab es neu nicht: kein Name geht verloren.
  const Fehlercode code = FehlerDateisystem::UmbenennenOhneErsetzen(alt, neu);
  if (code != kOk) return code;
  // The model still knows a file under this name although the wrapped call reported success, so
  // the two contradict each other and the run is aborted.
  if (ordner_.count(std::string(neu))) Versagt("ohne Ersetzen über eine Datei benannt: " + std::string(neu));
  Umbenannt(std::string(alt), std::string(neu), "Neu benennen ");
  return kOk;
}

Fehlercode StromausfallDateisystem::Loeschen(std::string_view name) {
  Schritt();
  const std::string n(name);
  NamenVerlieren(n);
  const Fehlercode code = FehlerDateisystem::Loeschen(name);
  if (code != kOk) return code;
  ordner_.erase(n);
  // The file's durable content is kept, since a power loss can undo the deletion as long as this
  // step is open.
  offen_.push_back({"Löschen " + n, n, -1, {}});
  return kOk;
}

Fehlercode StromausfallDateisystem::OrdnerSichern() {
  Schritt();
  const Fehlercode code = FehlerDateisystem::OrdnerSichern();
  if (code != kOk) return code;
  dauerhafterOrdner_ = ordner_;
  offen_.clear();
  // Eine Datei ohne Namen und ohne Handle kommt nicht wieder.
  std::set<int> gebraucht;
  for (const auto& [name, datei] : ordner_) gebraucht.insert(datei);
  // A deleted file that is still open keeps its entries, because a later write and sync through
  // the handle look them up by number.
  for (const auto& [handle, datei] : handles_) gebraucht.insert(datei);
  std::erase_if(dauerhafterInhalt_, [&](const auto& e) { return !gebraucht.count(e.first); });
  std::erase_if(ohneNamen_, [&](const auto& e) { return !gebraucht.count(e.first); });
  std::erase_if(veraendert_, [&](int d) { return !gebraucht.count(d); });
  return kOk;
}
