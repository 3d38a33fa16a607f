// Die Arbeitsdatei der Abrechnung in der Dateischicht: eine Textdatei, die
// während der ganzen Berechnung offen bleibt und Zeile für Zeile wächst.
#include "plattform/dateien.h"

Fehlercode Dateien::ArbeitsdateiAnlegen(std::string_view name) {
  if (!BloserName(name)) return kPfadNichtGefunden;
  if (Fehlercode code = Bereit()) return code;
  // Eine noch offene Datei eines früheren Laufs gehört zu nichts mehr; sie
  // wird gleich ersetzt.
  if (arbeit_ >= 0) {
    (void)fs_.Schliessen(arbeit_);
    arbeit_ = -1;
  }
  int h = -1;
  const Fehlercode code =
      MitWiederholung([&] { return fs_.Oeffnen(Aufloesen(name), Oeffnung::kErsetzen, h); });
  if (code != kOk) return code;
  arbeit_ = h;
  arbeitLaenge_ = 0;
  arbeitKaputt_ = kOk;
  return kOk;
}

Fehlercode Dateien::ArbeitsdateiAnfuegen(std::string_view bytes) {
  if (arbeit_ < 0) return kZugriffVerweigert;
  if (arbeitKaputt_ != kOk) return arbeitKaputt_;
  if (Fehlercode code = fs_.Schreiben(arbeit_, bytes)) {
    // Ein halb geschriebener Teil käme bei der Wiederholung doppelt in die
    // Datei. Lässt er sich nicht zurücknehmen, ist ihre Länge offen: dann
    // wird nichts mehr angefügt, und die Abrechnung endet wie nach
    // erschöpften Wiederholungen.
    arbeitKaputt_ = fs_.Kuerzen(arbeit_, arbeitLaenge_);
    return code;
  }
  arbeitLaenge_ += bytes.size();
  return kOk;
}

Fehlercode Dateien::ArbeitsdateiSchliessen() {
  if (arbeit_ < 0) return kOk;
  const int h = arbeit_;
  arbeit_ = -1;
  return fs_.Schliessen(h);
}
