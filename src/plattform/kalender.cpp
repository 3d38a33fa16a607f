// Die Uhr und der Kalender: Systemdatum in Ortszeit plus ein Abstand in
// ganzen Tagen; gerechnet wird über Tagnummern, so verschiebt keine
// Zeitumstellung ihn.
#include "plattform/kalender.h"

#include <ctime>
#include <utility>

namespace {

bool Schaltjahr(int jahr) { return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0; }

}  // namespace

int Kalender::Monatslaenge(int monat, int jahr) {
  static constexpr int kTage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // monat indexes the table unchecked, so callers must pass 1 to 12; 2/1900 gives 28, 2/2000 gives
  // 29.
  return (monat == 2 && Schaltjahr(jahr)) ? 29 : kTage[monat - 1];
}

std::time_t UhrLesen() { return std::time(nullptr); }

Ortszeit OrtszeitVon(std::time_t zeit) {
  std::tm t{};
  if (::localtime_r(&zeit, &t) == nullptr) return Ortszeit{1980, 1, 1, 0, 0, 0};
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  return Ortszeit{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

Kalender::Kalender(Quelle quelle) : quelle_(std::move(quelle)) {}

Datum Kalender::Systemdatum() { return DatumAm(UhrLesen()); }

Datum Kalender::DatumAm(std::time_t zeit) {
  const Ortszeit o = OrtszeitVon(zeit);
  Datum d;
  d.Tag = static_cast<std::uint8_t>(o.tag);
  d.Monat = static_cast<std::uint8_t>(o.monat);
  d.Jahr = static_cast<std::int16_t>(o.jahr);
  return d;
}

bool Kalender::DatumGueltig(int tag, int monat, int jahr) {
  return jahr >= 1980 && jahr <= 2099 && ImKalender(tag, monat, jahr);
}

bool Kalender::ImKalender(int tag, int monat, int jahr) {
  // The month is tested first, because Monatslaenge may only be asked about months 1 to 12.
  return monat >= 1 && monat <= 12 && tag >= 1 && tag <= Monatslaenge(monat, jahr);
}

// Tage seit dem 1.1.1970 im proleptisch gregorianischen Kalender; das Jahr
// beginnt für die Rechnung am 1. März, so steht der Schalttag am Ende.
long Kalender::TagNummer(int tag, int monat, int jahr) {
  const long j = monat <= 2 ? jahr - 1L : jahr;
  // Rounds down for negative years too, where plain division would round towards zero: j = -1
  // gives era -1 and year 399 within it.
  const long aera = (j >= 0 ? j : j - 399) / 400;
  const long jahrInAera = j - aera * 400;                                      // 0..399
  // March counts as 0 and February as 11; (153 * m + 2) / 5 is the number of days before month m,
  // so April (1) gives 31 and January (10) gives 306.
  const long tagImJahr = (153L * (monat > 2 ? monat - 3 : monat + 9) + 2) / 5 + tag - 1;  // 0..365
  const long tagInAera = jahrInAera * 365 + jahrInAera / 4 - jahrInAera / 100 + tagImJahr;
  // 400 years have 146097 days. For 1.1.1970: era 4, year 369, day 306, so 584388 + 135080 -
  // 719468 = 0.
  return aera * 146097 + tagInAera - 719468;
}

Datum Kalender::AusTagNummer(long n) {
  n += 719468;
  const long aera = (n >= 0 ? n : n - 146096) / 146097;
  const long tagInAera = n - aera * 146097;                                    // 0..146096
  // The corrections keep a leap day in its own year: day 1460 gives 1459 / 365 = 3, where 1460 /
  // 365 would already give 4.
  const long jahrInAera =
      (tagInAera - tagInAera / 1460 + tagInAera / 36524 - tagInAera / 146096) / 365;  // 0..399
  const long tagImJahr = tagInAera - (365 * jahrInAera + jahrInAera / 4 - jahrInAera / 100);
  const long mp = (5 * tagImJahr + 2) / 153;                                    // 0..11, ab März
  const long tag = tagImJahr - (153 * mp + 2) / 5 + 1;
  const long monat = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted with the previous year, so they get it back here.
  const long jahr = jahrInAera + aera * 400 + (monat <= 2 ? 1 : 0);
  Datum d;
  d.Tag = static_cast<std::uint8_t>(tag);
  d.Monat = static_cast<std::uint8_t>(monat);
  d.Jahr = static_cast<std::int16_t>(jahr);
  return d;
}

Datum Kalender::Heute() const {
  const Datum system = quelle_();
  // The source is asked on each call, so the shifted date moves on with the system date.
  return AusTagNummer(TagNummer(system.Tag, system.Monat, system.Jahr) + versatz_);
}

bool Kalender::Setzen(int tag, int monat, int jahr) {
  if (!DatumGueltig(tag, monat, jahr)) return false;
  const Datum system = quelle_();
  // With system date 10.3.2024, setting 1.3.2024 stores -9; a day later Heute returns 2.3.2024.
  versatz_ = TagNummer(tag, monat, jahr) - TagNummer(system.Tag, system.Monat, system.Jahr);
  return true;
}
