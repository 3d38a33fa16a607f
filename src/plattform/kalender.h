// Die Uhr und der Kalender: die Uhr der Maschine in Ortszeit, an einer
// Stelle gelesen (für das Datum wie für den Namen einer Sicherung), und das
// heutige Datum danach, verschoben um den Abstand in ganzen Tagen, den das
// Setzen des Datums festgelegt hat. Die Uhr der Maschine wird nie verändert.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// Ein Kalenderdatum; im Satz 4 Byte (Lage in store/datensatz.h).
struct Datum {
  std::uint8_t Tag = 0;    // 0: Datum nicht gesetzt
  std::uint8_t Monat = 0;
  std::int16_t Jahr = 0;
  bool Gesetzt() const { return Tag != 0; }
  bool operator==(const Datum&) const = default;
};

// Ein Zeitpunkt in Ortszeit, auf die Sekunde.
struct Ortszeit {
  int jahr = 0, monat = 0, tag = 0;
  int stunde = 0, minute = 0, sekunde = 0;
};

// Die Uhr der Maschine: Sekunden seit dem 1.1.1970 (UTC).
std::time_t UhrLesen();
// Der Zeitpunkt in Ortszeit; ohne bestimmbare Ortszeit der früheste Tag,
// den der Kalender kennt (1.1.1980, 0 Uhr).
Ortszeit OrtszeitVon(std::time_t zeit);

class Kalender {
 public:
  using Quelle = std::function<Datum()>;
  // quelle liefert das Systemdatum; ohne Angabe das Datum der Uhr.
  explicit Kalender(Quelle quelle = Systemdatum);

  Datum Heute() const;
  // Setzt das Datum; ein Datum, das es nicht gibt (Tag 0, Tag über der
  // Monatslänge, Monat 0 oder über 12), oder ein Jahr außerhalb 1980–2099
  // lässt den Kalender unverändert (Rückgabe false, sonst keine Meldung).
  bool Setzen(int tag, int monat, int jahr);

  static Datum Systemdatum();
  // Das Datum eines Zeitpunkts der Uhr in Ortszeit.
  static Datum DatumAm(std::time_t zeit);
  static bool DatumGueltig(int tag, int monat, int jahr);
  // Ob es den Tag im gregorianischen Kalender gibt: Monat 1 bis 12, Tag 1
  // bis zur Länge des Monats, in jedem Jahr.
  static bool ImKalender(int tag, int monat, int jahr);
  // Tage seit dem 1.1.1970 (proleptisch gregorianisch).
  static long TagNummer(int tag, int monat, int jahr);
  static long TagNummer(Datum d) { return TagNummer(d.Tag, d.Monat, d.Jahr); }
  // Die Tage des Monats (1 bis 12) im Jahr.
  static int Monatslaenge(int monat, int jahr);
  static Datum AusTagNummer(long n);

 private:
  Quelle quelle_;
  long versatz_ = 0;
};
