// Felder, Texte, Daten und Beträge der CSV-Ausfuhr.
#include "app/csv.h"

#include <cstdlib>

#include "plattform/cp437.h"
#include "ui/zahlformat.h"

std::string CsvFeld(std::string_view utf8) {
  if (utf8.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string feld = "\"";
  for (char c : utf8) {
    if (c == '"') feld += '"';
    feld += c;
  }
  feld += '"';
  return feld;
}

std::string CsvText(const Cp437Text& cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (std::uint8_t c : cp437.Codes()) {
    if (c < 32)
      utf8 += ' ';
    else if (c < 127)
      utf8 += static_cast<char>(c);
    else
      utf8 += Utf8(Cp437NachUnicode(c));
  }
  return utf8;
}

namespace {

// Mit führenden Nullen auf breite Ziffern; ein negativer Wert (nur aus
// beschädigten Sätzen) behält sein "-" vorn.
std::string Nullen(long n, int breite) {
  std::string ziffern = ZahlText(std::labs(n), 0).Bytes();
  if (static_cast<int>(ziffern.size()) < breite)
    ziffern.insert(0, static_cast<std::size_t>(breite) - ziffern.size(), '0');
  return n < 0 ? "-" + ziffern : ziffern;
}

}  // namespace

std::string CsvDatum(Datum d) {
  if (d.Tag == 0) return "";
  return Nullen(d.Tag, 2) + "." + Nullen(d.Monat, 2) + "." + Nullen(d.Jahr, 4);
}

std::string CsvBetrag(long double x) {
  // Dieselbe Rundung wie am Bildschirm; nur der Punkt wird ein Komma.
  // Ziffern, Punkt und Minus: in CP437 wie in UTF-8 dieselben Bytes.
  std::string text = BetragText(x, 0, 2).Bytes();
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::string CsvZahl(long long n) { return ZahlText(n, 0).Bytes(); }

namespace {
// So groß wird ein Stück, bevor es in die Senke geht.
constexpr std::size_t kStueck = 1 << 16;
}  // namespace

Fehlercode CsvZiel::Weiter() {
  if (puffer_.size() < kStueck) return kOk;
  return Abschliessen();
}

Fehlercode CsvZiel::Abschliessen() {
  const Fehlercode code = senke_.Schreiben(puffer_);
  puffer_.clear();
  return code;
}

Fehlercode CsvZiel::Kopf(const std::vector<std::string_view>& spalten) {
  puffer_ += "\xEF\xBB\xBF";
  bool erstes = true;
  for (std::string_view f : spalten) {
    if (!erstes) puffer_ += ';';
    erstes = false;
    puffer_ += CsvFeld(f);
  }
  puffer_ += "\r\n";
  return Weiter();
}

Fehlercode CsvZiel::Zeile(const std::vector<Tabellenzelle>& zellen) {
  bool erstes = true;
  for (const Tabellenzelle& z : zellen) {
    if (!erstes) puffer_ += ';';
    erstes = false;
    puffer_ += CsvFeld(z.text);
  }
  puffer_ += "\r\n";
  return Weiter();
}
