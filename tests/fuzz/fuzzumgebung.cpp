// Die Plattform der Fuzz-Ziele und der Lauf des ganzen Programms über ihr.
#include "fuzzumgebung.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/hauptprogramm.h"
#include "store/bestand.h"
#include "store/fehler.h"
#include "plattform/cp437.h"
#include "plattform/kalender.h"

void Befund(const std::string& text) {
  std::fprintf(stderr, "BEFUND: %s\n", text.c_str());
  std::abort();
}

// ---- Tastatur ----

void TastenSchreiben(SkriptTastatur& tastatur, const std::uint8_t* daten, std::size_t laenge) {
  // The flag outlives single keys: with FF 41 FF FF FF 42, 41 goes in as typed ahead, FF FF gives
  // key 255 still typed ahead, and the fifth byte, followed by 42, switches back, so 42 is an
  // ordinary key. A lone FF as the last byte only flips the flag and yields no key.
  bool voraus = false;
  for (std::size_t i = 0; i < laenge; ++i) {
    std::uint8_t code = daten[i];
    if (code == 0xFF) {
      if (i + 1 >= laenge || daten[i + 1] != 0xFF) {
        voraus = !voraus;
        continue;
      }
      ++i;
    }
    if (voraus) tastatur.VorausCode(code);
    else tastatur.Code(code);
  }
}

// ---- Drucker und Arbeitsdatei ----

bool PruefDrucker::Abgeben(const std::vector<Cp437Text>& zeilen) {
  for (const Cp437Text& z : zeilen)
    for (std::uint8_t c : z.Codes())
      if (c < 0x20) Befund("Steuercode " + std::to_string(c) + " in einer Druckzeile");
  return true;
}

Fehlercode PruefDateisystem::Oeffnen(std::string_view name, Oeffnung art, int& handle) {
  const Fehlercode code = DurchreichDateisystem::Oeffnen(name, art, handle);
  // The handle is remembered only after a successful open, so a failed one leaves the previous
  // state; files opened in other modes pass through unchecked.
  if (code == kOk && art == Oeffnung::kErsetzen) arbeitsdatei_ = handle;
  return code;
}

Fehlercode PruefDateisystem::Schreiben(int handle, std::string_view bytes) {
  if (handle == arbeitsdatei_) {
    // Each single write has to be one complete line: text and CR LF sent in two calls would be
    // reported. The length test comes first because size() - 2 would wrap around for shorter
    // input.
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n")
      Befund("Zeile der Arbeitsdatei ohne CR LF am Ende");
    // A second CR LF inside the same write is caught here, as 13 and 10 are below 32. The cast
    // keeps codes from 128 up from counting as negative where char is signed.
    for (const char zeichen : bytes.substr(0, bytes.size() - 2))
      if (const auto c = static_cast<unsigned char>(zeichen); c < 0x20)
        Befund("Steuercode " + std::to_string(c) + " in einer Zeile von rechen.dat");
  }
  return DurchreichDateisystem::Schreiben(handle, bytes);
}

Fehlercode PruefDateisystem::Schliessen(int handle) {
  // Forgotten whether or not closing succeeds, so that a later file given the same handle number
  // is not checked as the work file.
  if (handle == arbeitsdatei_) arbeitsdatei_ = -1;
  return DurchreichDateisystem::Schliessen(handle);
}

// ---- Ordner ----

// Die Behandlung von FehlerAbbruch setzt jedes Ziel selbst, je Lauf.
FuzzOrdner::FuzzOrdner() try
    : daten(Aufbau().Gesperrt().OhneAufzeichnung().Schicht<PruefDateisystem>().Behandlung(nullptr)),
      dateisystem(daten.Speicher()) {
} catch (const std::exception&) {
  // Reaching the end of a constructor's function-try handler would rethrow the exception; the
  // abort comes first, so the message is what remains.
  Befund("Fuzz-Ordner lässt sich nicht öffnen");
}

void FuzzOrdner::Leeren() {
  // Before the files go, so that pending changes and the open work file are dealt with while their
  // storage still exists. After ProgrammLaufen this call does nothing.
  Abschliessen();
  dateisystem.Leeren();
  daten.kalender = Kalender([h = daten.heute] { return h; });
  leer_ = true;
}

void FuzzOrdner::Schreiben(const std::string& name, std::string_view bytes) {
  if (!BloserName(name)) Befund("Ziel schreibt keinen bloßen Namen: " + name);
  dateisystem.Ablegen(name, bytes);
}

void FuzzOrdner::Abschliessen() {
  if (abgeschlossen_) return;
  bestand.Zuruecksetzen();
  // Im Speicher scheitert das Schließen nie; ein Lauf endet hier ohnehin.
  (void)daten.dateien.ArbeitsdateiSchliessen();
  abgeschlossen_ = true;
}

FuzzLauf::FuzzLauf()
    : ordner([]() -> FuzzOrdner& {
        // Built on the first run and then shared by all later ones.
        static FuzzOrdner umgebung;
        return umgebung;
      }()) {
  // Endete der vorige Lauf ohne den Abbau (eine Ausnahme durch den
  // Fuzzer hindurch), wird hier nachgeholt.
  if (!ordner.leer_) {
    // Forces Abschliessen to do its work even if the flag was already set; otherwise leftovers of
    // the earlier run could survive.
    ordner.abgeschlossen_ = false;
    ordner.Leeren();
  }
  ordner.leer_ = false;
  ordner.abgeschlossen_ = false;
}

FuzzLauf::~FuzzLauf() { ordner.Leeren(); }

// ---- Lauf ----

Laufergebnis ProgrammLaufen(FuzzOrdner& ordner, const std::uint8_t* tasten, std::size_t n) {
  PruefDrucker drucker;
  Umgebung u(ordner.daten, Aufbau().Druck(drucker));
  TastenSchreiben(u.tastatur, tasten, n);
  FehlerBehandlungSetzen(&AbbruchWerfen);
  Laufergebnis ergebnis;
  // Running out of keys is a normal end and leaves abgebrochen false. Other exceptions pass
  // through, and the next FuzzLauf catches up on the cleanup if needed.
  try {
    Hauptprogramm(u.p);
  } catch (const SkriptLeer&) {
  } catch (const AbbruchAusgeloest& a) {
    ergebnis.abgebrochen = true;
    ergebnis.code = a.code;
    ergebnis.ort = a.ort;
  }
  FehlerBehandlungSetzen(nullptr);
  // Drops only what is pending; the files stay until Leeren, so InvariantenSichern can still
  // compare them.
  ordner.Abschliessen();
  return ergebnis;
}

void InvariantenSichern(const Ordnerabbild& vorher, const FuzzOrdner& ordner, bool abgebrochen) {
  const auto fehler = InvariantenPruefen(vorher, ordner.Abbild(), abgebrochen);
  if (fehler.empty()) return;
  std::string text;
  for (const auto& f : fehler) text += "\n  " + f;
  Befund("Invariante verletzt:" + text);
}

// ---- Ein gültiger Bestand ----

namespace {

std::string Bytes(const auto& satz) {
  // The explicit length keeps zero bytes inside the record.
  return std::string(reinterpret_cast<const char*>(satz.bytes.data()), satz.bytes.size());
}

std::string KundeBytes(int nummer, std::string_view vorname, std::string_view name) {
  Kunde k;
  k.SetzeVorname(CP437(vorname));
  k.SetzeName(CP437(name));
  k.SetzeStrasse(CP437("Lindenweg 3"));
  k.SetzePlzOrt(CP437("12345 Quendel"));
  k.SetzeTelefon(CP437("0815"));
  k.SetzeKundennummer(static_cast<std::int16_t>(nummer));
  k.SetzeArtikeldatei(CP437(std::to_string(nummer) + ".dat"));
  return Bytes(k);
}

std::string ArtikelBytes(int nr, const Cp437Text& bezeichnung, long double e, long double v,
                         Datum vd, Datum zd) {
  Artikel a;
  a.SetzeBezeichnung(bezeichnung);
  a.SetzeNr(static_cast<std::int16_t>(nr));
  a.SetzeePreis(e);
  a.SetzevPreis(v);
  a.SetzeeDatum(Datum{1, 12, 2026});
  a.SetzevDatum(vd);
  a.SetzezDatum(zd);
  a.Setzewo(CP437("R1"));
  return Bytes(a);
}

}  // namespace

const Ordnerabbild& GueltigerBestand() {
  static const Ordnerabbild abbild = [] {
    Ordnerabbild a;
    a["Kunden.dat"] = KundeBytes(1, "Anna", "Müller") + KundeBytes(2, "Bernd", "Schulz") +
                      KundeBytes(4, "Carla", "Öz");
    const Datum offen{};
    a["1.dat"] = ArtikelBytes(1, CP437("Lampe"), 5, 12.5L, offen, offen) +
                 ArtikelBytes(2, Cp437Text::AusBytes("Zeile\nneu\rhier"), 3, 7, Datum{20, 12, 2026}, offen) +
                 ArtikelBytes(5, CP437("Stuhl für Kinder"), 10, 25, Datum{1, 11, 2026}, Datum{5, 11, 2026}) +
                 ArtikelBytes(7, {}, 0, 0, offen, Datum{3, 3, 2026});
    std::string viele;
    // Every third article gets a vDatum, every sixth also a zDatum: 9 has only 9.12.2026, 6 has
    // 6.12. and 21.12.2026, 7 has neither.
    for (int i = 1; i <= 20; ++i)
      viele += ArtikelBytes(i, CP437("Teil " + std::to_string(i)), i, 2 * i,
                            i % 3 == 0 ? Datum{static_cast<std::uint8_t>(i), 12, 2026} : offen,
                            i % 6 == 0 ? Datum{21, 12, 2026} : offen);
    a["2.dat"] = viele;
    // Present but empty, which differs from a missing file.
    a["4.dat"] = "";
    return a;
  }();
  return abbild;
}

void GueltigenBestandAnlegen(FuzzOrdner& ordner) {
  for (const auto& [name, inhalt] : GueltigerBestand()) ordner.Schreiben(name, inhalt);
}
