// Fuzz-Ziel der Lader: beliebige Bytes als "Kunden.dat" oder als
// Artikeldatei, geladen und wieder gespeichert. Entweder hält das Programm
// mit Code 100 an, weil die Datei mit einem unvollständigen Satz endet, oder
// die Sätze vor dem ersten mit Nummer 0 (höchstens 2000 bzw. 999) kommen
// Byte für Byte zurück.
//
// Byte 0 der Eingabe: Bit 0 Kunden (1) oder Artikel (0); Bit 1 "groß": der
// Rest wird wiederholt, bis die Datei um die Satzgrenze herum endet (die
// Bits 2–7 verschieben das Ende in Schritten von 17 Byte).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzzumgebung.h"
#include "store/bestand.h"
#include "store/datensatz.h"
#include "store/fehler.h"
#include "store/real48.h"
#include "ui/zahlformat.h"

namespace {

std::int16_t Int16(const std::string& s, std::size_t versatz) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(
      static_cast<unsigned char>(s[versatz]) | (static_cast<unsigned char>(s[versatz + 1]) << 8)));
}

// Ein Real48 mit Exponent ungleich 0 ist im breiteren Typ genau darstellbar
// und muss beim Zurückschreiben dieselben Bytes ergeben.
void Real48Pruefen(const std::uint8_t* bytes) {
  const long double x = Real48Lesen(bytes);
  (void)BetragText(x, 6, 2);
  if (bytes[0] == 0) {
    if (x != 0) Befund("Real48 mit Exponent 0 ist nicht 0");
    return;
  }
  std::uint8_t zurueck[6] = {};
  if (!Real48Schreiben(x, zurueck)) Befund("gelesener Real48 lässt sich nicht schreiben");
  if (std::memcmp(zurueck, bytes, 6) != 0) Befund("Real48 kommt nicht Byte für Byte zurück");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 1) return 0;
  const bool kunden = (daten[0] & 1) != 0;
  const int satz = kunden ? Kunde::kGroesse : Artikel::kGroesse;
  const int grenze = kunden ? kMaxKunden : kMaxArtikel;
  const std::size_t nummer = kunden ? Kunde::kKundennummer : Artikel::kNr;
  // Ein Puffer für alle Läufe: die großen Dateien (850 KB) nicht jedes Mal
  // neu belegen. Die Wiederholung verdoppelt sich, statt Stück für Stück
  // anzuhängen; das Ergebnis ist dasselbe.
  static std::string inhalt;
  inhalt.assign(reinterpret_cast<const char*>(daten + 1), groesse - 1);
  if ((daten[0] & 2) != 0) {
    if (inhalt.empty()) return 0;
    const std::size_t ziel = static_cast<std::size_t>(grenze - 1) * static_cast<std::size_t>(satz) +
                             static_cast<std::size_t>(daten[0] >> 2) * 17;
    if (inhalt.size() >= ziel) {
      inhalt.resize(ziel);
    } else {
      inhalt.reserve(ziel);
      while (2 * inhalt.size() <= ziel) inhalt.append(inhalt);
      inhalt.append(inhalt, 0, ziel - inhalt.size());
    }
  }

  const std::string name = kunden ? "Kunden.dat" : "1.dat";
  FuzzLauf lauf;
  FuzzOrdner& ordner = lauf.ordner;
  ordner.Schreiben(name, inhalt);
  Bestand& bestand = ordner.bestand;

  const std::size_t ganze = inhalt.size() / static_cast<std::size_t>(satz);
  const bool ladbar = inhalt.size() % static_cast<std::size_t>(satz) == 0 ||
                      ganze >= static_cast<std::size_t>(grenze);
  // Erwartet: die Sätze bis vor den ersten mit Nummer 0, höchstens die Grenze.
  std::size_t erwartet = 0;
  while (erwartet < ganze && erwartet < static_cast<std::size_t>(grenze) &&
         Int16(inhalt, erwartet * static_cast<std::size_t>(satz) + nummer) != 0)
    ++erwartet;

  FehlerBehandlungSetzen(&AbbruchWerfen);
  try {
    if (kunden)
      bestand.DatenNeuLaden();
    else
      bestand.ArtikelLaden(Cp437Text::AusBytes(name));
  } catch (const AbbruchAusgeloest& a) {
    FehlerBehandlungSetzen(nullptr);
    if (ladbar || a.code != kLesefehler) Befund("Laden endet mit Code " + std::to_string(a.code));
    return 0;
  }
  if (!ladbar) Befund("eine Datei mit unvollständigem Satz wurde geladen");
  const std::size_t geladen =
      static_cast<std::size_t>(kunden ? bestand.KundenAnzahl() : bestand.ArtikelAnzahl());
  if (geladen != erwartet)
    Befund(std::to_string(geladen) + " Sätze geladen, erwartet " + std::to_string(erwartet));

  // Jedes Feld jedes Satzes lesen, wie es die Bildschirme tun.
  for (int platz = 1; platz <= static_cast<int>(geladen); ++platz) {
    if (kunden) {
      const Kunde& k = bestand.KundeIn(platz);
      for (const auto& t : {k.Vorname(), k.Name(), k.Strasse(), k.PlzOrt(), k.Telefon()})
        if (t.size() > 30) Befund("Kundentext länger als 30");
      if (k.Artikeldatei().size() > 12) Befund("Artikeldatei länger als 12");
      (void)ZahlText(k.Kundennummer(), 0);
    } else {
      const Artikel& a = bestand.ArtikelIn(platz);
      if (a.Bezeichnung().size() > 22 || a.wo().size() > 4) Befund("Artikeltext zu lang");
      Real48Pruefen(&a.bytes[Artikel::kePreis]);
      Real48Pruefen(&a.bytes[Artikel::kvPreis]);
      for (const Datum d : {a.eDatum(), a.vDatum(), a.zDatum()})
        (void)(ZahlText(d.Tag, 2) + ZahlText(d.Monat, 2) + ZahlText(d.Jahr, 4));
    }
  }

  try {
    if (kunden)
      bestand.KundenSpeichern();
    else
      bestand.ArtikelSpeichern(Cp437Text::AusBytes(name));
  } catch (const AbbruchAusgeloest& a) {
    Befund("Speichern endet mit Code " + std::to_string(a.code));
  }
  FehlerBehandlungSetzen(nullptr);

  // Unmittelbar aus dem Speicher: große Dateien nicht noch einmal kopieren.
  const std::string* zurueck = ordner.Inhalt(name);
  if (zurueck == nullptr) Befund("gespeicherte Datei fehlt");
  if (*zurueck != std::string_view(inhalt).substr(0, erwartet * static_cast<std::size_t>(satz)))
    Befund("die geladenen Sätze kommen nicht Byte für Byte zurück");
  return 0;
}
