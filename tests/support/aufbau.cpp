// Der Aufbau der Testdaten: der Grund nach Wahl, darüber Aufzeichnung,
// Schichten und die geöffnete Dateischicht.
#include "support/aufbau.h"

#include "support/tempordner.h"

namespace {

// Der Datenordner, wenn der Grund ein gegebenes Dateisystem ist.
class OhneOrdner : public Datenordner {
 public:
  // Each override ends in Fehlt(), so this class gives Testdaten::ordner something valid to refer
  // to, and only using it throws.
  void Schreiben(const std::string&, std::string_view) const override { Fehlt(); }
  std::string Lesen(const std::string&) const override { Fehlt(); }
  bool Existiert(const std::string&) const override { Fehlt(); }
  std::vector<std::string> Namen() const override { Fehlt(); }
  Ordnerabbild Abbild() const override { Fehlt(); }
  void Loeschen(const std::string&) const override { Fehlt(); }
  void Umbenennen(const std::string&, const std::string&) const override { Fehlt(); }
  const std::filesystem::path& Pfad() const override { Fehlt(); }

 private:
  // Because of [[noreturn]], the overrides above need no return value after the call.
  [[noreturn]] static void Fehlt() {
    throw std::logic_error("Testdaten über einem gegebenen Dateisystem: kein Datenordner anzusehen");
  }
};

}  // namespace

Testdaten::Grundlage Testdaten::Anlegen(const Aufbau& aufbau) {
  Grundlage g;
  switch (aufbau.art_) {
    case Aufbau::Art::kSpeicher:
      g.speicher = std::make_unique<SpeicherDateisystem>();
      g.ordner = std::make_unique<Speicherordner>(*g.speicher);
      g.dateisystem = g.speicher.get();
      break;
    // Both kinds share one path. The folder object comes first, because the file system is built
    // from its Pfad().
    case Aufbau::Art::kTemp:
    case Aufbau::Art::kPfad:
      if (aufbau.art_ == Aufbau::Art::kTemp)
        g.ordner = std::make_unique<TempOrdner>();
      else
        g.ordner = std::make_unique<Pfadordner>(aufbau.pfad_);
      g.echt = std::make_unique<OrdnerDateisystem>(g.ordner->Pfad().string());
      g.dateisystem = g.echt.get();
      break;
    case Aufbau::Art::kGrund:
      g.ordner = std::make_unique<OhneOrdner>();
      // Borrowed, not owned: the given file system must outlive the Testdaten.
      g.dateisystem = aufbau.grund_;
      break;
  }
  return g;
}

// Reads schichten_ and aufzeichnung, so the initializer of dateien may call it only because both
// are declared earlier.
Dateisystem& Testdaten::Oberste() {
  if (schichten_.empty()) return aufzeichnung;
  return *schichten_.back();
}

Testdaten::Testdaten(const Aufbau& aufbau)
    : behandlung_(aufbau.behandlung_),
      grundlage_(Anlegen(aufbau)),
      heute(aufbau.heute_),
      ordner(*grundlage_.ordner),
      aufzeichnung(*grundlage_.dateisystem),
      schichten_([&] {
        std::vector<std::unique_ptr<Dateisystem>> s;
        // With layers A and B, A gets the recorder and B gets A, and Oberste() then returns B. The
        // references survive growth of the vector, since the layers live on the heap.
        for (const auto& bau : aufbau.schichten_) s.push_back(bau(s.empty() ? aufzeichnung : *s.back()));
        return s;
      }()),
      kalender([h = aufbau.heute_] { return h; }),
      dateien(Oberste()),
      bestand(dateien, kalender),
      protokoll(aufzeichnung.protokoll) {
  // Set before Oeffnen(), so that OhneAufzeichnung() also covers the accesses made while opening.
  aufzeichnung.aufzeichnen = aufbau.aufzeichnen_;
  if (behandlung_ != nullptr) FehlerBehandlungSetzen(behandlung_);
  if (aufbau.vorbereiten_) aufbau.vorbereiten_(ordner);
  if (dateien.Oeffnen() != kOk) throw std::runtime_error("Dateien::Oeffnen");
  if (aufbau.sperren_ && !dateien.Sperren()) throw std::runtime_error("Dateien::Sperren");
}

SpeicherDateisystem& Testdaten::Speicher() const {
  // The pointer is set only for kSpeicher, so this also throws for a file system given through
  // Grund().
  if (!grundlage_.speicher) throw std::logic_error("Testdaten: der Datenordner liegt nicht im Speicher");
  return *grundlage_.speicher;
}

Testdaten::~Testdaten() {
  // Sets nullptr, not whatever handler was installed before construction.
  if (behandlung_ != nullptr) FehlerBehandlungSetzen(nullptr);
}
