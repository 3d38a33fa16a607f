// Die XLSX-Datei: die Teile der Mappe als XML in einem ZIP-Behälter
// (app/zip.h). Jede Zeile geht gleich in den Behälter; die Breiten der
// Spalten und die Zahl der Blätter stehen aber vor den Zeilen in der
// Datei, darum misst ein erster Lauf über die Tabelle sie.
#include "app/xlsx.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "app/zip.h"
#include "plattform/kalender.h"

// Writes a table as an XLSX workbook by running the same table callback twice. The first run goes
// into Breiten, which measures columns and counts rows; from that XlsxSchreiben derives the sheet
// names, and MappeSchreiben writes the parts describing the workbook. The second run goes into
// Blaetter, which streams each row into the current sheet. Both runs must deliver the same rows,
// because the number of sheets and their filter ranges are already written when the rows follow. A
// nonzero Fehlercode ends the work and is returned.
std::size_t Zellenbreite(const Tabellenzelle& z) {
  switch (z.art) {
    case Tabellenzelle::Art::Leer: return 0;
    case Tabellenzelle::Art::Datum: return 10;  // TT.MM.JJJJ
    default: return Utf8Laenge(z.text);
  }
}

std::string XmlText(std::string_view t) {
  std::string aus;
  XmlTextAnhaengen(aus, t);
  return aus;
}

// Appends to aus and copies unchanged stretches in one piece: before each replacement the text
// from frei up to i is flushed. For "a<b" it appends "a", then "&lt;", sets frei to 2 and finally
// appends "b". t must not point into aus, whose memory may move while it grows.
void XmlTextAnhaengen(std::string& aus, std::string_view t) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  std::size_t frei = 0;  // ab hier unverändert
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    std::string_view ersatz;
    char steuer[8];
    switch (c) {
      case '&': ersatz = "&amp;"; break;
      case '<': ersatz = "&lt;"; break;
      case '>': ersatz = "&gt;"; break;
      case '"': ersatz = "&quot;"; break;  // auch in Attributen
      // Only the leading underscore is replaced, so "_x0041_" becomes "_x005F_x0041_" and is read
      // back as the original seven characters. The length test comes first, so the look ahead
      // stays inside t.
      case '_':
        // "_x0041_" stünde in der Datei für "A": der Strich selbst als _x005F_.
        if (i + 6 < t.size() && t[i + 1] == 'x' && hex(t[i + 2]) && hex(t[i + 3]) && hex(t[i + 4]) &&
            hex(t[i + 5]) && t[i + 6] == '_')
          ersatz = "_x005F_";
        break;
      default:
        // XML kennt keine Steuerzeichen außer Tab, Zeilenende und
        // Wagenrücklauf; diesen macht jeder Leser zum Zeilenende.
        if (c < 0x20 && c != '\t' && c != '\n') {
          // A carriage return becomes "_x000D_", seven characters plus the terminating zero, which
          // exactly fills steuer. Bytes from 0x80 do not come here, so UTF-8 sequences stay whole.
          std::snprintf(steuer, sizeof steuer, "_x%04X_", c);
          ersatz = steuer;
        }
    }
    if (ersatz.empty()) continue;
    aus.append(t.substr(frei, i - frei));
    aus.append(ersatz);
    frei = i + 1;
  }
  aus.append(t.substr(frei));
}

long Seriennummer(::Datum d) {
  // Tage seit dem 30.12.1899; davor (Januar und Februar 1900) einer weniger,
  // weil die Tabellenkalkulation einen 29.2.1900 zählt.
  const long n = Kalender::TagNummer(d.Tag, d.Monat, d.Jahr) - Kalender::TagNummer(30, 12, 1899);
  // 1.1.1900 is 2 days after the base and becomes 1; 28.2.1900 is 60 and becomes 59; 1.3.1900
  // stays 61. Number 60 is left to the 29.2.1900 that never existed.
  return n < 61 ? n - 1 : n;
}

namespace {

// Der erste Lauf: die Breite jeder Spalte und die Zahl der Zeilen.
class Breiten : public Tabellenziel {
 public:
  // The header fixes the number of columns for both runs. zeilen is not reset here, so one object
  // serves a single run.
  Fehlercode Kopf(const std::vector<std::string_view>& spalten) override {
    breiten.clear();
    for (std::string_view s : spalten) breiten.push_back(std::min(Utf8Laenge(s), kHoechsteBreite));
    return kOk;
  }
  Fehlercode Zeile(const std::vector<Tabellenzelle>& zellen) override {
    // Cells beyond the header are ignored, just as Blaetter leaves them out when writing.
    for (std::size_t i = 0; i < zellen.size() && i < breiten.size(); ++i)
      breiten[i] = std::max(breiten[i], std::min(Zellenbreite(zellen[i]), kHoechsteBreite));
    ++zeilen;
    return kOk;
  }
  std::vector<std::size_t> breiten;
  std::size_t zeilen = 0;
};

// Die Buchstaben der Spalte i (0: A, 26: AA).
std::string Spaltenname(std::size_t i) {
  std::string s;
  // The letters have no digit for zero, so i is moved up by one first and each step takes off one
  // again. Column 27 starts as 28: 27 % 26 gives B, the remaining 1 gives A, and the result is
  // "AB".
  for (++i; i > 0; i = (i - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (i - 1) % 26));
  return s;
}

void Zahl(std::string& s, long long n) {
  char z[24];
  // to_chars ignores the locale, so no grouping marks get in. 24 characters hold any long long
  // with its sign, which is why the error code is not looked at.
  s.append(z, std::to_chars(z, z + sizeof z, n).ptr);
}

// Der Name eines Blattes in einer Formel: in Hochkommas, ein Hochkomma doppelt.
std::string Bezug(std::string_view blatt) {
  std::string s = "'";
  // "Anna's" becomes 'Anna''s'. Escaping for XML is a separate step done by the caller afterwards.
  for (char c : blatt) s += c == '\'' ? std::string("''") : std::string(1, c);
  return s + "'";
}

constexpr std::string_view kXmlKopf = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kHaupt = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kBeziehungen = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPaket = "http://schemas.openxmlformats.org/package/2006/relationships";

// Die Stile der Zellen: 0 Standard, 1 Kopf (fett), 2 Datum, 3 Betrag.
constexpr std::string_view kStile =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/></numFmts>"
    // Eine serifenlose Schrift, die es überall gibt (ohne Namen nähme eine
    // Tabellenkalkulation womöglich eine mit Serifen).
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Arial\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Arial\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// Der zweite Lauf: die Zeilen in die Blätter, jedes ein Eintrag des Behälters.
class Blaetter : public Tabellenziel {
 public:
  // zip, namen and breiten are kept as references and must outlive this object. breiten must
  // already hold the result of the first run, since the column letters are prepared from it here.
  Blaetter(ZipSchreiber& zip, const std::vector<std::string>& namen, const Breiten& breiten, std::size_t blattZeilen)
      : zip_(zip), namen_(namen), breiten_(breiten), blattZeilen_(blattZeilen) {
    for (std::size_t i = 0; i < breiten.breiten.size(); ++i) spalten_.push_back(Spaltenname(i));
  }

  Fehlercode Kopf(const std::vector<std::string_view>& spalten) override {
    // The titles are copied into own strings because every new sheet repeats them, long after this
    // call.
    kopf_.assign(spalten.begin(), spalten.end());
    return NeuesBlatt();
  }

  Fehlercode Zeile(const std::vector<Tabellenzelle>& zellen) override {
    // A new sheet is opened only when another row arrives, so an exactly full last sheet is not
    // followed by an empty one. With blattZeilen_ 3, each sheet takes the header and two rows; the
    // third row opens sheet 2.
    if (zeile_ >= blattZeilen_)
      if (Fehlercode code = NeuesBlatt()) return code;
    ++zeile_;
    // Must come after NeuesBlatt, which uses the same buffer and leaves the header cells in it.
    xml_.clear();
    xml_ += "<row r=\"";
    Zahl(xml_, static_cast<long long>(zeile_));
    xml_ += "\">";
    for (std::size_t i = 0; i < zellen.size() && i < spalten_.size(); ++i) Zelle(i, zellen[i]);
    xml_ += "</row>";
    return zip_.Schreiben(xml_);
  }

  // Beendet das letzte Blatt; Fehlercode. Die Blätter müssen die des ersten
  // Laufs sein (beide lesen denselben Abzug).
  Fehlercode Schliessen() {
    if (Fehlercode code = BlattBeenden()) return code;
    // Fewer sheets than announced is an error too, because the workbook part already lists them.
    // The same applies if Kopf never ran and no sheet was opened.
    return blatt_ == namen_.size() ? kOk : kSchreibfehler;
  }

 private:
  // Appends one cell to xml_. Empty cells are left out entirely, so each written cell names its
  // column and row to keep its place. Text closes its own element and returns; numbers, amounts
  // and dates break out to the shared closing tags at the end.
  void Zelle(std::size_t i, const Tabellenzelle& z) {
    const auto anfang = [&](std::string_view art) {
      xml_ += "<c r=\"";
      xml_ += spalten_[i];
      Zahl(xml_, static_cast<long long>(zeile_));
      xml_ += art;
    };
    switch (z.art) {
      case Tabellenzelle::Art::Leer: return;
      case Tabellenzelle::Art::Text:
        // Besides saving space, this protects Text, which reads the first and last character.
        if (z.text.empty()) return;
        anfang("\" t=\"inlineStr\">");
        Text(z.text);
        xml_ += "</c>";
        return;
      case Tabellenzelle::Art::Zahl:
        anfang("\"><v>");
        Zahl(xml_, z.wert);
        break;
      case Tabellenzelle::Art::Betrag: {
        // s is the position of a format in cellXfs of kStile: 3 for amounts, 2 for dates, 1 for
        // the header. Reordering the entries there would change the look of the cells.
        anfang("\" s=\"3\"><v>");
        // The sign is written separately because -5 / 100 is 0 and would lose it; -5 becomes
        // "-0.05".
        if (z.wert < 0) xml_ += '-';
        // Adding 1 before negating avoids an overflow for the smallest 64-bit value, which has no
        // positive counterpart.
        const unsigned long long betrag = z.wert < 0 ? static_cast<unsigned long long>(-(z.wert + 1)) + 1
                                                     : static_cast<unsigned long long>(z.wert);
        // Die Zahl in ihrer kürzesten Form (30, 12.5, 0.13), wie sie jeder
        // Leser gleich versteht; gezeigt wird sie mit zwei Stellen.
        Zahl(xml_, static_cast<long long>(betrag / 100));
        // 1250 gives "12" and then ".5", as the last digit is 0; 13 gives "0" and then ".13"; 3000
        // gets no fraction at all.
        if (betrag % 100 != 0) {
          xml_ += '.';
          xml_ += static_cast<char>('0' + betrag % 100 / 10);
          if (betrag % 10 != 0) xml_ += static_cast<char>('0' + betrag % 10);
        }
        break;
      }
      case Tabellenzelle::Art::Datum:
        anfang("\" s=\"2\"><v>");
        Zahl(xml_, Seriennummer(z.datum));
        break;
    }
    xml_ += "</v></c>";
  }

  void Text(std::string_view t) {
    // Leerraum am Rand bliebe sonst nicht erhalten.
    const auto rand = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    xml_ += rand(t.front()) || rand(t.back()) ? "<is><t xml:space=\"preserve\">" : "<is><t>";
    XmlTextAnhaengen(xml_, t);
    xml_ += "</t></is>";
  }

  // From the header to the last written row. Needs at least one column, which BlattBeenden checks
  // before calling.
  std::string Bereich() const {
    return "A1:" + spalten_.back() + std::to_string(std::max<std::size_t>(zeile_, 1));
  }

  Fehlercode BlattBeenden() {
    // The first NeuesBlatt has no earlier sheet to close.
    if (blatt_ == 0) return kOk;
    std::string s = "</sheetData>";
    // The range stands behind the rows, so zeile_ is final here. It has to agree with the hidden
    // filter name that MappeSchreiben computed beforehand. The file format expects autoFilter
    // after sheetData and before pageMargins.
    if (!spalten_.empty()) s += "<autoFilter ref=\"" + Bereich() + "\"/>";
    s += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
         "</worksheet>";
    return zip_.Schreiben(s);
  }

  // Closes the open sheet, starts the next container entry and writes everything up to and
  // including the header row. sheetData stays open for the rows that Zeile adds.
  Fehlercode NeuesBlatt() {
    if (Fehlercode code = BlattBeenden()) return code;
    if (blatt_ == namen_.size()) return kSchreibfehler;  // mehr Zeilen als im ersten Lauf
    ++blatt_;
    if (Fehlercode code = zip_.Eintrag("xl/worksheets/sheet" + std::to_string(blatt_) + ".xml")) return code;
    std::string s(kXmlKopf);
    s += "<worksheet xmlns=\"" + std::string(kHaupt) + "\" xmlns:r=\"" + std::string(kBeziehungen) + "\">";
    s += "<sheetViews><sheetView ";
    // Marking several sheets as selected would open them as a group, where an input goes into each
    // of them.
    if (blatt_ == 1) s += "tabSelected=\"1\" ";
    s += "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "<selection pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    std::string spalten;
    for (std::size_t i = 0; i < breiten_.breiten.size(); ++i) {
      // A width of 0 would hide the column; without an entry it gets the default width. If every
      // column is skipped, the cols element is dropped as well, since it may not be empty.
      if (breiten_.breiten[i] == 0) continue;
      const std::string n = std::to_string(i + 1);
      // Die Breite in Zeichen und der Rand der Zelle, wie ihn die
      // Tabellenkalkulation selbst hinzurechnet.
      spalten += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(breiten_.breiten[i]) +
                 ".7109375\" customWidth=\"1\"/>";
    }
    if (!spalten.empty()) s += "<cols>" + spalten + "</cols>";
    s += "<sheetData><row r=\"1\">";
    // Text writes into xml_, so the header cells are collected there and then joined to s.
    xml_.clear();
    for (std::size_t i = 0; i < kopf_.size() && i < spalten_.size(); ++i) {
      if (kopf_[i].empty()) continue;
      xml_ += "<c r=\"" + spalten_[i] + "1\" s=\"1\" t=\"inlineStr\">";
      Text(kopf_[i]);
      xml_ += "</c>";
    }
    s += xml_ + "</row>";
    // The header counts as row 1, so the first data row becomes row 2.
    zeile_ = 1;
    return zip_.Schreiben(s);
  }

  ZipSchreiber& zip_;
  const std::vector<std::string>& namen_;
  const Breiten& breiten_;
  // Rows per sheet including the header; must be at least 2, which XlsxSchreiben ensures.
  const std::size_t blattZeilen_;
  std::vector<std::string> spalten_;  // A, B, …
  std::vector<std::string> kopf_;
  std::size_t blatt_ = 0;  // das offene Blatt, 1 das erste
  std::size_t zeile_ = 0;  // die letzte geschriebene Zeile des Blattes
  // Buffer for one row, reused so that its memory need not be allocated anew each time.
  std::string xml_;
};

// Die Teile der Mappe außer den Blättern, vor ihnen im Behälter: die Art
// der Teile zuerst, an ihr erkennen Programme eine XLSX-Datei.
Fehlercode MappeSchreiben(ZipSchreiber& zip, const std::vector<std::string>& namen, std::size_t spalten,
                          std::size_t zeilen, std::size_t blattZeilen) {
  std::string arten(kXmlKopf);
  arten +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  std::string mappe(kXmlKopf);
  mappe += "<workbook xmlns=\"" + std::string(kHaupt) + "\" xmlns:r=\"" + std::string(kBeziehungen) +
           "\"><bookViews><workbookView/></bookViews><sheets>";
  std::string bezuege(kXmlKopf);
  bezuege += "<Relationships xmlns=\"" + std::string(kPaket) + "\">";
  std::string filter;
  // One loop fills all the lists because they must agree: sheet i + 1 carries the same number in
  // its file name, its sheetId and its rId. A mismatch would leave the workbook pointing at a
  // missing part.
  for (std::size_t i = 0; i < namen.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    arten += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    mappe += "<sheet name=\"" + XmlText(namen[i]) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    bezuege += "<Relationship Id=\"rId" + n + "\" Type=\"" + std::string(kBeziehungen) +
               "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    // Der Filter eines Blattes ist ein verborgener Name über seinen Zeilen.
    if (spalten > 0) {
      // bisher is the number of data rows on earlier sheets, hier the number on this one. With
      // blattZeilen 3 and 5 rows, the third sheet has bisher 4 and hier 1, so its range ends at
      // row 2. The inner min keeps the unsigned subtraction from wrapping.
      const std::size_t bisher = i * (blattZeilen - 1);
      const std::size_t hier = std::min(zeilen - std::min(zeilen, bisher), blattZeilen - 1);
      const std::string letzte = Spaltenname(spalten - 1);
      // localSheetId counts from 0, unlike sheetId and rId, which start at 1.
      filter += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(i) +
                "\" hidden=\"1\">" + XmlText(Bezug(namen[i])) + "!$A$1:$" + letzte + "$" + std::to_string(hier + 1) +
                "</definedName>";
    }
  }
  arten += "</Types>";
  mappe += "</sheets>";
  if (!filter.empty()) mappe += "<definedNames>" + filter + "</definedNames>";
  mappe += "</workbook>";
  // The styles take the first number after the sheets, so their rId cannot collide with one of
  // them.
  const std::string n = std::to_string(namen.size() + 1);
  bezuege += "<Relationship Id=\"rId" + n + "\" Type=\"" + std::string(kBeziehungen) +
             "/styles\" Target=\"styles.xml\"/></Relationships>";
  const std::string paket = std::string(kXmlKopf) + "<Relationships xmlns=\"" + std::string(kPaket) +
                            "\"><Relationship Id=\"rId1\" Type=\"" + std::string(kBeziehungen) +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  const std::pair<std::string_view, std::string> teile[] = {
      {"[Content_Types].xml", arten},
      {"_rels/.rels", paket},
      {"xl/workbook.xml", mappe},
      {"xl/_rels/workbook.xml.rels", bezuege},
      {"xl/styles.xml", std::string(kXmlKopf) + std::string(kStile)},
  };
  for (const auto& [name, inhalt] : teile) {
    if (Fehlercode code = zip.Eintrag(name)) return code;
    if (Fehlercode code = zip.Schreiben(inhalt)) return code;
  }
  return kOk;
}

}  // namespace

Fehlercode XlsxSchreiben(const Tabelle& tabelle, std::string_view blatt, Senke& senke, std::size_t blattZeilen,
                         unsigned faeden) {
  // A sheet needs room for the header and one row; with 1 the division below would be by zero.
  if (blattZeilen < 2) blattZeilen = 2;
  Breiten breiten;
  if (Fehlercode code = tabelle(breiten)) return code;
  std::vector<std::string> namen;
  // Rounds up: 5 rows with blattZeilen 3 give (5 + 1) / 2 = 3 sheets. An empty table gives 0,
  // raised to 1, so the workbook still has a sheet with the header.
  const std::size_t blaetter = std::max<std::size_t>(1, (breiten.zeilen + blattZeilen - 2) / (blattZeilen - 1));
  for (std::size_t i = 1; i <= blaetter; ++i)
    namen.push_back(i == 1 ? std::string(blatt) : std::string(blatt) + " " + std::to_string(i));

  ZipSchreiber zip(senke, faeden);
  if (Fehlercode code = MappeSchreiben(zip, namen, breiten.breiten.size(), breiten.zeilen, blattZeilen)) return code;
  Blaetter b(zip, namen, breiten, blattZeilen);
  if (Fehlercode code = tabelle(b)) return code;
  // The last sheet still writes its closing tags into the container, so this must precede
  // Abschliessen.
  if (Fehlercode code = b.Schliessen()) return code;
  return zip.Abschliessen();
}
