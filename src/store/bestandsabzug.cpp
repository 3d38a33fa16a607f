// Der Bestand nur gelesen: Sätze aus dem Inhalt einer Datei nach den
// Regeln des Ladens, jede Artikeldatei einmal.
#include "store/bestandsabzug.h"

#include <chrono>
#include <cstring>
#include <map>
#include <string_view>

#include "plattform/dateien.h"
#include "store/bestand.h"

namespace {

constexpr std::string_view kKundendatei = "Kunden.dat";

// Die Sätze einer Datei wie beim Laden (SatzAnzahl); die Tabelle endet am
// ersten Satz mit Nummer 0.
template <class Satz, class Nummer>
int SaetzeAus(const std::string& bytes, int grenze, Nummer nummer, std::vector<Satz>& saetze) {
  const std::size_t groesse = Satz::kGroesse;
  std::size_t anzahl = 0;
  if (const int code = SatzAnzahl(bytes.size(), groesse, grenze, anzahl)) return code;
  saetze.clear();
  saetze.reserve(anzahl);
  for (std::size_t i = 0; i < anzahl; ++i) {
    Satz s;
    std::memcpy(s.bytes.data(), bytes.data() + i * groesse, groesse);
    if (nummer(s) == 0) break;  // der Endesatz
    saetze.push_back(s);
  }
  return kOk;
}

// Die Datei unter ihrem Namen im Ordner (echt: schon aufgelöst wie beim
// Programm), ohne etwas anzulegen.
int Lesen(Dateien& daten, const std::string& echt, GeleseneDatei& datei) {
  datei = GeleseneDatei{};
  datei.name = echt;
  const int code = daten.NurLesen(datei.name, datei.bytes, datei.angaben);
  if (code != kOk) datei.name.clear();
  return code;
}

}  // namespace

int KundenAbziehen(Dateien& daten, Bestandsabzug& abzug) {
  abzug = Bestandsabzug{};
  int code = Lesen(daten, daten.Aufloesen(kKundendatei), abzug.kundendatei);
  if (code == kOk)
    code = SaetzeAus(abzug.kundendatei.bytes, kMaxKunden,
                     [](const Kunde& k) { return k.Kundennummer(); }, abzug.kunden);
  if (code != kOk)
    abzug.fehlerdatei = Cp437Text::AusBytes(abzug.kundendatei.name.empty() ? std::string(kKundendatei)
                                                                           : abzug.kundendatei.name);
  return code;
}

int ArtikelAbziehen(Dateien& daten, Bestandsabzug& abzug, Artikelsaetze saetze) {
  abzug.artikel.assign(abzug.kunden.size(), {});
  abzug.artikeldateien.clear();
  abzug.fehlerkunde = 0;
  // Aufgelöster Name → Index in artikeldateien; -1: die Datei fehlt.
  std::map<std::string, long> gelesen;
  // Je Index in artikeldateien der erste Kunde, der sie nennt: wer sie
  // danach nennt, bekommt dessen Artikel (die Bytes sind dann schon frei).
  std::vector<std::size_t> erster;
  for (std::size_t k = 0; k < abzug.kunden.size(); ++k) {
    const Cp437Text name = abzug.kunden[k].Artikeldatei();
    // Der Name stammt aus "Kunden.dat": er darf den Ordner nicht verlassen
    // und keine der eigenen Dateien treffen.
    if (!ArtikeldateiNameZulaessig(name.Bytes())) {
      abzug.fehlerdatei = name;
      abzug.fehlerkunde = abzug.kunden[k].Kundennummer();
      return kPfadNichtGefunden;
    }
    const std::string echt = daten.Aufloesen(name.Bytes());
    auto [stelle, neu] = gelesen.try_emplace(echt, -1);
    if (neu) {
      GeleseneDatei datei;
      const int code = Lesen(daten, echt, datei);
      if (code == kNichtGefunden) continue;  // keine Artikel
      if (code != kOk) {
        abzug.fehlerdatei = name;
        abzug.fehlerkunde = abzug.kunden[k].Kundennummer();
        return code;
      }
      stelle->second = static_cast<long>(abzug.artikeldateien.size());
      abzug.artikeldateien.push_back(std::move(datei));
      erster.push_back(k);
    } else if (stelle->second >= 0 && saetze == Artikelsaetze::Lesen) {
      abzug.artikel[k] = abzug.artikel[erster[static_cast<std::size_t>(stelle->second)]];
      continue;
    }
    if (stelle->second < 0 || saetze == Artikelsaetze::Ohne) continue;
    GeleseneDatei& datei = abzug.artikeldateien[static_cast<std::size_t>(stelle->second)];
    if (SaetzeAus(datei.bytes, kMaxArtikel, [](const Artikel& a) { return a.Nr(); }, abzug.artikel[k]) !=
        kOk) {
      abzug.fehlerdatei = name;
      abzug.fehlerkunde = abzug.kunden[k].Kundennummer();
      return kLesefehler;
    }
    // Die Sätze tragen den Inhalt: die Bytes nicht ein zweites Mal halten.
    std::string().swap(datei.bytes);
  }
  return kOk;
}

int BestandAbziehen(Dateien& daten, Bestandsabzug& abzug, Artikelsaetze saetze) {
  int code = kOk;
  for (int versuch = 0; versuch < 3; ++versuch) {
    code = KundenAbziehen(daten, abzug);
    if (code == kOk) code = ArtikelAbziehen(daten, abzug, saetze);
    if (code != kOk) return code;
    GeleseneDatei danach;
    if (Lesen(daten, daten.Aufloesen(kKundendatei), danach) == kOk &&
        danach.bytes == abzug.kundendatei.bytes)
      return kOk;
  }
  // Ersetzt das Programm die Datei bei jedem Versuch, gilt der letzte Stand.
  return code;
}

int GanzLesen(Dateien& daten, const Wartevorgaben& warten, const std::function<int()>& lesen,
              bool& ordnerfehler) {
  ordnerfehler = false;
  // Ab jetzt gemessen und abgerundet: so ist die Frist nie kürzer als
  // verlangt (zwei abgerundete Zeitpunkte könnten fast 1 ms zu früh aufgeben).
  const auto basis = std::chrono::steady_clock::now();
  const std::function<std::int64_t()> uhr = warten.uhrMs ? warten.uhrMs : [basis] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - basis).count());
  };
  const std::int64_t anfang = uhr();
  bool hingewiesen = false;
  // Solange die Zeit reicht: einmal nachsehen, ob der Hinweis fällig ist,
  // und kurz warten.
  const auto nochZeit = [&](bool pausieren) {
    const std::int64_t gewartet = uhr() - anfang;
    if (gewartet >= warten.aufgebenNachMs) return false;
    if (!pausieren) return true;
    if (!hingewiesen && gewartet >= warten.hinweisNachMs) {
      hingewiesen = true;
      if (warten.hinweis) warten.hinweis();
    }
    daten.Pause(warten.pauseMs);
    return true;
  };
  for (;;) {
    Speicherstand vorher;
    if (const Fehlercode code = daten.SpeicherstandLesen(vorher)) {
      ordnerfehler = true;
      return code;
    }
    if (vorher.speichert) {
      if (!nochZeit(true)) return kZuLangeGewartet;
      continue;
    }
    const int code = lesen();
    Speicherstand nachher;
    if (const Fehlercode fehler = daten.SpeicherstandLesen(nachher)) {
      ordnerfehler = true;
      return fehler;
    }
    // Derselbe Zähler, und jetzt kein Speichern: dazwischen wurde nichts
    // gespeichert.
    if (nachher == vorher) return code;
    // Überholt: noch einmal, sobald das Speichern fertig ist.
    if (!nochZeit(false)) return kZuLangeGewartet;
  }
}

int StandAbziehen(Dateien& daten, Bestandsabzug& abzug, Abzugsumfang umfang, const Wartevorgaben& warten) {
  bool ordnerfehler = false;
  const int code = GanzLesen(
      daten, warten,
      [&] {
        switch (umfang) {
          case Abzugsumfang::Kunden: return KundenAbziehen(daten, abzug);
          case Abzugsumfang::Bestand: return BestandAbziehen(daten, abzug, Artikelsaetze::Lesen);
          case Abzugsumfang::Dateien: break;
        }
        return BestandAbziehen(daten, abzug, Artikelsaetze::Ohne);
      },
      ordnerfehler);
  if (ordnerfehler) abzug.fehlerdatei = CP437("Datenordner");
  return code;
}
