// Ein Ladentag im echten Programm, vom leeren Ordner bis zum Feierabend:
// Datum 5.12.2026 in der Datumsprüfung, drei neue Kunden (einer mit
// Umlauten), ihre Artikel im Tabelleneditor, Verkäufe an der Tageskasse,
// eine Auszahlung mit gedruckter Liste, die Abrechnung des Monats, Artikel
// löschen und ein Kunde gelöscht. Danach die Druckaufträge (ein Ersatz für
// "lp" legt jeden in eine eigene Datei) Zeile für Zeile und die Dateien
// Byte für Byte gegen die hier ausgeschriebenen Werte.
//
// Mit BESTAND_LADENTAG_BESTAND=<ordner> läuft derselbe Tag zusätzlich auf
// einer Kopie der Dateien dieses Ordners (etwa von bestand_generator) und
// meldet die Zeit jedes Schritts; ohne die Variable wird das übersprungen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/ladentag.h"
#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

using namespace ladentag;

namespace {

// ---- Erwartete Bytes, ausgeschrieben ----

// Bytes aus Hex-Paaren: "84 00 00 00 00 48".
std::string Hex(const char* paare) {
  // The input must consist of whole pairs, as two characters are taken at a time. Zero bytes are
  // appended like any other, so the result may contain them and its size() counts them.
  std::string s;
  for (const char* p = paare; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    // Cutting out two characters first keeps strtoul from reading on when pairs stand together
    // without a blank.
    s += static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
    p += 2;
  }
  return s;
}

// Raw bytes for one place in a record; for text the caller supplies the length byte as well.
struct Feld {
  std::size_t versatz;
  std::string bytes;
};

// Ein Satz der Größe groesse mit den Feldern an ihren Versätzen; alle
// anderen Bytes 0.
std::string Satz(std::size_t groesse, const std::vector<Feld>& felder) {
  std::string s(groesse, '\0');
  for (const Feld& f : felder) {
    // A field that sticks out would lengthen the record through replace, so this reports it. It
    // cannot be an ASSERT, because those need a function returning void.
    EXPECT_LE(f.versatz + f.bytes.size(), groesse) << "Feld an " << f.versatz;
    s.replace(f.versatz, f.bytes.size(), f.bytes);
  }
  return s;
}

// Shows at most n bytes and stops at the end of s; a start at or behind the end gives an empty
// text.
std::string HexText(const std::string& s, std::size_t von, std::size_t n) {
  std::string h;
  for (std::size_t i = von; i < von + n && i < s.size(); ++i) {
    // Two digits, a blank and the terminating zero fill the four characters exactly. The unsigned
    // cast matters: a negative char would be widened and print more than two digits.
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(s[i]));
    h += b;
  }
  return h;
}

// Gleich Byte für Byte; sonst der erste Unterschied mit Umgebung.
testing::AssertionResult BytesGleich(const std::string& ist, const std::string& soll) {
  if (ist == soll) return testing::AssertionSuccess();
  // Stops at the first differing byte or at the end of the shorter string. If one string is the
  // beginning of the other, i is the length of the shorter one.
  std::size_t i = 0;
  while (i < ist.size() && i < soll.size() && ist[i] == soll[i]) ++i;
  // Starts eight bytes before the difference; the test for i < 8 prevents the unsigned subtraction
  // from wrapping. A difference at byte 31 shows bytes 23 to 46, one at byte 3 starts at 0.
  const std::size_t von = i < 8 ? 0 : i - 8;
  return testing::AssertionFailure() << "Länge " << ist.size() << " statt " << soll.size()
                                     << ", erster Unterschied an Byte " << i << "\n  ist:  "
                                     << HexText(ist, von, 24) << "\n  soll: " << HexText(soll, von, 24);
}

// These frames fit the normal list with its vPreis column. The payout list lacks that column and
// spells out its own narrower frame below.
const char* const kListeOben = "╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╗";
const char* const kListeKopf = "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║vPreis║    zDatum║";
const char* const kListeMitte = "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╣";
const char* const kListeUnten = "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════╩══════════╝";

}  // namespace

TEST(Ladentag, VomLeerenOrdnerBisZumFeierabend) {
  TempOrdner daten, werkzeug;
  const fs::path druck = werkzeug.Pfad() / "druck";
  // Has to come before the day starts, since the program prints through the lp found in this
  // folder.
  ASSERT_NO_FATAL_FAILURE(ErsatzLpJeAuftrag(werkzeug, druck));

  Zeiten zeiten;
  // Nummern{} expects 1, 2 and 3, the numbers an empty folder gives. After a failed step the files
  // would be incomplete, so comparing them would only add follow-up errors.
  if (!TagLaufen(daten, werkzeug, druck, Nummern{}, false, zeiten)) return;
  zeiten.Melden("Ladentag auf dem leeren Ordner:");

  // Drei Aufträge, kein vierter.
  ASSERT_TRUE(fs::exists(druck / "auftrag-3.txt"));
  EXPECT_FALSE(fs::exists(druck / "auftrag-4.txt"));

  // Printed before the till was opened, so both articles are still unsold here although the shelf
  // is sold later the same day.
  const std::vector<std::string> beleg = {
      "",
      "Kunde:        Jürgen Müller",
      "Kundennummer: 2",
      "Stand:        5.12.2026",
      "Tabellentyp:  alle Artikel",
      kListeOben,
      kListeKopf,
      kListeMitte,
      "║  1║           Bücherregal║ 5.12.2026║ 30.00║unverkauft║ 55.00║ unbezahlt║",
      "║  2║                 Stuhl║ 5.12.2026║ 10.00║unverkauft║ 20.00║ unbezahlt║",
      kListeUnten,
  };
  // Lampe and Vase carry the payout date, and their ePreis values make up the amount: 12.50 + 4.00
  // = 16.50. The Spiegel is unsold and therefore listed as unpaid.
  const std::vector<std::string> auszahlung = {
      "",
      "Kunde:        Anna Berg",
      "Kundennummer: 1",
      "Stand:        5.12.2026",
      "Tabellentyp:  alle Artikel",
      "╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════════╗",
      "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║    zDatum║",
      "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════════╣",
      "║  1║                 Lampe║ 5.12.2026║ 12.50║ 5.12.2026║ 5.12.2026║",
      "║  2║                  Vase║ 5.12.2026║  4.00║ 5.12.2026║ 5.12.2026║",
      "║  3║               Spiegel║ 5.12.2026║  8.00║unverkauft║ unbezahlt║",
      "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════════╝",
      "Ausgezahlte Artikel: 2",
      "Ausgezahlter Betrag: 16.50",
  };
  // Only sold articles appear, the shelf at the 50.00 actually taken. Income 25.00 + 9.50 + 50.00
  // = 84.50, cost 12.50 + 4.00 + 30.00 = 46.50, profit 38.00.
  const std::vector<std::string> abrechnung = {
      "",
      "Abrechnung vom 1.12.2026 bis zum 31.12.2026",
      "╔═════╦═════╦══════════════════════╦═════════════╦═════════════╦═════════════╗",
      "║Kunde║A.Nr.║               Artikel║Einkaufspreis║Verkaufspreis║Verkaufsdatum║",
      "╠═════╬═════╬══════════════════════╬═════════════╬═════════════╬═════════════╣",
      "║    1║    1║                 Lampe║        12.50║        25.00║    5.12.2026║",
      "║    1║    2║                  Vase║         4.00║         9.50║    5.12.2026║",
      "║    2║    1║           Bücherregal║        30.00║        50.00║    5.12.2026║",
      "╚═════╩═════╩══════════════════════╩═════════════╩═════════════╩═════════════╝",
      "Gesamteinnahmen: 84.50",
      "Gesamtausgaben:  46.50",
      "Gesamtgewinn:    38.00",
      "",
  };
  // Sorted by job number: job n is compared with entry n - 1, so the order must follow the order
  // of printing in Ladentag.
  const std::vector<std::string>* soll[] = {&beleg, &auszahlung, &abrechnung};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("Druckauftrag " + std::to_string(n));
    const std::vector<std::string> ist = TextZeilen(DateiLesen(druck / ("auftrag-" + std::to_string(n) + ".txt")));
    const std::vector<std::string>& s = *soll[n - 1];
    // Not fatal on purpose of the loop below: with a missing or extra line the common part is
    // still compared and shows where the texts drift apart.
    EXPECT_EQ(ist.size(), s.size());
    for (std::size_t i = 0; i < ist.size() && i < s.size(); ++i) EXPECT_EQ(ist[i], s[i]) << "Zeile " << i + 1;
  }

  // Die Dateien: Clara samt 3.dat gelöscht, keine Arbeitsdatei, kein LPT1.
  EXPECT_EQ(daten.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "Kunden.dat"}));

  // The year is stored low byte first: 0x07EA = 2026, hence EA 07.
  const std::string heute = Hex("05 0C EA 07");  // 5.12.2026: Tag, Monat, Jahr 2026 LE
  // Length byte and text are separate literals, because in "\x04Anna" the A would be read as a hex
  // digit. Everything behind the file name must be zero up to byte 424, since Satz fills the rest
  // that way.
  const std::string annaSatz = Satz(425, {{0, "\x04" "Anna"},
                                          {31, "\x04" "Berg"},
                                          {62, "\x0B" "Lindenweg 3"},
                                          {93, "\x0D" "12345 Quendel"},
                                          {124, "\x0A" "0123 45678"},
                                          {155, Hex("01 00")},
                                          {157, "\x05" "1.dat"}});
  // Lengths count CP437 bytes, not UTF-8: "Hauptstraße 17" has 14 characters and so 0x0E, with ß
  // as the single byte E1.
  const std::string juergenSatz = Satz(425, {{0, "\x06" "J\x81rgen"},
                                             {31, "\x06" "M\x81ller"},
                                             {62, "\x0E" "Hauptstra\xE1" "e 17"},
                                             {93, "\x11" "12347 Quendel-S\x81" "d"},
                                             {124, "\x0A" "0123 23456"},
                                             {155, Hex("02 00")},
                                             {157, "\x05" "2.dat"}});
  const std::string kunden = daten.Lesen("Kunden.dat");
  EXPECT_TRUE(BytesGleich(kunden.substr(0, 425), annaSatz)) << "Anna";
  // substr(425) takes the whole rest, so a record of Clara left behind would show up as extra
  // length. The size check is needed because substr throws when the start lies beyond the end.
  EXPECT_TRUE(BytesGleich(kunden.size() > 425 ? kunden.substr(425) : "", juergenSatz)) << "Jürgen";

  // Anna: Lampe und Vase verkauft, ausgezahlt und gelöscht; der Spiegel bleibt.
  const std::string spiegel = Satz(54, {{0, "\x07" "Spiegel"},
                                        {23, Hex("03 00")},
                                        {25, Hex("84 00 00 00 00 00")},  // 8.0
                                        {31, Hex("84 00 00 00 00 70")},  // 15.0
                                        {37, heute},
                                        {49, "\x02" "A1"}});
  // The Spiegel keeps number 3 although 1 and 2 are gone: deleting articles does not renumber the
  // others.
  EXPECT_TRUE(BytesGleich(daten.Lesen("1.dat"), spiegel)) << "1.dat";

  // Jürgen: das Bücherregal verkauft zu 50.00, nicht ausgezahlt; der Stuhl
  // unverkauft, ohne Lagerort.
  const std::string regal = Satz(54, {{0, "\x0B" "B\x81" "cherregal"},
                                      {23, Hex("01 00")},
                                      {25, Hex("85 00 00 00 00 70")},  // 30.0
                                      {31, Hex("86 00 00 00 00 48")},  // 50.0
                                      {37, heute},
                                      {41, heute},
                                      {49, "\x01" "H"}});
  // Unsold, unpaid and without a place: the bytes from 41 on stay zero, including the length byte
  // at 49. The two prices differ only in their first byte, as 20.0 is twice 10.0.
  const std::string stuhl = Satz(54, {{0, "\x05" "Stuhl"},
                                      {23, Hex("02 00")},
                                      {25, Hex("84 00 00 00 00 20")},  // 10.0
                                      {31, Hex("85 00 00 00 00 20")},  // 20.0
                                      {37, heute}});
  // Joined without a separator, 54 bytes each. The shelf has a sale date at 41 but zeros from 45
  // to 48, as it was not paid out; that is why the deletion left it in place.
  EXPECT_TRUE(BytesGleich(daten.Lesen("2.dat"), regal + stuhl)) << "2.dat";
}

TEST(Ladentag, ZeitenJeSchrittAufGrossemBestand) {
  const char* quelle = std::getenv("BESTAND_LADENTAG_BESTAND");
  // An empty variable counts as unset. GTEST_SKIP leaves the test here, so nothing below runs
  // without a stock.
  if (quelle == nullptr || *quelle == '\0')
    GTEST_SKIP() << "BESTAND_LADENTAG_BESTAND=<ordner> nennt einen Bestand (etwa von bestand_generator)";

  TempOrdner daten, werkzeug;
  const fs::path druck = werkzeug.Pfad() / "druck";
  ASSERT_NO_FATAL_FAILURE(ErsatzLpJeAuftrag(werkzeug, druck));
  // The day changes and deletes records, so it works on copies. Only files directly in the folder
  // are taken, not subfolders.
  for (const auto& e : fs::directory_iterator(quelle))
    if (e.is_regular_file()) fs::copy_file(e.path(), daten.Pfad() / e.path().filename());

  // Die drei kleinsten freien Nummern, aus den Sätzen von Kunden.dat
  // (Kundennummer an Versatz 155, 16 Bit LE).
  const std::string k = daten.Lesen("Kunden.dat");
  // A partial record at the end would mean the fixed offsets used below do not fit this file.
  ASSERT_EQ(k.size() % 425, 0u);
  ASSERT_LE(k.size() / 425, 1997u) << "für drei neue Kunden müssen Plätze frei sein";
  std::set<int> vergeben;
  // Builds each number from low and high byte, for example 2C 01 gives 0x012C = 300.
  for (std::size_t s = 0; s + 425 <= k.size(); s += 425)
    vergeben.insert(static_cast<std::int16_t>(static_cast<unsigned char>(k[s + 155]) |
                                              (static_cast<unsigned char>(k[s + 156]) << 8)));
  std::vector<int> frei;
  // Gaps are filled first: with 1, 2 and 4 taken this yields 3, 5 and 6. At most 1997 numbers are
  // taken, so three free ones are found by 2000 at the latest.
  for (int n = 1; frei.size() < 3; ++n)
    if (!vergeben.count(n)) frei.push_back(n);
  // Ascending in the order the customers are created; the day expects the program to hand out the
  // smallest free number each time and checks it in the footer.
  const Nummern n{frei[0], frei[1], frei[2]};

  Zeiten zeiten;
  if (!TagLaufen(daten, werkzeug, druck, n, true, zeiten)) return;
  // The third job exists here, because the day waits for it before going on. The note must be
  // added before Melden, which prints the notes last.
  zeiten.notizen.push_back("Abrechnung: " + std::to_string(TextZeilen(DateiLesen(druck / "auftrag-3.txt")).size()) +
                           " gedruckte Zeilen");
  // k was read before the day began, so the count leaves out the three new customers.
  zeiten.Melden(std::string("Ladentag auf ") + quelle + " (" + std::to_string(k.size() / 425) + " Kunden):");
  EXPECT_TRUE(fs::exists(druck / "auftrag-3.txt"));

  // Was nicht vom übrigen Bestand abhängt: Jürgens Beleg.
  const std::vector<std::string> beleg = TextZeilen(DateiLesen(druck / "auftrag-1.txt"));
  // Fatal, since entries 2 and 8 are accessed next: four heading lines after a blank one, three
  // frame lines, two articles and the lower frame make 11.
  ASSERT_EQ(beleg.size(), 11u);
  EXPECT_EQ(beleg[2], "Kundennummer: " + std::to_string(n.juergen));
  EXPECT_EQ(beleg[8], "║  1║           Bücherregal║ 5.12.2026║ 30.00║unverkauft║ 55.00║ unbezahlt║");
}
