// Die Ausfuhren als Tabelle: ein Kopf und Zeilen typisierter Zellen, aus
// denen jedes Ziel (CSV, XLSX) seine Datei macht. Jede Zelle trägt auch
// ihren Text in der CSV, so dass alle Ziele dieselben Werte zeigen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/cp437.h"
#include "plattform/dateisystem.h"
#include "plattform/kalender.h"

struct Tabellenzelle {
  enum class Art {
    Leer,    // nichts: ein nicht gesetztes Datum, eine unbekannte Zahl
    Text,    // ein Text (UTF-8), auch ein Datum, das es nicht gibt
    Zahl,    // eine ganze Zahl: wert
    Betrag,  // ein Betrag in Pfennigen, wie die CSV ihn gerundet zeigt: wert
    Datum,   // ein Datum, das es gibt: datum
  };
  Art art = Art::Leer;
  std::string text;       // das Feld der CSV (UTF-8, noch ohne Anführungszeichen)
  std::int64_t wert = 0;  // Zahl, Betrag
  ::Datum datum;          // Datum

  static Tabellenzelle AusText(std::string utf8);
  // Ein Text aus einem Satz (CP437), wie CsvText.
  static Tabellenzelle AusCp437(const Cp437Text& cp437);
  static Tabellenzelle AusZahl(long long n);
  // Ein Betrag, gerundet wie CsvBetrag; passt der gerundete Wert nicht in
  // Pfennige (nur aus beschädigten Sätzen), ist die Tabellenzelle ihr Text.
  static Tabellenzelle AusBetrag(long double x);
  // Tag 0: leer; ein Datum, das kein Kalender hat (30.2., Tag 32, Monat 0
  // oder 13, ein Jahr vor 1900): der Text der CSV.
  static Tabellenzelle AusDatum(::Datum d);
};

// Ein Datum, das es im Kalender gibt (Monat 1–12, Tag bis zur
// Monatslänge), in den Jahren, die eine Tabellenkalkulation kennt (1900–9999).
bool EchtesDatum(::Datum d);

// Wohin eine Ausfuhr ihre Tabelle gibt: erst den Kopf, dann jede Zeile.
// Ein Fehler (etwa der Senke dahinter) bricht die Ausfuhr ab.
class Tabellenziel {
 public:
  virtual ~Tabellenziel() = default;
  [[nodiscard]] virtual Fehlercode Kopf(const std::vector<std::string_view>& spalten) = 0;
  [[nodiscard]] virtual Fehlercode Zeile(const std::vector<Tabellenzelle>& zellen) = 0;
};
