// Die Datensätze Kunde (425 Byte), Artikel (54 Byte) und Datum (4 Byte):
// jeder Satz behält seine gelesenen Bytes; ein Feld wird nur neu kodiert,
// wenn ein Bildschirm es ändert. So kommen Reserviert, Bytes hinter einer
// Textlänge und ungewöhnliche Real48-Bytes unverändert zurück in die Datei.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "plattform/cp437.h"
#include "plattform/kalender.h"


// Ein Textfeld string[N] an Versatz V: ein Längenbyte, dann N Zeichen CP437.
// Ein Längenbyte über N gilt als N und wird beim Zurückschreiben so gelassen.
struct TextFeldLage {
  int versatz;
  int kapazitaet;
};

class Kunde {
 public:
  // Byte-Lage (Versatz, Größe):
  //   0 31 Vorname string[30]     31 31 Name string[30]
  //  62 31 Strasse string[30]     93 31 PlzOrt string[30]
  // 124 31 Telefon string[30]    155  2 Kundennummer int16 LE
  // 157 13 Artikeldatei string[12]  170 255 Reserviert
  static constexpr int kGroesse = 425;
  static constexpr TextFeldLage kVorname{0, 30}, kName{31, 30}, kStrasse{62, 30},
      kPlzOrt{93, 30}, kTelefon{124, 30}, kArtikeldatei{157, 12};
  static constexpr int kKundennummer = 155;
  static constexpr int kReserviert = 170;

  std::array<std::uint8_t, kGroesse> bytes{};

  Cp437Text Vorname() const { return Text(kVorname); }
  Cp437Text Name() const { return Text(kName); }
  Cp437Text Strasse() const { return Text(kStrasse); }
  Cp437Text PlzOrt() const { return Text(kPlzOrt); }
  Cp437Text Telefon() const { return Text(kTelefon); }
  Cp437Text Artikeldatei() const { return Text(kArtikeldatei); }
  std::int16_t Kundennummer() const;

  void SetzeVorname(const Cp437Text& s) { SetzeText(kVorname, s); }
  void SetzeName(const Cp437Text& s) { SetzeText(kName, s); }
  void SetzeStrasse(const Cp437Text& s) { SetzeText(kStrasse, s); }
  void SetzePlzOrt(const Cp437Text& s) { SetzeText(kPlzOrt, s); }
  void SetzeTelefon(const Cp437Text& s) { SetzeText(kTelefon, s); }
  void SetzeArtikeldatei(const Cp437Text& s) { SetzeText(kArtikeldatei, s); }
  void SetzeKundennummer(std::int16_t n);

  Cp437Text Text(TextFeldLage f) const;
  // Schreibt Länge und Zeichen (gekürzt auf die Kapazität); Bytes hinter
  // der neuen Länge bleiben, wie sie waren.
  void SetzeText(TextFeldLage f, const Cp437Text& s);
};

class Artikel {
 public:
  // Byte-Lage (Versatz, Größe):
  //  0 23 Bezeichnung string[22]  23 2 Nr int16 LE
  // 25  6 ePreis Real48           31 6 vPreis Real48
  // 37  4 eDatum   41 4 vDatum   45 4 zDatum (Tag, Monat, Jahr int16 LE)
  // 49  5 wo string[4]
  static constexpr int kGroesse = 54;
  static constexpr TextFeldLage kBezeichnung{0, 22}, kWo{49, 4};
  static constexpr int kNr = 23, kePreis = 25, kvPreis = 31, keDatum = 37,
                       kvDatum = 41, kzDatum = 45;

  std::array<std::uint8_t, kGroesse> bytes{};

  Cp437Text Bezeichnung() const { return Text(kBezeichnung); }
  Cp437Text wo() const { return Text(kWo); }
  std::int16_t Nr() const;
  long double ePreis() const;
  long double vPreis() const;
  Datum eDatum() const { return DatumAn(keDatum); }
  Datum vDatum() const { return DatumAn(kvDatum); }
  Datum zDatum() const { return DatumAn(kzDatum); }

  void SetzeBezeichnung(const Cp437Text& s) { SetzeText(kBezeichnung, s); }
  void Setzewo(const Cp437Text& s) { SetzeText(kWo, s); }
  void SetzeNr(std::int16_t n);
  // Ein Betrag, den Real48 nicht fassen kann, beendet das Programm über
  // FehlerAbbruch mit kReal48Ueberlauf.
  void SetzeePreis(long double x);
  void SetzevPreis(long double x);
  void SetzeeDatum(Datum d) { SetzeDatum(keDatum, d); }
  void SetzevDatum(Datum d) { SetzeDatum(kvDatum, d); }
  void SetzezDatum(Datum d) { SetzeDatum(kzDatum, d); }

  Cp437Text Text(TextFeldLage f) const;
  void SetzeText(TextFeldLage f, const Cp437Text& s);
  Datum DatumAn(int versatz) const;
  void SetzeDatum(int versatz, Datum d);
};
