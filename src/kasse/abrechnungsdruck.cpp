// Die Abrechnung als Text in "rechen.dat" und ihr Ausdruck: die Datei
// enthält genau die gedruckte Seite, Zeichen in CP437, Zeilenende CR LF.
#include "kasse/abrechnungsdruck.h"

#include <string>
#include <string_view>
#include <utility>

#include "ui/programm.h"
#include "plattform/dateien.h"
#include "plattform/drucker.h"
#include "store/fehler.h"
#include "plattform/cp437.h"
#include "ui/zahlformat.h"

namespace {

constexpr std::string_view kName = "rechen.dat";
// So oft wird ein Schreiben, das Lesen der Datei und ein Druckauftrag
// versucht; danach gilt die Abrechnung als nicht gedruckt.
constexpr int kVersuche = 3;
// Pause vor einem neuen Druckauftrag (der Drucker wird vielleicht gerade
// eingeschaltet).
constexpr int kDruckpauseMs = 500;
// Eine Zeile wird höchstens so lang gelesen, der Rest der Zeile verworfen.
constexpr std::size_t kZeilenlaenge = 255;

const Cp437Text& Senkrecht() {
  static const Cp437Text s = CP437("║");
  return s;
}

// Eine Rahmenzeile der Tabelle über die sechs Spalten (Ecken als UTF-8).
Cp437Text Rahmenzeile(std::string_view links, std::string_view mitte, std::string_view rechts) {
  static const Cp437Text waagrecht = CP437("═");
  Cp437Text z = CP437(links);
  const int breiten[] = {5, 5, 22, 13, 13, 13};
  for (int i = 0; i < 6; ++i) {
    for (int n = 0; n < breiten[i]; ++n) z += waagrecht;
    z += CP437(i < 5 ? mitte : rechts);
  }
  return z;
}

// Hängt eine Zeile samt CR LF an; ein misslungenes Schreiben wird wiederholt.
// Die Zeile folgt der Regel des Druckers, so hält die Datei genau die
// gedruckte Seite, und kein Steuercode aus den Daten teilt sie.
bool ZeileSchreiben(Programm& p, const Cp437Text& text) {
  const Cp437Text zeile = Druckbar(text) + CP437("\r\n");
  Dateien& d = p.bestand.DateienSchicht();
  for (int versuch = 0; versuch < kVersuche; ++versuch)
    if (d.ArbeitsdateiAnfuegen(zeile.Bytes()) == kOk) return true;
  return false;
}

Cp437Text Zeitraum(Datum von, Datum bis) {
  return CP437("Abrechnung vom ") + DatumKurz(von) + CP437(" bis zum ") + DatumKurz(bis);
}

// Eine Zeile an den Drucker, Text und Zeilenende je mit Wiederholung.
bool ZeileDrucken(Drucker& d, const Cp437Text& zeile) {
  bool ok = false;
  for (int versuch = 0; versuch < kVersuche && !ok; ++versuch) ok = d.TextAusgeben(zeile);
  if (!ok) return false;
  ok = false;
  for (int versuch = 0; versuch < kVersuche && !ok; ++versuch) ok = d.ZeilenEnde();
  return ok;
}

// Ein Druckauftrag aus dem Inhalt der Datei, Zeile für Zeile.
bool AuftragDrucken(Drucker& d, const Cp437Text& inhalt) {
  std::size_t anfang = 0;
  while (anfang < inhalt.size()) {
    std::size_t ende = inhalt.find('\n', anfang);
    const std::size_t naechste = ende == Cp437Text::npos ? inhalt.size() : ende + 1;
    if (ende == Cp437Text::npos) ende = inhalt.size();
    Cp437Text zeile = inhalt.substr(anfang, ende - anfang);
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    if (zeile.size() > kZeilenlaenge) zeile = zeile.substr(0, kZeilenlaenge);
    if (!ZeileDrucken(d, zeile)) {
      d.Verwerfen();
      return false;
    }
    anfang = naechste;
  }
  return d.DruckEnde();
}

}  // namespace

bool AbrechnungKopf(Programm& p, Datum von, Datum bis) {
  if (int code = p.bestand.DateienSchicht().ArbeitsdateiAnlegen(kName))
    FehlerAbbruch(code, CP437("AbrechnungKopf rechen.dat"));
  return ZeileSchreiben(p, {}) && ZeileSchreiben(p, Zeitraum(von, bis)) &&
         ZeileSchreiben(p, Rahmenzeile("╔", "╦", "╗")) &&
         ZeileSchreiben(p, CP437("║Kunde║A.Nr.║               Artikel║Einkaufspreis║"
                                 "Verkaufspreis║Verkaufsdatum║")) &&
         ZeileSchreiben(p, Rahmenzeile("╠", "╬", "╣"));
}

bool AbrechnungZeile(Programm& p, std::int16_t kundennummer, const Artikel& a) {
  const Cp437Text& senkrecht = Senkrecht();
  const Cp437Text bezeichnung = a.Bezeichnung();
  const Datum v = a.vDatum();
  Cp437Text z;
  z.reserve(96);
  z += senkrecht;
  z += ZahlText(kundennummer, 5);
  z += senkrecht;
  z += ZahlText(a.Nr(), 5);
  z += senkrecht;
  if (bezeichnung.size() < 22) z += Cp437Text(22 - bezeichnung.size(), ' ');
  z += bezeichnung;
  z += senkrecht;
  z += BetragText(a.ePreis(), 13, 2);
  z += senkrecht;
  z += BetragText(a.vPreis(), 13, 2);
  z += senkrecht;
  z += ZahlText(v.Tag, 5);
  z += CP437(".");
  z += ZahlText(v.Monat, 2);
  z += CP437(".");
  z += ZahlText(v.Jahr, 4);
  z += senkrecht;
  return ZeileSchreiben(p, z);
}

bool AbrechnungFuss(Programm& p, const Abrechnungssummen& summen) {
  const bool ok = ZeileSchreiben(p, Rahmenzeile("╚", "╩", "╝")) &&
                  ZeileSchreiben(p, CP437("Gesamteinnahmen: ") + BetragText(summen.einnahmen, 0, 2)) &&
                  ZeileSchreiben(p, CP437("Gesamtausgaben:  ") + BetragText(summen.ausgaben, 0, 2)) &&
                  ZeileSchreiben(p, CP437("Gesamtgewinn:    ") + BetragText(summen.Gewinn(), 0, 2)) &&
                  ZeileSchreiben(p, {});
  if (!ok) return false;
  if (int code = p.bestand.DateienSchicht().ArbeitsdateiSchliessen())
    FehlerAbbruch(code, CP437("AbrechnungFuss rechen.dat"));
  return true;
}

bool AbrechnungDrucken(Programm& p) {
  Konsole& k = p.konsole;
  k.ZeilenEnde();
  k.TextAusgeben(CP437("Die Abrechnung wird gedruckt"));
  k.ZeilenEnde();
  p.tastatur.Warten(1000);

  Dateien& d = p.bestand.DateienSchicht();
  bool gedruckt = false;
  for (int versuch = 0; versuch < kVersuche && !gedruckt; ++versuch) {
    if (versuch > 0) p.tastatur.Warten(kDruckpauseMs);
    // Jeder Versuch liest die Datei neu: der Drucker bekommt sie ganz.
    std::string inhalt;
    if (d.Lesen(kName, inhalt) != kOk) continue;
    gedruckt = AuftragDrucken(p.drucker, Cp437Text::AusBytes(std::move(inhalt)));
  }
  if (int code = d.Loeschen(kName)) FehlerAbbruch(code, CP437("AbrechnungDrucken rechen.dat"));
  return gedruckt;
}

void AbrechnungVerwerfen(Programm& p) {
  Dateien& d = p.bestand.DateienSchicht();
  if (int code = d.ArbeitsdateiSchliessen()) FehlerAbbruch(code, CP437("Abrechnung rechen.dat"));
  if (int code = d.Loeschen(kName)) FehlerAbbruch(code, CP437("Abrechnung rechen.dat"));
}
