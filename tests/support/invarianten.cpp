// Prüfung der Ordner-Invarianten auf Abbildern: Kunden.dat, Artikeldateien,
// Temporärdateien und die Arbeitsdatei der Abrechnung.
#include "support/invarianten.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "store/bestand.h"
#include "plattform/dateien.h"
#include "store/datensatz.h"

namespace {

// Reads two bytes, low byte first: E8 03 gives 1000, FF FF gives -1. The detour over unsigned char
// keeps a byte from 80 up from spreading its sign into the high half. versatz + 1 must lie within
// s.
std::int16_t Int16(std::string_view s, std::size_t versatz) {
  const auto lo = static_cast<unsigned char>(s[versatz]);
  const auto hi = static_cast<unsigned char>(s[versatz + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// Die Sätze, die das Programm lädt: höchstens grenze, bis vor den ersten mit
// Nummer 0; leer, wenn die Datei beim Laden mit Code 100 abbräche.
std::vector<std::string_view> Geladen(std::string_view inhalt, int satz, int grenze, int nummer,
                                      bool& ladbar) {
  std::vector<std::string_view> saetze;
  const std::size_t groesse = static_cast<std::size_t>(satz);
  const std::size_t anzahl = inhalt.size() / groesse;
  // A partial record at the end makes the file unloadable, unless grenze whole records come before
  // it. With records of 100 bytes and grenze 3, 250 bytes are refused, while 350 bytes give three
  // records and the rest is ignored.
  ladbar = inhalt.size() % groesse == 0 || anzahl >= static_cast<std::size_t>(grenze);
  if (!ladbar) return saetze;
  for (std::size_t i = 0; i < anzahl && i < static_cast<std::size_t>(grenze); ++i) {
    // The records are views into inhalt, not copies, so the snapshot must outlive the returned
    // list.
    const std::string_view s = inhalt.substr(i * groesse, groesse);
    if (Int16(s, static_cast<std::size_t>(nummer)) == 0) break;
    saetze.push_back(s);
  }
  return saetze;
}

// Copies the record into a Kunde so that its own accessor decodes the field. satz must hold a
// whole record, as the slices from Geladen do.
std::string Artikeldatei(std::string_view satz) {
  Kunde k;
  for (std::size_t i = 0; i < k.bytes.size(); ++i) k.bytes[i] = static_cast<std::uint8_t>(satz[i]);
  return k.Artikeldatei().Bytes();
}

bool Temporaer(std::string_view name) {
  return name.substr(0, kTempPraefix.size()) == kTempPraefix;
}

// The files that are not article tables; the comparison is exact, including upper and lower case.
bool EigeneDatei(std::string_view name) {
  return name == "Kunden.dat" || name == "rechen.dat" || name == "LPT1" || Temporaer(name);
}

// Nummern, die schon vorher ungültig waren: unter 1 oder doppelt in einer Tabelle.
void SchlechteNummern(const std::vector<std::string_view>& saetze, int nummer,
                      std::set<int>& schlecht) {
  // Counted over the whole table first, since a duplicate shows only at its second record. For the
  // numbers 7, 7, 0 and 9, both 7 and 0 would end up in schlecht.
  std::map<int, int> anzahl;
  for (auto s : saetze) ++anzahl[Int16(s, static_cast<std::size_t>(nummer))];
  for (auto [n, k] : anzahl)
    if (n < 1 || k > 1) schlecht.insert(n);
}

// Null means that the file is absent, which differs from a file with empty content. The pointer
// goes into the map and is valid as long as the entry exists.
const std::string* Inhalt(const Ordnerabbild& abbild, const std::string& name) {
  const auto it = abbild.find(name);
  return it == abbild.end() ? nullptr : &it->second;
}

// A file that was not there before counts as changed, so new files get the full check.
bool Geaendert(const Ordnerabbild& vorher, const std::string& name, const std::string& jetzt) {
  const std::string* alt = Inhalt(vorher, name);
  return alt == nullptr || *alt != jetzt;
}

}  // namespace

// A folder that cannot be opened gives an empty snapshot, the same as an empty folder.
Ordnerabbild OrdnerAbbilden(const std::string& pfad) {
  Ordnerabbild abbild;
  DIR* d = ::opendir(pfad.c_str());
  if (d == nullptr) return abbild;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string voll = pfad + "/" + name;
    struct stat st {};
    // lstat does not follow symbolic links, so a link is skipped even when it points to a regular
    // file.
    if (::lstat(voll.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int fd = ::open(voll.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string inhalt;
    char puffer[1 << 14];
    for (ssize_t n; (n = ::read(fd, puffer, sizeof puffer)) > 0;)
      inhalt.append(puffer, static_cast<std::size_t>(n));
    ::close(fd);
    abbild.emplace(name, std::move(inhalt));
  }
  ::closedir(d);
  return abbild;
}

std::string NameAufloesen(const Ordnerabbild& abbild, std::string_view name) {
  const std::string genau(name);
  // An exact match wins at once, even if other spellings exist beside it.
  if (abbild.count(genau)) return genau;
  std::string gefunden;
  int treffer = 0;
  for (const auto& [n, inhalt] : abbild)
    if (GleichOhneGross(n, name)) {
      gefunden = n;
      ++treffer;
    }
  // Two spellings are ambiguous: with "Kunden.dat" and "KUNDEN.DAT" present, "kunden.dat" comes
  // back unchanged; with one of them, that one is returned.
  return treffer == 1 ? gefunden : genau;
}

// Stricter than Geladen, which tolerates surplus data behind a full table and stops at number 0.
// Empty content passes as a table without records.
bool StrengLadbar(std::string_view inhalt, int satzgroesse, int grenze, int nummerVersatz) {
  const std::size_t groesse = static_cast<std::size_t>(satzgroesse);
  if (inhalt.size() % groesse != 0) return false;
  if (inhalt.size() / groesse > static_cast<std::size_t>(grenze)) return false;
  // Needs the size check above: only with whole records does the number field of the last one lie
  // within inhalt.
  for (std::size_t i = 0; i < inhalt.size(); i += groesse)
    if (Int16(inhalt, i + static_cast<std::size_t>(nummerVersatz)) == 0) return false;
  return true;
}

std::vector<std::string> InvariantenPruefen(const Ordnerabbild& vorher, const Ordnerabbild& nachher,
                                            bool abgebrochen) {
  std::vector<std::string> fehler;
  const std::string kunden = "Kunden.dat";

  // Was vorher schon da war: Paare aus Nummer und Artikeldatei, schlechte Nummern.
  std::set<std::pair<int, std::string>> altePaare;
  std::set<int> schlechteKunden, schlechteArtikel;
  if (const std::string* alt = Inhalt(vorher, kunden)) {
    // ladbar is not evaluated here: an unloadable table gives no records, hence no old pairs and
    // no excused numbers.
    bool ladbar = false;
    const auto saetze = Geladen(*alt, Kunde::kGroesse, kMaxKunden, Kunde::kKundennummer, ladbar);
    for (auto s : saetze) altePaare.emplace(Int16(s, Kunde::kKundennummer), Artikeldatei(s));
    SchlechteNummern(saetze, Kunde::kKundennummer, schlechteKunden);
  }
  // One set for all article files: if 5 was duplicated in 3.dat, a duplicate 5 is later excused in
  // 8.dat as well.
  for (const auto& [name, inhalt] : vorher) {
    if (EigeneDatei(name)) continue;
    bool ladbar = false;
    SchlechteNummern(Geladen(inhalt, Artikel::kGroesse, kMaxArtikel, Artikel::kNr, ladbar),
                     Artikel::kNr, schlechteArtikel);
  }

  if (const std::string* jetzt = Inhalt(nachher, kunden)) {
    // An unchanged file may stay damaged; strictness applies once its bytes differ from before.
    if (Geaendert(vorher, kunden, *jetzt) &&
        !StrengLadbar(*jetzt, Kunde::kGroesse, kMaxKunden, Kunde::kKundennummer))
      fehler.push_back("Kunden.dat ist nicht streng ladbar (" + std::to_string(jetzt->size()) +
                       " Byte)");
    bool ladbar = false;
    const auto saetze = Geladen(*jetzt, Kunde::kGroesse, kMaxKunden, Kunde::kKundennummer, ladbar);
    std::map<int, int> anzahl;
    // All numbers are counted before the loop below, so that the first of two equal records is
    // reported too.
    for (auto s : saetze) ++anzahl[Int16(s, Kunde::kKundennummer)];
    for (auto s : saetze) {
      const int n = Int16(s, Kunde::kKundennummer);
      const std::string datei = Artikeldatei(s);
      // A new pair 12 and "12.dat" passes, 12 and "7.dat" is reported, unless exactly that pair
      // was there before.
      if (!altePaare.count({n, datei}) && (n < 1 || datei != std::to_string(n) + ".dat"))
        fehler.push_back("Kunde " + std::to_string(n) + " mit Artikeldatei \"" + datei + "\"");
      if (!schlechteKunden.count(n) && (n < 1 || anzahl[n] > 1))
        fehler.push_back("Kundennummer " + std::to_string(n) + " ungültig oder doppelt");
    }
  }

  for (const auto& [name, inhalt] : nachher) {
    // Stands before the skip below, because EigeneDatei also covers temporary files and would pass
    // over them.
    if (Temporaer(name)) fehler.push_back("Temporärdatei " + name + " blieb zurück");
    if (EigeneDatei(name) || !Geaendert(vorher, name, inhalt)) continue;
    if (!StrengLadbar(inhalt, Artikel::kGroesse, kMaxArtikel, Artikel::kNr)) {
      fehler.push_back(name + " ist keine streng ladbare Artikeldatei (" +
                       std::to_string(inhalt.size()) + " Byte)");
      // The count below reads whole records, so a file with a partial one must not get there.
      continue;
    }
    std::map<int, int> anzahl;
    for (std::size_t i = 0; i < inhalt.size(); i += Artikel::kGroesse)
      ++anzahl[Int16(inhalt, i + Artikel::kNr)];
    // One message per number here, however often it occurs; the customer table above gives one per
    // record.
    for (auto [n, k] : anzahl)
      if (!schlechteArtikel.count(n) && (n < 1 || k > 1))
        fehler.push_back(name + ": Nr " + std::to_string(n) + " ungültig oder doppelt");
  }

  if (const std::string* rechen = Inhalt(nachher, "rechen.dat"))
    if (!abgebrochen && Geaendert(vorher, "rechen.dat", *rechen))
      fehler.push_back("rechen.dat blieb zurück");
  return fehler;
}
