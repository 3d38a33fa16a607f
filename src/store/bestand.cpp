// Der Datenbestand: Kunden- und Artikeltabelle im Speicher, Laden und
// Speichern ihrer Dateien, freie Nummern und das Datum des Kalenders.
#include "store/bestand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "plattform/dateien.h"
#include "store/fehler.h"
#include "plattform/kalender.h"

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
std::string OrtMit(std::string_view operation, std::string_view name) {
  std::string ort(operation);
  ort += ' ';
  ort += name;
  return ort;
}

// Ende der Tabelle: der erste Satz mit Nummer 0; höchstens hinter dem
// letzten Platz, der einen Satz aufnehmen darf.
template <class Satz, class Nummer>
int EndeIn(const std::vector<Satz>& tabelle, int hoechstens, Nummer nummer) {
  for (int platz = 1; platz <= hoechstens; ++platz)
    if (nummer(tabelle[Index(platz, static_cast<int>(tabelle.size()))]) == 0) return platz;
  return hoechstens + 1;
}

// Sätze aus dem Dateiinhalt in die Tabelle (die vorher geleert wurde);
// false, wenn die Datei vor der Grenze mit einem unvollständigen Satz endet.
template <class Satz>
bool SaetzeUebernehmen(const std::string& inhalt, std::vector<Satz>& tabelle, int grenze) {
  const std::size_t groesse = static_cast<std::size_t>(Satz::kGroesse);
  std::size_t anzahl = inhalt.size() / groesse;
  if (anzahl > static_cast<std::size_t>(grenze)) anzahl = static_cast<std::size_t>(grenze);
  for (std::size_t i = 0; i < anzahl; ++i)
    std::memcpy(tabelle[i].bytes.data(), inhalt.data() + i * groesse, groesse);
  if (anzahl < tabelle.size()) tabelle[anzahl].bytes.fill(0);  // der Endesatz
  return anzahl == static_cast<std::size_t>(grenze) || inhalt.size() % groesse == 0;
}

template <class Satz>
std::string SaetzeBytes(const std::vector<Satz>& tabelle, int anzahl) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(anzahl) * Satz::kGroesse);
  for (int platz = 1; platz <= anzahl; ++platz) {
    const auto& b = tabelle[Index(platz, static_cast<int>(tabelle.size()))].bytes;
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

// Gibt die Sätze bis einschließlich des Endesatzes frei (leert sie). Hinter
// dem Endesatz liest niemand; jeder Bildschirm setzt dort einen frischen
// Satz, bevor er ihn braucht.
template <class Satz, class Nummer>
void Leeren(std::vector<Satz>& tabelle, Nummer nummer) {
  std::size_t i = 0;
  while (i < tabelle.size() && nummer(tabelle[i]) != 0) ++i;
  const std::size_t bis = std::min(i + 1, tabelle.size());
  std::memset(static_cast<void*>(tabelle.data()), 0, bis * sizeof(Satz));
}

// Der schnelle Weg beim Laden: die Datei unmittelbar in die Tabelle
// (höchstens grenze Sätze und ein Byte, das zeigt, ob mehr folgt); der Rest
// der Tabelle wird geleert. ganz = false: ein unvollständiger letzter Satz.
template <class Satz>
int DirektLaden(Dateien& d, std::string_view name, std::vector<Satz>& tabelle, int grenze, bool& ganz) {
  static_assert(sizeof(Satz) == Satz::kGroesse);
  const std::size_t groesse = Satz::kGroesse;
  char* ziel = reinterpret_cast<char*>(tabelle.data());
  const std::size_t voll = static_cast<std::size_t>(grenze) * groesse;
  std::size_t gelesen = 0;
  const int code = d.LesenIn(name, ziel, voll + 1, gelesen);
  if (code != kOk) return code;
  const std::size_t anzahl = std::min(gelesen / groesse, static_cast<std::size_t>(grenze));
  // Nur der Endesatz hinter dem letzten Satz muss frisch sein; er überdeckt
  // auch ein unvollständiges Satzende und das Prüfbyte.
  if (anzahl < tabelle.size()) std::memset(ziel + anzahl * groesse, 0, groesse);
  ganz = gelesen > voll || gelesen % groesse == 0;
  return kOk;
}

std::int16_t ArtikelNummer(const Artikel& a) { return a.Nr(); }

}  // namespace

Bestand::Bestand(Dateien& dateien, Kalender& kalender)
    : dateien_(dateien), kalender_(kalender), kunden_(kKundenPlaetze), artikel_(kArtikelPlaetze) {}

Kunde& Bestand::KundeIn(int platz) { return kunden_[Index(platz, kKundenPlaetze)]; }
const Kunde& Bestand::KundeIn(int platz) const { return kunden_[Index(platz, kKundenPlaetze)]; }
Artikel& Bestand::ArtikelIn(int platz) { return artikel_[Index(platz, kArtikelPlaetze)]; }
const Artikel& Bestand::ArtikelIn(int platz) const {
  return artikel_[Index(platz, kArtikelPlaetze)];
}

int Bestand::KundenEnde() const {
  return EndeIn(kunden_, kMaxKunden, [](const Kunde& k) { return k.Kundennummer(); });
}

int Bestand::ArtikelEnde() const {
  return EndeIn(artikel_, kMaxArtikel, [](const Artikel& a) { return a.Nr(); });
}

int Bestand::KundenPlatz(std::int16_t nummer) const {
  const int ende = KundenEnde();
  for (int platz = 1; platz < ende; ++platz)
    if (KundeIn(platz).Kundennummer() == nummer) return platz;
  return 0;
}

int Bestand::ArtikelPlatz(std::int16_t nr) const {
  const int ende = ArtikelEnde();
  for (int platz = 1; platz < ende; ++platz)
    if (ArtikelIn(platz).Nr() == nr) return platz;
  return 0;
}

void Bestand::Protokollieren(std::string eintrag) {
  if (protokoll != nullptr) protokoll->push_back(std::move(eintrag));
}

void Bestand::KundeEntfernen(int platz) {
  const int ende = KundenEnde();
  for (int i = platz; i < ende; ++i) KundeIn(i) = KundeIn(i + 1);
  KundeIn(ende).bytes.fill(0);
}

void Bestand::ArtikelEntfernen(int platz) {
  const int ende = ArtikelEnde();
  for (int i = platz; i < ende; ++i) ArtikelIn(i) = ArtikelIn(i + 1);
  ArtikelIn(ende).bytes.fill(0);
}

void Bestand::DatenNeuLaden() {
  Protokollieren("DatenNeuLaden");
  KundenLaden();
  // Die Artikeltabelle bleibt leer: nur der Endesatz auf Platz 1.
  Leeren(artikel_, ArtikelNummer);
}

void Bestand::ArtikelFreigeben() {
  Protokollieren("ArtikelFreigeben");
  Leeren(artikel_, ArtikelNummer);
}

void Bestand::KundenLaden() {
  const std::string ort = OrtMit("KundenLaden", kKundendatei);
  bool ganz = true;
  if (DirektLaden(dateien_, kKundendatei, kunden_, kMaxKunden, ganz) == kOk) {
    if (!ganz) FehlerAbbruch(kLesefehler, ort);
    return;
  }
  // Sonst der ausführliche Weg: fehlende Datei anlegen, Schreibweise
  // auflösen, Öffnen wiederholen.
  if (!dateien_.Existiert(kKundendatei)) {
    if (int code = dateien_.LeerAnlegen(kKundendatei)) FehlerAbbruch(code, ort);
  }
  std::string inhalt;
  if (int code = dateien_.Lesen(kKundendatei, inhalt)) FehlerAbbruch(code, ort);
  if (!SaetzeUebernehmen(inhalt, kunden_, kMaxKunden)) FehlerAbbruch(kLesefehler, ort);
}

void Bestand::KundenSpeichern() {
  Protokollieren("KundenSpeichern");
  const std::string bytes = SaetzeBytes(kunden_, KundenAnzahl());
  if (int code = dateien_.Schreiben(kKundendatei, bytes))
    FehlerAbbruch(code, OrtMit("KundenSpeichern", kKundendatei));
}

void Bestand::ArtikelLaden(std::string name) {
  Protokollieren("ArtikelLaden " + name);
  const std::string ort = OrtMit("ArtikelLaden", name);
  // Der Name stammt aus "Kunden.dat": er darf den Ordner nicht verlassen und
  // keine der eigenen Dateien treffen.
  if (!ArtikeldateiNameZulaessig(name)) FehlerAbbruch(kPfadNichtGefunden, ort);
  bool ganz = true;
  if (DirektLaden(dateien_, name, artikel_, kMaxArtikel, ganz) == kOk) {
    if (!ganz) FehlerAbbruch(kLesefehler, ort);
    return;
  }
  // Sonst der ausführliche Weg: fehlende Datei anlegen, Schreibweise
  // auflösen, Öffnen wiederholen.
  if (!dateien_.Existiert(name)) {
    if (int code = dateien_.LeerAnlegen(name)) FehlerAbbruch(code, ort);
  }
  std::string inhalt;
  if (int code = dateien_.Lesen(name, inhalt)) FehlerAbbruch(code, ort);
  if (!SaetzeUebernehmen(inhalt, artikel_, kMaxArtikel)) FehlerAbbruch(kLesefehler, ort);
}

void Bestand::ArtikelSpeichern(std::string name) {
  Protokollieren("ArtikelSpeichern " + name);
  const std::string ort = OrtMit("ArtikelSpeichern", name);
  if (!ArtikeldateiNameZulaessig(name)) FehlerAbbruch(kPfadNichtGefunden, ort);
  const std::string bytes = SaetzeBytes(artikel_, ArtikelAnzahl());
  if (int code = dateien_.Schreiben(name, bytes)) FehlerAbbruch(code, ort);
}

void Bestand::ArtikeldateiLoeschen(std::string name) {
  const std::string ort = OrtMit("ArtikeldateiLoeschen", name);
  if (!ArtikeldateiNameZulaessig(name)) FehlerAbbruch(kPfadNichtGefunden, ort);
  if (int code = dateien_.Loeschen(name)) FehlerAbbruch(code, ort);
}

std::int16_t Bestand::FreieKundennummer() const {
  // Kleinste Nummer ab 1, die kein Kunde hat; bei höchstens 2000 Kunden
  // liegt sie spätestens bei 2001.
  std::vector<bool> belegt(kKundenPlaetze + 1, false);
  const int ende = KundenEnde();
  for (int platz = 1; platz < ende; ++platz) {
    const int n = KundeIn(platz).Kundennummer();
    if (n >= 1 && n <= kKundenPlaetze) belegt[static_cast<std::size_t>(n)] = true;
  }
  int kandidat = 1;
  while (belegt[static_cast<std::size_t>(kandidat)]) ++kandidat;
  return static_cast<std::int16_t>(kandidat);
}

bool Bestand::KundennummerFrei(std::int16_t n) const { return n == 0 || KundenPlatz(n) == 0; }

std::int16_t Bestand::FreieArtikelnummer() const {
  std::vector<bool> belegt(kArtikelPlaetze + 1, false);
  const int ende = ArtikelEnde();
  for (int platz = 1; platz < ende; ++platz) {
    const int n = ArtikelIn(platz).Nr();
    if (n >= 1 && n <= kArtikelPlaetze) belegt[static_cast<std::size_t>(n)] = true;
  }
  int kandidat = 1;
  while (belegt[static_cast<std::size_t>(kandidat)]) ++kandidat;
  return static_cast<std::int16_t>(kandidat);
}

bool Bestand::ArtikelnummerFrei(std::int16_t n) const { return n == 0 || ArtikelPlatz(n) == 0; }

Datum Bestand::HeuteDatum() const { return kalender_.Heute(); }

void Bestand::SystemdatumSetzen(Datum d) {
  // Ein Datum, das der Kalender ablehnt, bleibt ohne Meldung.
  (void)kalender_.Setzen(d.Tag, d.Monat, d.Jahr);
}
