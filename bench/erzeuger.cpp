// Der Erzeuger großer Testbestände. Ein eigener Zufallsgenerator
// (splitmix64) statt der Verteilungen der Standardbibliothek, deren Folgen
// sich zwischen Bibliotheken unterscheiden dürfen: derselbe Startwert gibt
// überall dieselben Dateien.
#include "bench/erzeuger.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>

#include "plattform/cp437.h"
#include "plattform/kalender.h"

namespace {

// Builds customers and their articles in memory from a start value and writes them as one customer
// file plus one article file per customer. All random choices come from a single generator that
// BestandErzeugen creates and passes on by reference, so adding, removing or moving one draw
// changes the data that follows for the same start value. Writing draws nothing and only copies
// the records' bytes, so a stock kept in memory can be written again unchanged.
class Zufall {
 public:
  explicit Zufall(std::uint64_t samen) : zustand_(samen) {}
  // The state only moves on by a constant; the mixing works on the copy z and never feeds back.
  // Overflow is intended and well defined, because the arithmetic is unsigned.
  std::uint64_t Naechste() {
    std::uint64_t z = (zustand_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Gleichverteilt in [von, bis].
  long Zwischen(long von, long bis) {
    // The + 1 includes both ends: Zwischen(0, 49) has a span of 50 and remainders 0 to 49. bis
    // must not be below von, since bis = von - 1 would make the span 0 and divide by zero.
    const auto spanne = static_cast<std::uint64_t>(bis - von + 1);
    return von + static_cast<long>(Naechste() % spanne);
  }
  // Prozent(5) is true for the draws 0 to 4, five out of 100; 0 is never true and 100 always.
  bool Prozent(int p) { return Zwischen(0, 99) < p; }
  template <class T, std::size_t N>
  const T& Eins(const T (&feld)[N]) {
    return feld[Zwischen(0, static_cast<long>(N) - 1)];
  }

 private:
  std::uint64_t zustand_;
};

const char* const kVornamen[] = {"Anna", "Jürgen", "Käthe", "Bärbel", "Hans", "Grete", "Ömer",
                                 "Lieselotte", "Klaus", "Uschi", "Dörte", "Wolfgang"};
const char* const kNamen[] = {"Müller", "Schmidt", "Weiß", "Böhm", "Schäfer", "Koch", "Groß",
                              "Krüger", "Hoffmann", "Wagner", "Lößner", "Becker"};
const char* const kStrassen[] = {"Hauptstr.", "Lindenweg", "Am Mühlbach", "Gartenstr.",
                                 "Schloßallee", "Kirchplatz"};
const char* const kOrte[] = {"Quendelmarkt", "Süderheide", "Altenbrück", "Nordhausen"};
const char* const kDinge[] = {"Kinderwagen", "Küchenwaage", "Bücherregal", "Öllampe",
                              "Wintermantel", "Teeservice", "Stehlampe", "Fahrrad", "Puppe",
                              "Schallplatten", "Nähmaschine", "Kaffeemühle", "Spiegel"};
const char* const kZusaetze[] = {"groß", "klein", "blau", "alt", "antik", "wie neu", "Holz",
                                 "Messing", "für Kinder", "ungebraucht"};

// Text in CP437, gekürzt auf die Kapazität des Felds.
Cp437Text Kurz(const std::string& utf8, std::size_t hoechstens) {
  // Converted before cutting: in CP437 a character is one byte, whereas a cut in UTF-8 could split
  // an umlaut.
  Cp437Text s = CP437(utf8);
  if (s.size() > hoechstens) s = s.substr(0, hoechstens);
  return s;
}

Cp437Text Bezeichnung(Zufall& z) {
  // One draw selects the form: 0 is empty, 1 to 24 add a second word, 25 to 49 are the thing
  // alone. With 1 even the shortest pair is long enough: "Puppe alt" has 9 characters, the tail
  // adds 19, and the 28 are cut to 22.
  const long art = z.Zwischen(0, 49);
  if (art == 0) return {};  // auch leere Bezeichnungen kommen vor
  std::string s = z.Eins(kDinge);
  if (art < 25) s += std::string(" ") + z.Eins(kZusaetze);
  // Manche füllen die 22 Zeichen ganz aus.
  if (art == 1) s += " und noch viel mehr";
  return Kurz(s, 22);
}

Datum AmTag(long tagnummer) { return Kalender::AusTagNummer(tagnummer); }

void DateiSchreiben(const std::filesystem::path& pfad, const std::string& bytes) {
  // If opening fails, the stream is already in a failed state and the write does nothing, so the
  // one check below catches that too.
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("Erzeuger: kann nicht schreiben: " + pfad.string());
}

}  // namespace

std::vector<ErzeugterKunde> BestandErzeugen(const Erzeugerwahl& w) {
  // Checked before anything is drawn. The limits also keep the customer and article numbers within
  // the int16_t they are cast to; zero customers or articles are allowed.
  if (w.kunden < 0 || w.kunden > 2000 || w.artikel < 0 || w.artikel > 999 || w.tage < 1)
    throw std::invalid_argument("Erzeuger: N 0–2000, M 0–999, D ab 1");
  Zufall z(w.samen);
  const long erster = Kalender::TagNummer(w.beginn.Tag, w.beginn.Monat, w.beginn.Jahr);
  // Both ends count: 300 days end at erster + 299, and a single day makes both equal.
  const long letzter = erster + w.tage - 1;

  // Die Nummern 1 … N in gemischter Reihenfolge: die Reihenfolge der Datei
  // ist nicht die der Nummern.
  std::vector<int> nummern(static_cast<std::size_t>(w.kunden));
  std::iota(nummern.begin(), nummern.end(), 1);
  // A Fisher-Yates shuffle from the back: each place swaps with a random one at or before it, so
  // every number from 1 to N still occurs exactly once.
  for (std::size_t i = nummern.size(); i > 1; --i)
    std::swap(nummern[i - 1], nummern[static_cast<std::size_t>(z.Zwischen(0, static_cast<long>(i) - 1))]);

  std::vector<ErzeugterKunde> bestand;
  bestand.reserve(nummern.size());
  for (int nummer : nummern) {
    ErzeugterKunde ek;
    Kunde& k = ek.kunde;
    k.SetzeVorname(Kurz(z.Eins(kVornamen), 30));
    k.SetzeName(Kurz(z.Eins(kNamen), 30));
    k.SetzeStrasse(Kurz(std::string(z.Eins(kStrassen)) + " " + std::to_string(z.Zwischen(1, 120)), 30));
    k.SetzePlzOrt(Kurz(std::to_string(z.Zwischen(10000, 99999)) + " " + z.Eins(kOrte), 30));
    k.SetzeTelefon(Kurz('0' + std::to_string(z.Zwischen(1000000, 9999999)), 30));
    k.SetzeKundennummer(static_cast<std::int16_t>(nummer));
    // The numbers are unique, so the file names are too: customer 7 gets "7.dat" and no customer
    // overwrites another's articles.
    k.SetzeArtikeldatei(CP437(std::to_string(nummer) + ".dat"));

    ek.artikel.reserve(static_cast<std::size_t>(w.artikel));
    for (int nr = 1; nr <= w.artikel; ++nr) {
      Artikel a;
      a.SetzeBezeichnung(Bezeichnung(z));
      a.SetzeNr(static_cast<std::int16_t>(nr));
      // Prices are drawn as whole hundredths and divided only when stored. A purchase price of
      // 1000 gives a sale between 10 and 1000 in the loss case, otherwise between 1000 and 2000.
      // The minimum of 50 keeps the loss range from 10 upwards valid.
      const long ePfennig = z.Zwischen(50, 20000);
      // Meist mit Aufschlag, selten mit Verlust verkauft.
      const long vPfennig = z.Prozent(5) ? z.Zwischen(10, ePfennig) : ePfennig + z.Zwischen(0, ePfennig);
      a.SetzeePreis(static_cast<long double>(ePfennig) / 100);
      a.SetzevPreis(static_cast<long double>(vPfennig) / 100);
      if (z.Prozent(w.verkauftProzent)) {
        // The sale day is drawn first because the other dates depend on it: intake is up to 60
        // days earlier, possibly before the first day, and payout lies between the sale and the
        // last day. Unsold articles get neither a sale nor a payout date.
        const long verkauft = z.Zwischen(erster, letzter);
        a.SetzeeDatum(AmTag(verkauft - z.Zwischen(0, 60)));
        a.SetzevDatum(AmTag(verkauft));
        if (z.Prozent(w.ausgezahltProzent)) a.SetzezDatum(AmTag(z.Zwischen(verkauft, letzter)));
      } else {
        a.SetzeeDatum(AmTag(z.Zwischen(erster - 60, letzter)));
      }
      static const char* const kOrteImLaden[] = {"", "A1", "B2", "C3", "Rgl", "Kel", "Fen"};
      a.Setzewo(CP437(z.Eins(kOrteImLaden)));
      ek.artikel.push_back(a);
    }
    bestand.push_back(std::move(ek));
  }
  return bestand;
}

void BestandSchreiben(const std::filesystem::path& ordner, const std::vector<ErzeugterKunde>& bestand) {
  // An existing folder is fine. Files of the same name are replaced, others in it stay.
  std::filesystem::create_directories(ordner);
  std::string kunden;
  kunden.reserve(bestand.size() * Kunde::kGroesse);
  for (const ErzeugterKunde& ek : bestand) {
    // Records go out as raw bytes without separators, in the order of the vector.
    kunden.append(reinterpret_cast<const char*>(ek.kunde.bytes.data()), ek.kunde.bytes.size());
    std::string artikel;
    artikel.reserve(ek.artikel.size() * Artikel::kGroesse);
    for (const Artikel& a : ek.artikel)
      artikel.append(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size());
    DateiSchreiben(ordner / ek.kunde.Artikeldatei().Bytes(), artikel);
  }
  // Written last: if an article file fails, the exception leaves before the customer file is
  // touched.
  DateiSchreiben(ordner / "Kunden.dat", kunden);
}

std::vector<ErzeugterKunde> BestandErzeugenIn(const std::filesystem::path& ordner,
                                              const Erzeugerwahl& wahl) {
  auto bestand = BestandErzeugen(wahl);
  BestandSchreiben(ordner, bestand);
  return bestand;
}
