// Hilfen der Tests der Befehle: ein kleiner Laden als Datenordner, ein
// Befehl im selben Prozess mit Ausgaben in Speicherdateien (und auf Wunsch
// einem gestörten Dateisystem des Zielordners), ein Abbild eines Ordners
// und das Abgeben von Rechten im Kindprozess.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/befehle.h"
#include "plattform/cp437.h"
#include "support/dateisysteme.h"
#include "support/umgebung.h"

namespace befehlstest {

struct Lauf {
  int status = -1;
  std::string aus;
  std::string err;
};

inline std::string FdLesen(int fd) {
  std::string s;
  ::lseek(fd, 0, SEEK_SET);
  char puffer[1 << 16];
  for (ssize_t n; (n = ::read(fd, puffer, sizeof puffer)) > 0;) s.append(puffer, static_cast<std::size_t>(n));
  return s;
}

// Das Dateisystem jedes Ordners: das echte, nur der Ordner ziel geht
// durch gestoert (eine Attrappe über seinem echten, die der Test hält).
using Dateisysteme = std::function<std::unique_ptr<Dateisystem>(const std::string&)>;
inline Dateisysteme ZielUeber(const std::filesystem::path& ziel, Dateisystem& gestoert) {
  return [ziel = ziel.string(), &gestoert](const std::string& ordner) -> std::unique_ptr<Dateisystem> {
    if (ordner == ziel) return std::make_unique<DurchreichDateisystem>(gestoert);
    return OrdnerDateisystemFuer(ordner);
  };
}

// Die Befehlszeile wie main sie ausführt, im Datenordner daten.
inline Lauf Aufrufen(const std::vector<std::string>& argumente, const std::filesystem::path& daten,
                       std::time_t jetzt = 1764616200, const Dateisysteme& dateisysteme = OrdnerDateisystemFuer,
                       const Wartevorgaben& warten = {}) {
  const int aus = ::memfd_create("aus", MFD_CLOEXEC);
  const int err = ::memfd_create("err", MFD_CLOEXEC);
  Befehlsumgebung u;
  u.datenordner = daten.string();
  u.aus = aus;
  u.err = err;
  u.jetzt = jetzt;
  u.dateisystem = dateisysteme;
  u.warten = warten;
  Lauf l;
  l.status = BefehlAusfuehren(BefehlLesen(argumente), u);
  l.aus = FdLesen(aus);
  l.err = FdLesen(err);
  ::close(aus);
  ::close(err);
  return l;
}

// Pfad relativ → Inhalt jeder Datei unter dem Ordner (auch in Unterordnern).
inline std::map<std::string, std::string> Abbild(const std::filesystem::path& ordner) {
  std::map<std::string, std::string> bild;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ordner)) {
    const std::string name = std::filesystem::relative(e.path(), ordner).string();
    if (e.is_directory()) {
      bild[name + "/"] = "";
      continue;
    }
    std::ifstream f(e.path(), std::ios::binary);
    bild[name] = std::string(std::istreambuf_iterator<char>(f), {});
  }
  return bild;
}

// Der kleine Laden: Kunde 7 (7.dat), Kunde 12 (ihre Datei heißt 12.DAT),
// Kunde 3 ohne Artikeldatei; hinter dem Endesatz ein Kunde 9, den niemand
// sieht; dazu Dateien, die nicht zum Bestand gehören.
inline void LadenSchreiben(const TempOrdner& o) {
  Kunde k7 = KundeMit(7, "Jürgen", "Müller");
  k7.SetzeStrasse(CP437("Hauptstr. 5"));
  k7.SetzePlzOrt(CP437("12345 Quendelmarkt"));
  k7.SetzeTelefon(CP437("0815/4711"));
  Kunde k12 = KundeMit(12, "", "Weiß; \"die Ältere\"");
  k12.SetzeVorname(Cp437Text::AusBytes("Anna\x01Lena"));  // ein Steuercode im Satz
  k12.SetzePlzOrt(CP437("Süderheide"));
  Kunde k3 = KundeMit(3, "Hans", "Groß");
  Kunde ende = KundeMit(0);
  Kunde k9 = KundeMit(9, "Nie", "Gelesen");
  o.Schreiben("Kunden.dat", KundenBytes({k7, k12, k3, ende, k9}));
  o.Schreiben("7.dat", ArtikelBytes({
                           ArtikelMit(1, "Stehlampe", 12.5, 30, D(5, 3, 2026), D(7, 3, 2026), D(9, 3, 2026), "A1"),
                           ArtikelMit(2, "Vase", 0.125, 1234.5, D(1, 3, 2026), D(0, 3, 2026)),
                           ArtikelMit(4, "Tisch \"alt\"", -0.125, 0.375, D(28, 2, 2026), D(2, 3, 2026), {}, "B;2"),
                       }));
  o.Schreiben("12.DAT", ArtikelBytes({
                            ArtikelMit(1, "Uhr;golden", 10, 8, D(1, 2, 2026), D(7, 3, 2026)),
                            ArtikelMit(3, "Bild", 5, 7, D(3, 2, 2026), D(1, 4, 2026), {}, "C"),
                            ArtikelMit(0, "Endesatz"),
                            ArtikelMit(5, "hinter dem Ende", 1, 1, D(1, 1, 2026), D(7, 3, 2026)),
                        }));
  o.Schreiben("9.dat", ArtikelBytes({ArtikelMit(1, "Kunde hinter dem Ende", 1, 1, {}, D(7, 3, 2026))}));
  o.Schreiben("notiz.txt", "nicht Teil des Bestands\n");
}

inline const std::string kBom = "\xEF\xBB\xBF";

// Gibt im Kindprozess die Rechte von root ab (als root hält kein Rechtebit
// ein Schreiben auf); der Ordner muss dann für alle lesbar sein.
inline void RechteAbgeben() {
  if (::geteuid() != 0) return;
  if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
}

// Macht einen Ordner und seine Dateien für andere lesbar (für RechteAbgeben).
inline void FuerAlleLesbar(const std::filesystem::path& ordner) {
  ::chmod(ordner.c_str(), 0755);
  for (const auto& e : std::filesystem::directory_iterator(ordner)) ::chmod(e.path().c_str(), 0644);
}

}  // namespace befehlstest
