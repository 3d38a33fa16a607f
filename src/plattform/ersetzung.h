// Das eine atomare Ersetzen einer Datei, für die Dateien des Datenordners
// (Dateien::Schreiben, der Stapel) wie für die Ziele der Befehle (die
// CSV-Datei nach -o, das Archiv der Sicherung): Temporärdatei im Ordner
// des Ziels, Inhalt in Stücken, fsync, Rechte der alten Datei, rename,
// fsync des Ordners. Worin sich die beiden unterscheiden, sagen die Regeln.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plattform/dateisystem.h"
#include "plattform/senke.h"
#include "plattform/signale.h"

// So oft wird ein Öffnen im Datenordner versucht, mit dieser Pause dazwischen.
inline constexpr int kOeffnenVersuche = 5;
inline constexpr int kWiederholPauseMs = 20;

// Führt einen Versuch aus, bis er gelingt oder die Versuche aufgebraucht
// sind; es zählt der Code des letzten Versuchs.
template <class Versuch>
Fehlercode Wiederholt(Dateisystem& fs, int versuche, Versuch versuch) {
  Fehlercode code = kOk;
  for (int i = 0; i < versuche; ++i) {
    code = versuch();
    if (code == kOk) return kOk;
    if (i + 1 < versuche) fs.Pause(kWiederholPauseMs);
  }
  return code;
}

// Der tatsächliche Name im Ordner (Dateien::Aufloesen, für einen bloßen
// Namen in einem offenen Ordner). Gibt es den genauen Namen, stehen seine
// Angaben (ohne einem Verweis zu folgen) in genauAngaben, wenn gegeben.
std::string NameAufloesen(Dateisystem& fs, std::string_view name,
                          std::optional<Dateiangaben>* genauAngaben = nullptr);

// Die Regeln eines Ersetzens.
struct Ersetzungsregeln {
  // true: ein bloßer Name (BloserName, sonst 3), dessen Schreibweise
  // aufgelöst wird; false: jeder Name außer "", "." und ".." (sonst 5),
  // genau so geschrieben.
  bool datenname;
  // kNichtFolgen: ein Verweis an Stelle des Ziels ist 3, das Schreibrecht
  // prüft ein Öffnen (Oeffnung::kPruefen). kFolgen: Art, Besitzer, Rechte
  // und Schreibrecht sind die seines Ziels (Dateisystem::Schreibrecht), und
  // das rename ersetzt den Verweis selbst.
  Verweis verweis;
  // So oft werden die Prüfung des Ziels und das Anlegen der Temporärdatei
  // versucht.
  int versuche;
  // Ohne alte Datei: die Rechte (vor der umask) der neuen, mit dem Prozess
  // als Besitzer; 0: die, mit denen die Temporärdatei entsteht.
  std::uint32_t neueRechte;
  // Beendende Signale warten, solange die Temporärdatei besteht
  // (Signale::Aufschub); danach wirken sie, wie sie eingestellt sind.
  bool signaleAufschieben;
  // true: nie ein vorhandenes Ziel ersetzen. Besteht der Name (als was
  // auch immer), ist Anfangen kVorhanden; das rename ersetzt nichts
  // (Dateisystem::UmbenennenOhneErsetzen), und entstand der Name seit
  // Anfangen, ist Abschliessen kVorhanden und die fertige Temporärdatei
  // wartet auf einen anderen Namen (NeuesZiel).
  bool nieErsetzen = false;
};

// Eine Datei des Datenordners: sie folgt keinem Verweis.
inline constexpr Ersetzungsregeln kDatendatei{true, Verweis::kNichtFolgen, kOeffnenVersuche, 0, false};
// Das Ziel eines Befehls außerhalb der Dateischicht: Rechte durch einen
// Verweis, eine neue Datei 0666 ohne die umask, kein zweiter Versuch.
inline constexpr Ersetzungsregeln kZieldatei{false, Verweis::kFolgen, 1, 0666, true};
// Eine neue Datei neben anderen (das Archiv einer Sicherung): wie
// kZieldatei, doch keine vorhandene wird ersetzt.
inline constexpr Ersetzungsregeln kNeueZieldatei{false, Verweis::kNichtFolgen, 1, 0666, true, true};

// Ein Ersetzen vom Anfangen bis zum Abschließen. Jeder Fehlercode (bis
// auf den des Sicherns des Ordners am Schluss) lässt das Ziel, wie es war,
// und entfernt die Temporärdatei (kVorhanden nach nieErsetzen lässt sie
// für einen anderen Namen); ebenso Verwerfen und das Ende des Objekts vor
// dem Abschließen.
class Ersetzung : public Senke {
 public:
  // Das Dateisystem des Ordners, in dem das Ziel liegt (geöffnet), muss das
  // Ersetzen überleben; signale schiebt auf, wenn die Regeln es wollen.
  Ersetzung(Dateisystem& fs, const Ersetzungsregeln& regeln, Signale& signale = Signaldienst());
  ~Ersetzung() override;
  Ersetzung(const Ersetzung&) = delete;
  Ersetzung& operator=(const Ersetzung&) = delete;

  // Prüft Name und alte Datei (eine gewöhnliche, die beschrieben werden
  // darf; ein Ordner, Rohr, Gerät: 5), legt die Temporärdatei an und gibt
  // ihr Besitzer und Rechte der alten oder die einer neuen. Fehlercode.
  Fehlercode Anfangen(std::string_view name);
  // Hängt ein Stück an die Temporärdatei.
  Fehlercode Schreiben(std::string_view bytes) override;
  // fsync, schließen, rename über das Ziel, fsync des Ordners. Scheitert
  // erst dieser, ist das Ziel schon ersetzt, nur vielleicht nicht dauerhaft.
  // Nach nieErsetzen kann es kVorhanden sein (siehe dort).
  Fehlercode Abschliessen();
  // Nach nieErsetzen, wenn Abschliessen kVorhanden war: ein anderer Name
  // für das Ziel (geprüft wie bei Anfangen, kVorhanden auch hier); danach
  // wieder Abschliessen. Vorher oder ohne nieErsetzen: 5.
  Fehlercode NeuesZiel(std::string_view name);
  // Für den Stapel: schließt die Temporärdatei ohne fsync und überlässt
  // sie dem Aufrufer, der sie selbst über ihr Ziel benennt (oder entfernt).
  Fehlercode Uebergeben(std::string& ziel, std::string& temp);
  // Entfernt die Temporärdatei; das Ziel bleibt, wie es war.
  void Verwerfen();

  // Der Name des Ziels im Ordner (nach Anfangen).
  const std::string& Ziel() const { return ziel_; }
  // Nach einem Anfangen, das am Ziel scheiterte (5): ob es ein Ordner ist.
  bool ZielIstOrdner() const { return zielOrdner_; }
  // Der Fehler des ersten gescheiterten Schreibens; kOk: keiner.
  Fehlercode Fehler() const { return fehler_; }

 private:
  // Ein Versuch der Prüfung des Ziels.
  Fehlercode ZielPruefen(std::string_view name, Dateiangaben& alt, bool& vorhanden);
  // Schließt die Temporärdatei; sichern: vorher fsync.
  Fehlercode TempSchliessen(bool sichern);
  // Ob name als Ziel zulässig ist (nach den Regeln).
  bool Zulaessig(std::string_view name) const;
  // Die Temporärdatei ist gesichert und geschlossen (Abschliessen) und
  // wartet auf ihr rename.
  bool Fertig() const { return t_ < 0 && !temp_.empty(); }

  Dateisystem& fs_;
  const Ersetzungsregeln regeln_;
  Signale& signale_;
  std::string ziel_;
  std::string temp_;  // leer: keine Temporärdatei
  int t_ = -1;        // ihr Handle, -1: geschlossen
  Fehlercode fehler_ = kOk;
  bool zielOrdner_ = false;
  std::optional<Signale::Aufschub> aufgeschoben_;  // solange die Temporärdatei besteht
};
