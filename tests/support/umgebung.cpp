// Die Testumgebung: Attrappen der Plattform, der Datenordner im Speicher
// oder echt, und der Programmkontext darüber.
#include "support/umgebung.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/menuetexte.h"
#include "store/fehler.h"
#include "plattform/cp437.h"

// ---- Drucker ----

bool TestDrucker::Schreiben(const Cp437Text& text) {
  // Counted before the comparison, so the limit is 1-based: with fehlerAbSchreiben = 3 two writes
  // pass, and the third and later ones fail until Abgeben resets the counter.
  ++schreibversuche;
  if (fehlerAbSchreiben > 0 && schreibversuche >= fehlerAbSchreiben) return false;
  return Drucker::Schreiben(text);
}

bool TestDrucker::Abgeben(const std::vector<Cp437Text>& zeilen) {
  // Reset ahead of the refusal below, so the count restarts after a refused job as well.
  schreibversuche = 0;
  // Counts down once per refusal: with 2, two jobs are refused without leaving an entry in
  // auftraege, and the third is stored.
  if (fehlendeAbgaben > 0) {
    --fehlendeAbgaben;
    return false;
  }
  auftraege.emplace_back();
  for (const auto& z : zeilen) auftraege.back().push_back(z.Bytes());
  return true;
}

std::vector<std::string> TestDrucker::AuftragUtf8(std::size_t i) const {
  std::vector<std::string> z;
  for (const auto& zeile : auftraege.at(i)) z.push_back(Cp437NachUtf8(Cp437Text::AusBytes(zeile)));
  return z;
}

// ---- Sätze vergleichen ----

std::vector<std::string> ArtikelSaetze(const std::vector<Artikel>& artikel) {
  std::vector<std::string> v;
  // The explicit length keeps zero bytes inside a record; a plain C string would end at the first
  // one.
  for (const auto& a : artikel) v.emplace_back(reinterpret_cast<const char*>(a.bytes.data()), Artikel::kGroesse);
  return v;
}

std::vector<std::string> TabellenSaetze(const Bestand& b) {
  std::vector<std::string> v;
  // Places count from 1, and ArtikelEnde() itself is excluded, so the end record never reaches the
  // comparison.
  for (int platz = 1; platz < b.ArtikelEnde(); ++platz)
    v.emplace_back(reinterpret_cast<const char*>(b.ArtikelIn(platz).bytes.data()), Artikel::kGroesse);
  return v;
}

std::string ArtikelKurz(const std::string& bytes) {
  // A partial record cannot be decoded, so the length is returned as the text; empty input passes
  // and gives an empty string.
  if (bytes.size() % Artikel::kGroesse != 0) return "Länge " + std::to_string(bytes.size());
  std::string s;
  for (std::size_t i = 0; i < bytes.size(); i += Artikel::kGroesse) {
    Artikel a;
    std::copy_n(bytes.begin() + static_cast<long>(i), Artikel::kGroesse, a.bytes.begin());
    const Datum e = a.eDatum();
    s += std::to_string(a.Nr()) + " " + Cp437NachUtf8(a.Bezeichnung()) + " " + std::to_string(e.Tag) + "." +
         std::to_string(e.Monat) + "." + std::to_string(e.Jahr) + ";";
  }
  return s;
}

std::vector<std::string> TextZeilen(const std::string& text, std::string_view trenner) {
  std::vector<std::string> zeilen;
  std::size_t anfang = 0;
  // "a\nb\n" gives "a" and "b" and leaves anfang at 4, the text size; "a\nb" stops at 2 and throws
  // below. Empty text gives no lines.
  for (std::size_t pos; (pos = text.find(trenner, anfang)) != std::string::npos; anfang = pos + trenner.size())
    zeilen.push_back(text.substr(anfang, pos - anfang));
  if (anfang != text.size()) throw std::runtime_error("TextZeilen: Rest ohne Zeilenende");
  return zeilen;
}

// ---- Umgebung ----

Umgebung::Umgebung(const Aufbau& aufbau) : Umgebung(*new Testdaten(aufbau), aufbau, true) {}

Umgebung::Umgebung(Testdaten& d, const Aufbau& aufbau) : Umgebung(d, aufbau, false) {}

// With eigene set, eigene_ takes ownership of d; otherwise it stays null and the caller keeps d
// alive. The reference members all point into d, and p refers to konsole, tastatur and drucker, so
// the declaration order in the class matters: eigene_ comes first and is destroyed last.
Umgebung::Umgebung(Testdaten& d, const Aufbau& aufbau, bool eigene)
    : eigene_(eigene ? &d : nullptr),
      daten(d),
      ordner(d.ordner),
      aufzeichnung(d.aufzeichnung),
      kalender(d.kalender),
      dateien(d.dateien),
      bestand(d.bestand),
      p{konsole,
        aufbau.tastatur_ != nullptr ? *aufbau.tastatur_ : tastatur,
        aufbau.drucker_ != nullptr ? *aufbau.drucker_ : drucker,
        kalender,
        bestand,
        Menuetexte()},
      protokoll(d.protokoll) {}

void Umgebung::Kunden(const std::vector<Kunde>& kunden) {
  // Only the folder is written here; bestand sees the change after Laden. Article files that
  // already exist are kept, so Artikel may be called before or after.
  ordner.Schreiben("Kunden.dat", KundenBytes(kunden));
  for (const auto& k : kunden)
    if (!ordner.Existiert(k.Artikeldatei().Bytes())) ordner.Schreiben(k.Artikeldatei().Bytes(), "");
}

void Umgebung::Artikel(int kundennummer, const std::vector<::Artikel>& artikel) {
  ordner.Schreiben(std::to_string(kundennummer) + ".dat", ArtikelBytes(artikel));
}

void Umgebung::Laden(int aktuellerPlatz) {
  bestand.DatenNeuLaden();
  bestand.AktuellerKunde = static_cast<std::int16_t>(aktuellerPlatz);
  if (aktuellerPlatz > 0) bestand.ArtikelLaden(bestand.KundeIn(aktuellerPlatz).Artikeldatei());
  // Cleared last, so that a test sees only entries made after loading.
  protokoll.clear();
}

std::string Umgebung::Zeile(int zeile, int spalte, int laenge) const {
  std::string s;
  // bis is inclusive: spalte 5 with laenge 3 reads columns 5 to 7, cut off at the screen edge.
  const int bis = laenge > 0 ? std::min(Konsole::kSpalten, spalte + laenge - 1) : Konsole::kSpalten;
  for (int sp = spalte; sp <= bis; ++sp) s += Utf8(Cp437NachUnicode(konsole.ZelleAn(sp, zeile).zeichen));
  // A requested width keeps its trailing blanks.
  if (laenge == 0) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
  }
  return s;
}
