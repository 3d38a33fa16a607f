// Der Datenbestand: Kunden- und Artikeltabelle im Speicher, Laden und
// Speichern ihrer Dateien, freie Nummern und das Datum des Kalenders. Beide
// Tabellen gehen durch dieselben Schablonen; sie unterscheiden sich nur in
// Satz, Nummernfeld und Grenze.
#include "store/bestand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "plattform/dateien.h"
#include "plattform/kalender.h"
#include "plattform/stapel.h"
#include "store/fehler.h"

namespace {

constexpr int kKundenPlaetze = kMaxKunden + 1;
constexpr int kArtikelPlaetze = kMaxArtikel + 1;
constexpr std::string_view kKundendatei = "Kunden.dat";

// Die eine Umrechnung von Platz (ab 1) in den Index des Vektors. Ein Platz
// außerhalb der Tabelle ist ein Programmfehler, kein Dateifehler.
std::size_t Index(int platz, int plaetze) {
  if (platz < 1 || platz > plaetze) {
    std::fprintf(stderr, "Platz %d außerhalb der Tabelle 1..%d\n", platz, plaetze);
    std::abort();
  }
  return static_cast<std::size_t>(platz - 1);
}

// Der Name bleibt, wie er in "Kunden.dat" steht: Konsole und stderr zeigen
// Steuercodes als ihre Glyphen, so erreicht keiner das Terminal.
Cp437Text OrtMit(const char* operation, const Cp437Text& name) {
  return CP437(operation) + CP437(" ") + name;
}

// Das Nummernfeld, an dem eine Tabelle endet.
std::int16_t Nummer(const Kunde& k) { return k.Kundennummer(); }
std::int16_t Nummer(const Artikel& a) { return a.Nr(); }

template <class Satz>
Satz& In(std::vector<Satz>& tabelle, int platz) {
  return tabelle[Index(platz, static_cast<int>(tabelle.size()))];
}
template <class Satz>
const Satz& In(const std::vector<Satz>& tabelle, int platz) {
  return tabelle[Index(platz, static_cast<int>(tabelle.size()))];
}

// Ende der Tabelle: der erste Satz mit Nummer 0; höchstens hinter dem
// letzten Platz, der einen Satz aufnehmen darf.
template <class Satz>
int EndeIn(const std::vector<Satz>& tabelle, int hoechstens) {
  for (int platz = 1; platz <= hoechstens; ++platz)
    if (Nummer(In(tabelle, platz)) == 0) return platz;
  return hoechstens + 1;
}

template <class Satz>
int PlatzIn(const std::vector<Satz>& tabelle, int hoechstens, std::int16_t nummer) {
  const int ende = EndeIn(tabelle, hoechstens);
  for (int platz = 1; platz < ende; ++platz)
    if (Nummer(In(tabelle, platz)) == nummer) return platz;
  return 0;
}

// Jeder spätere Satz rückt einen Platz vor, der Endesatz zuletzt.
template <class Satz>
void EntfernenAus(std::vector<Satz>& tabelle, int hoechstens, int platz) {
  const int ende = EndeIn(tabelle, hoechstens);
  for (int i = platz; i < ende; ++i) In(tabelle, i) = In(tabelle, i + 1);
  In(tabelle, ende).bytes.fill(0);
}

// Kleinste Nummer ab 1, die kein Satz hat; bei höchstens `hoechstens`
// Sätzen liegt sie spätestens bei hoechstens + 1.
template <class Satz>
std::int16_t FreieNummerIn(const std::vector<Satz>& tabelle, int hoechstens) {
  const int plaetze = hoechstens + 1;
  std::vector<bool> belegt(static_cast<std::size_t>(plaetze) + 1, false);
  const int ende = EndeIn(tabelle, hoechstens);
  for (int platz = 1; platz < ende; ++platz) {
    const int n = Nummer(In(tabelle, platz));
    if (n >= 1 && n <= plaetze) belegt[static_cast<std::size_t>(n)] = true;
  }
  int kandidat = 1;
  while (belegt[static_cast<std::size_t>(kandidat)]) ++kandidat;
  return static_cast<std::int16_t>(kandidat);
}

template <class Satz>
std::string SaetzeBytes(const std::vector<Satz>& tabelle, int anzahl) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(anzahl) * Satz::kGroesse);
  for (int platz = 1; platz <= anzahl; ++platz) {
    const auto& b = In(tabelle, platz).bytes;
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

// Gibt die Sätze bis einschließlich des Endesatzes frei (leert sie). Hinter
// dem Endesatz liest niemand; jeder Bildschirm setzt dort einen frischen
// Satz, bevor er ihn braucht.
template <class Satz>
void Leeren(std::vector<Satz>& tabelle) {
  static_assert(std::is_trivially_copyable_v<Satz>);
  std::size_t i = 0;
  while (i < tabelle.size() && Nummer(tabelle[i]) != 0) ++i;
  const std::size_t bis = std::min(i + 1, tabelle.size());
  std::memset(static_cast<void*>(tabelle.data()), 0, bis * sizeof(Satz));
}

// Lädt die Datei unmittelbar in die Tabelle: höchstens grenze Sätze und ein
// Byte, das zeigt, ob mehr folgt. Endet die Datei vor der Grenze mit einem
// unvollständigen Satz, ist das ein Lesefehler. Fehlercode.
template <class Satz>
int SaetzeLaden(Dateien& d, std::string_view name, std::vector<Satz>& tabelle, int grenze) {
  // Ein Satz ist nichts als seine Bytes: die Datei darf roh hinein.
  static_assert(std::is_trivially_copyable_v<Satz>);
  static_assert(sizeof(Satz) == Satz::kGroesse);
  const std::size_t groesse = Satz::kGroesse;
  const std::size_t voll = static_cast<std::size_t>(grenze) * groesse;
  char* ziel = reinterpret_cast<char*>(tabelle.data());
  std::size_t gelesen = 0;
  if (int code = d.Laden(name, ziel, voll + 1, gelesen)) return code;
  std::size_t anzahl = 0;
  const int code = SatzAnzahl(gelesen, groesse, grenze, anzahl);
  // Nur der Endesatz hinter dem letzten Satz muss frisch sein; er überdeckt
  // auch ein unvollständiges Satzende und das Prüfbyte.
  if (anzahl < tabelle.size()) std::memset(ziel + anzahl * groesse, 0, groesse);
  return code;
}

}  // namespace

int SatzAnzahl(std::size_t laenge, std::size_t groesse, int grenze, std::size_t& anzahl) {
  anzahl = std::min(laenge / groesse, static_cast<std::size_t>(grenze));
  if (anzahl < static_cast<std::size_t>(grenze) && laenge % groesse != 0) return kLesefehler;
  return kOk;
}

Bestand::Bestand(Dateien& dateien, Kalender& kalender)
    : dateien_(dateien),
      kalender_(kalender),
      stapel_(std::make_unique<Stapel>(dateien)),
      kunden_(kKundenPlaetze),
      artikel_(kArtikelPlaetze) {}

Bestand::~Bestand() = default;

Kunde& Bestand::KundeIn(int platz) { return In(kunden_, platz); }
const Kunde& Bestand::KundeIn(int platz) const { return In(kunden_, platz); }
Artikel& Bestand::ArtikelIn(int platz) { return In(artikel_, platz); }
const Artikel& Bestand::ArtikelIn(int platz) const { return In(artikel_, platz); }

int Bestand::KundenEnde() const { return EndeIn(kunden_, kMaxKunden); }
int Bestand::ArtikelEnde() const { return EndeIn(artikel_, kMaxArtikel); }

int Bestand::KundenPlatz(std::int16_t nummer) const { return PlatzIn(kunden_, kMaxKunden, nummer); }
int Bestand::ArtikelPlatz(std::int16_t nr) const { return PlatzIn(artikel_, kMaxArtikel, nr); }

void Bestand::KundeEntfernen(int platz) { EntfernenAus(kunden_, kMaxKunden, platz); }
void Bestand::ArtikelEntfernen(int platz) { EntfernenAus(artikel_, kMaxArtikel, platz); }

void Bestand::DatenNeuLaden() {
  KundenLaden();
  // Die Artikeltabelle bleibt leer: nur der Endesatz auf Platz 1.
  Leeren(artikel_);
}

void Bestand::ArtikelFreigeben() { Leeren(artikel_); }

void Bestand::KundenLaden() {
  if (int code = SaetzeLaden(dateien_, kKundendatei, kunden_, kMaxKunden))
    Abbrechen(code, OrtMit("KundenLaden", CP437(kKundendatei)));
}

void Bestand::KundenSpeichern() {
  VormerkungenFestschreiben();
  const std::string bytes = SaetzeBytes(kunden_, KundenAnzahl());
  if (int code = dateien_.Schreiben(kKundendatei, bytes))
    Abbrechen(code, OrtMit("KundenSpeichern", CP437(kKundendatei)));
}

void Bestand::ArtikelLaden(const Cp437Text& name) {
  const Cp437Text ort = OrtMit("ArtikelLaden", name);
  // Der Name stammt aus "Kunden.dat": er darf den Ordner nicht verlassen und
  // keine der eigenen Dateien treffen.
  if (!ArtikeldateiNameZulaessig(name.Bytes())) Abbrechen(kPfadNichtGefunden, ort);
  // Zwei Kunden mit derselben Artikeldatei: der zweite liest, was für den
  // ersten vorgemerkt ist.
  if (stapel_->Enthaelt(name.Bytes())) VormerkungenFestschreiben();
  if (int code = SaetzeLaden(dateien_, name.Bytes(), artikel_, kMaxArtikel)) Abbrechen(code, ort);
}

void Bestand::ArtikelSpeichern(const Cp437Text& name) {
  const Cp437Text ort = OrtMit("ArtikelSpeichern", name);
  if (!ArtikeldateiNameZulaessig(name.Bytes())) Abbrechen(kPfadNichtGefunden, ort);
  VormerkungenFestschreiben();
  const std::string bytes = SaetzeBytes(artikel_, ArtikelAnzahl());
  if (int code = dateien_.Schreiben(name.Bytes(), bytes)) Abbrechen(code, ort);
}

void Bestand::ArtikeldateiLoeschen(const Cp437Text& name) {
  const Cp437Text ort = OrtMit("ArtikeldateiLoeschen", name);
  if (!ArtikeldateiNameZulaessig(name.Bytes())) Abbrechen(kPfadNichtGefunden, ort);
  VormerkungenFestschreiben();
  if (int code = dateien_.Loeschen(name.Bytes())) Abbrechen(code, ort);
}

void Bestand::ArtikelVormerken(const Cp437Text& name) {
  const Cp437Text ort = OrtMit("ArtikelSpeichern", name);
  if (!ArtikeldateiNameZulaessig(name.Bytes())) Abbrechen(kPfadNichtGefunden, ort);
  const std::string bytes = SaetzeBytes(artikel_, ArtikelAnzahl());
  if (int code = stapel_->Vormerken(name.Bytes(), bytes)) Abbrechen(code, ort);
  if (stapel_->Voll()) VormerkungenFestschreiben();
}

void Bestand::VormerkungenFestschreiben() {
  if (int code = stapel_->Festschreiben())
    FehlerAbbruch(code, OrtMit("ArtikelSpeichern", Cp437Text::AusBytes(stapel_->Fehlername())));
}

void Bestand::StapelGrenzeSetzen(std::size_t bytes) { stapel_->GrenzeSetzen(bytes); }

void Bestand::Zuruecksetzen() {
  stapel_->Verwerfen();
  stapel_->GrenzeSetzen(Stapel::kGrenze);
  std::memset(static_cast<void*>(kunden_.data()), 0, kunden_.size() * sizeof(Kunde));
  std::memset(static_cast<void*>(artikel_.data()), 0, artikel_.size() * sizeof(Artikel));
  AktuellerKunde = 0;
}

Bestand::Einheit::Einheit(Bestand& bestand) : bestand_(bestand) {
  if (int code = bestand.dateien_.EinheitBeginnen())
    bestand.Abbrechen(code, OrtMit("SpeichernSperren", CP437("Datenordner")));
}

Bestand::Einheit::~Einheit() { bestand_.dateien_.EinheitBeenden(); }

void Bestand::Abbrechen(int code, const Cp437Text& ort) {
  // Die Meldung soll bedeuten, was sie beim einzelnen Speichern bedeutet:
  // alles davor ist gespeichert.
  VormerkungenFestschreiben();
  FehlerAbbruch(code, ort);
}

std::int16_t Bestand::FreieKundennummer() const { return FreieNummerIn(kunden_, kMaxKunden); }
bool Bestand::KundennummerFrei(std::int16_t n) const { return n == 0 || KundenPlatz(n) == 0; }

std::int16_t Bestand::FreieArtikelnummer() const { return FreieNummerIn(artikel_, kMaxArtikel); }
bool Bestand::ArtikelnummerFrei(std::int16_t n) const { return n == 0 || ArtikelPlatz(n) == 0; }

Datum Bestand::HeuteDatum() const { return kalender_.Heute(); }

void Bestand::SystemdatumSetzen(Datum d) {
  // Ein Datum, das der Kalender ablehnt, bleibt ohne Meldung.
  (void)kalender_.Setzen(d.Tag, d.Monat, d.Jahr);
}
