// Erzeugt die Startkorpora der Fuzz-Ziele: je Ziel einige Eingaben, die
// tief in die Bildschirme führen (Bedienabläufe wie an der Theke) und
// beschädigte Bestände. Aufruf: fuzz_korpus <Ordner korpus/>.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/datensatz.h"
#include "support/saetze.h"
#include "support/tastenschrift.h"
#include "plattform/cp437.h"

namespace {

namespace fs = std::filesystem;

// Eingangsdatum aller Artikel der Korpora.
constexpr Datum kEingang{1, 12, 2026};

// Die Abläufe, jeweils ab dem Start (Datumsfrage mit Enter bestätigt).
std::vector<std::pair<std::string, std::string>> Ablaeufe() {
  // The first string serves as the file name and as the key that main compares, so renaming
  // "artikelliste", for example, drops that flow from the damaged stores.
  return {
      {"neuer_kunde", Tastenfolge("⏎⏎↓↓⏎Eva⏎Xü⏎Weg 1⏎1 Ort⏎0⏎⎋⎋")},
      {"auszahlen_drucken", Tastenfolge("⏎⏎↓⏎1⏎↓↓↓↓↓⏎xd⎋⎋⎋")},
      {"artikelliste", Tastenfolge("⏎⏎↓⏎1⏎⎋↓⏎⏎⏎⏎Neu⏎↓vzd⌦⇟⇞→⏎1.2.2026⏎←↓↓↓↓↓⏎Neu2⏎→→⏎12,5⏎⎋⎋⎋⎋")},
      {"tageskasse", Tastenfolge("⏎↓↓⏎1⏎1⏎→⏎7,5⏎⏎2⏎99⏎→⏎⎋")},
      {"artikel_loeschen", Tastenfolge("⏎↓↓↓⏎31⏎12⏎2026⏎x⎋")},
      {"abrechnung", Tastenfolge("⏎↓↓↓↓⏎5.5.2026⏎1.1.2026⏎⏎1.1.2000⏎31.12.2030⏎x⎋")},
      {"nummer_aendern", Tastenfolge("⏎⏎↓⏎1⏎↓↓⏎↓↓↓⏎9⏎⎋⎋⎋")},
      {"kunde_loeschen", Tastenfolge("⏎⏎↓⏎2⏎↓↓↓⏎→⏎⎋⎋")},
      // 0xFF schaltet "vorausgetippt" um: das Hauptmenü verwirft "abc".
      {"datum_neu", Tastenfolge("→⏎1⏎1⏎2000⏎") +
                        "\xFF"
                        "abc"
                        "\xFF" +
                        Tastenfolge("⎋")},
      {"namenssuche", Tastenfolge("⏎⏎⏎m⏎↓↑⏎↓↓↓↓↓⏎x⎋⎋")},
  };
}

// Ein Bestand im Format des Ziels "bestand".
struct Bestandsbild {
  std::string kunden;
  std::vector<std::pair<std::uint8_t, std::string>> dateien;  // Namenswahl, Inhalt

  // The layout is a two-byte length, the customer table, a one-byte file count, then a name
  // choice, two-byte length and content for each file. The keys come last without a length: they
  // are whatever remains.
  std::string Kodiert(const std::string& tasten) const {
    std::string s;
    // Writes the low byte first: 300 in two bytes becomes 0x2C 0x01. Higher bits are dropped, so
    // each table must stay below 65536 bytes and the file count below 256.
    auto Zahl = [&s](std::size_t n, int bytes) {
      for (int i = 0; i < bytes; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
    };
    Zahl(kunden.size(), 2);
    s += kunden;
    Zahl(dateien.size(), 1);
    for (const auto& [wahl, inhalt] : dateien) {
      Zahl(wahl, 1);
      Zahl(inhalt.size(), 2);
      s += inhalt;
    }
    return s + tasten;
  }
};

// File 0 holds one unsold, one sold and one paid-out article, where an empty date means "not yet".
// main damages its three records by position, so their number and order matter.
Bestandsbild Gueltig() {
  Bestandsbild b;
  b.kunden = KundenBytes({KundeMit(1, "Anna", "Müller"), KundeMit(2, "Bernd", "Schulz")});
  const Datum offen{};
  b.dateien.emplace_back(
      0, ArtikelBytes({ArtikelMit(1, "Lampe", 5, 12.5L, kEingang, offen, offen),
                    ArtikelMit(2, "Stuhl", 3, 7, kEingang, Datum{20, 12, 2026}, offen),
                    ArtikelMit(3, "Tisch", 10, 25, kEingang, Datum{1, 11, 2026}, Datum{5, 11, 2026})}));
  b.dateien.emplace_back(1, ArtikelBytes({ArtikelMit(1, "Buch", 1, 2, kEingang, Datum{21, 12, 2026}, offen)}));
  return b;
}

void Schreiben(const fs::path& datei, const std::string& bytes) {
  fs::create_directories(datei.parent_path());
  // Binary mode keeps bytes such as 10 and 13 unchanged on platforms that translate line ends.
  std::ofstream(datei, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path korpus = argv[1];
  const auto ablaeufe = Ablaeufe();

  for (const auto& [name, tasten] : ablaeufe) Schreiben(korpus / "tasten" / name, tasten);

  // Lader: Byte 0 wählt Kunden (Bit 0) und die große Datei (Bit 1).
  const Bestandsbild g = Gueltig();
  Schreiben(korpus / "lader" / "kunden", "\x01" + g.kunden);
  // One full record plus a single byte: the loader target expects this to stop with kLesefehler.
  Schreiben(korpus / "lader" / "kunden_426", "\x01" + g.kunden.substr(0, Kunde::kGroesse) + "x");
  // The zero byte needs the counted constructor, since a "\0" literal would be appended as an
  // empty string.
  Schreiben(korpus / "lader" / "artikel", std::string(1, '\0') + g.dateien[0].second);
  {
    std::string mitNull = g.dateien[0].second;
    // Both bytes of the second record's number become 0, which makes it the end record: only the
    // first article is expected back.
    mitNull[Artikel::kGroesse + Artikel::kNr] = 0;
    mitNull[Artikel::kGroesse + Artikel::kNr + 1] = 0;
    Schreiben(korpus / "lader" / "artikel_endesatz", std::string(1, '\0') + mitNull);
  }
  // 0x03 sets bits 0 and 1 and shifts by 0, so the customers repeat up to exactly kMaxKunden - 1
  // records.
  Schreiben(korpus / "lader" / "kunden_gross", "\x03" + g.kunden);
  // 0x82 selects articles and "large"; 0x82 >> 2 is 32, so the file ends 32 * 17 = 544 bytes after
  // record kMaxArtikel - 1.
  Schreiben(korpus / "lader" / "artikel_gross", "\x82" + g.dateien[0].second);

  // Bestand: der gültige und beschädigte, jeweils mit einigen Abläufen.
  std::vector<std::pair<std::string, Bestandsbild>> bilder;
  bilder.emplace_back("gueltig", g);
  {
    Bestandsbild b = g;
    b.kunden[Kunde::kName.versatz] = static_cast<char>(200);  // Länge über der Kapazität
    // The length byte sits at the offset itself, so this replaces the first letter of "Anna".
    b.kunden[Kunde::kVorname.versatz + 1] = '\n';
    bilder.emplace_back("laenge_200", b);
  }
  {
    Bestandsbild b = g;
    std::string& a = b.dateien[0].second;
    a[Artikel::kvDatum] = static_cast<char>(200);  // Tag 200
    // 30000 is 0x7530, stored as 0x30 and then 0x75.
    a[Artikel::kGroesse + Artikel::kNr] = static_cast<char>(30000 & 0xFF);
    a[Artikel::kGroesse + Artikel::kNr + 1] = static_cast<char>(30000 >> 8);
    a[2 * Artikel::kGroesse + Artikel::kBezeichnung.versatz] = static_cast<char>(255);
    for (std::size_t i = 1; i <= 22; ++i) a[2 * Artikel::kGroesse + i] = static_cast<char>(i);
    a[2 * Artikel::kGroesse + Artikel::kePreis] = static_cast<char>(0xFF);  // riesiger Preis
    bilder.emplace_back("tag_nr_steuercodes", b);
  }
  {
    Bestandsbild b = g;
    b.dateien[1].second.pop_back();  // unvollständiger Satz
    bilder.emplace_back("abgeschnitten", b);
  }
  {
    Bestandsbild b = g;
    Kunde k = KundeMit(2, "Bernd", "Schulz");
    // The second customer's article file now names the customer table itself.
    k.SetzeArtikeldatei(CP437("Kunden.dat"));
    b.kunden = b.kunden.substr(0, Kunde::kGroesse) + KundenBytes({k});
    bilder.emplace_back("name_kunden_dat", b);
  }
  // The valid store gets nine of the ten flows, the four damaged ones only the four named here: 9
  // + 4 * 4 = 25 files, such as "laenge_200_abrechnung".
  for (const auto& [bild, bestand] : bilder)
    for (const auto& [ablauf, tasten] : ablaeufe)
      if (ablauf == "artikelliste" || ablauf == "abrechnung" || ablauf == "auszahlen_drucken" ||
          ablauf == "artikel_loeschen" || (bild == "gueltig" && ablauf != "datum_neu"))
        Schreiben(korpus / "bestand" / (bild + "_" + ablauf), bestand.Kodiert(tasten));
  return 0;
}
