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

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

const std::string kFrage = "Wollen Sie einen weiteren Artikel als verkauft deklarieren?";

// Die Zeit, die ein Schritt auf dem großen Bestand brauchen darf.
constexpr auto kLang = std::chrono::minutes(10);

// ---- Erwartete Bytes, ausgeschrieben ----

// Bytes aus Hex-Paaren: "84 00 00 00 00 48".
std::string Hex(const char* paare) {
  std::string s;
  for (const char* p = paare; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    s += static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
    p += 2;
  }
  return s;
}

struct Feld {
  std::size_t versatz;
  std::string bytes;
};

// Ein Satz der Größe groesse mit den Feldern an ihren Versätzen; alle
// anderen Bytes 0.
std::string Satz(std::size_t groesse, const std::vector<Feld>& felder) {
  std::string s(groesse, '\0');
  for (const Feld& f : felder) {
    EXPECT_LE(f.versatz + f.bytes.size(), groesse) << "Feld an " << f.versatz;
    s.replace(f.versatz, f.bytes.size(), f.bytes);
  }
  return s;
}

std::string HexText(const std::string& s, std::size_t von, std::size_t n) {
  std::string h;
  for (std::size_t i = von; i < von + n && i < s.size(); ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(s[i]));
    h += b;
  }
  return h;
}

// Gleich Byte für Byte; sonst der erste Unterschied mit Umgebung.
testing::AssertionResult BytesGleich(const std::string& ist, const std::string& soll) {
  if (ist == soll) return testing::AssertionSuccess();
  std::size_t i = 0;
  while (i < ist.size() && i < soll.size() && ist[i] == soll[i]) ++i;
  const std::size_t von = i < 8 ? 0 : i - 8;
  return testing::AssertionFailure() << "Länge " << ist.size() << " statt " << soll.size()
                                     << ", erster Unterschied an Byte " << i << "\n  ist:  "
                                     << HexText(ist, von, 24) << "\n  soll: " << HexText(soll, von, 24);
}

// ---- Zeiten ----

struct Zeiten {
  std::vector<std::pair<std::string, double>> schritte;
  std::vector<std::string> notizen;
  Uhr::time_point beginn = Uhr::now();
  void Schritt(const std::string& name) {
    const auto jetzt = Uhr::now();
    schritte.emplace_back(name, std::chrono::duration<double>(jetzt - beginn).count());
    beginn = jetzt;
  }
  void Melden(const std::string& titel) const {
    std::printf("%s\n", titel.c_str());
    double summe = 0;
    const auto zeile = [](const std::string& name, double s) {
      // Aufgefüllt nach Zeichen, nicht nach Bytes (Umlaute).
      const std::size_t breite = Utf8Zeichen(name).size();
      std::printf("  %s%s %8.2f s\n", name.c_str(), std::string(breite < 44 ? 44 - breite : 0, ' ').c_str(), s);
    };
    for (const auto& [name, s] : schritte) {
      zeile(name, s);
      summe += s;
    }
    zeile("zusammen", summe);
    for (const std::string& n : notizen) std::printf("  %s\n", n.c_str());
  }
};

// ---- Bedienung ----

// Die Kundennummern, die die drei neuen Kunden bekommen.
struct Nummern {
  int anna = 1, juergen = 2, clara = 3;
};

// Ein Schritt, der nicht gelingt, beendet den Tag: die weiteren Tasten
// gingen an einen Bildschirm, der nicht da ist.
struct Abgebrochen {};

using std::chrono::milliseconds;

class Laden {
 public:
  Laden(Tmux& t, const fs::path& druck) : t_(t), druck_(druck) {}

  template <class Meldung>
  void Muss(bool ok, Meldung meldung) {
    if (ok) return;
    ADD_FAILURE() << meldung() << "\n" << t_.BildText();
    throw Abgebrochen{};
  }

  // Ein gemeinsamer Bedienschritt; scheitert er, endet der Tag.
  template <class Schritt>
  void Gemeinsam(Schritt schritt) {
    schritt();
    if (testing::Test::HasFatalFailure()) throw Abgebrochen{};
  }

  void Ueberschrift(const std::string& u) {
    Muss(t_.Bis([&] { return UeberschriftIst(t_, u); }), [&] { return "Überschrift " + u; });
  }

  void Menue(const std::string& ueberschrift, int k, milliseconds dauer = kWartezeit) {
    Gemeinsam([&] { MenueAbwarten(t_, ueberschrift, k, dauer); });
  }

  void Knopf(const std::string& ueberschrift, int von, int nach) {
    Gemeinsam([&] { KnopfWaehlen(t_, ueberschrift, von, nach); });
  }

  void Cursor(int spalte, int zeile) {
    Gemeinsam([&] { CursorAbwarten(t_, spalte, zeile); });
  }

  void Feld(int spalte, int zeile, const std::string& text) {
    Gemeinsam([&] { Eingeben(t_, text, spalte, zeile); });
  }

  void Steht(const std::string& text, int spalte, int zeile, milliseconds dauer = kWartezeit) {
    Muss(t_.Warten(text, spalte, zeile, dauer), [&] { return "in Zeile " + std::to_string(zeile) + ": " + text; });
  }

  void Fuss(const std::string& text) {
    Muss(t_.Bis([&] { return t_.Zeile(25).find(" " + text + " ") != std::string::npos; }),
         [&] { return "Fußzeile " + text; });
  }

  void Hintergrund(int spalte, int zeile, int farbe) {
    Muss(::Hintergrund(t_, spalte, zeile, farbe), [&] {
      return "Zelle (" + std::to_string(spalte) + ", " + std::to_string(zeile) + ") in Farbe " +
             std::to_string(farbe);
    });
  }

  // Ein Artikel auf der leeren Zeile z der normalen Liste; die Preise mit
  // Komma getippt, wie an der Theke. Ein leerer Lagerort bleibt ungetippt.
  // Die Tabelle liest ihre Tasten der Reihe nach; nur die Felder verwerfen
  // Vorausgetipptes, darum wird vor jedem Tippen gewartet, bis das Feld
  // offen (cyan) ist.
  void NeuerArtikel(int z, const std::string& bezeichnung, const std::string& ePreis, const std::string& vPreis,
                    const std::string& wo, const std::string& eZelle, const std::string& vZelle) {
    Gemeinsam([&] { BezeichnungEingeben(t_, z, bezeichnung); });
    const std::pair<int, std::string> felder[] = {{40, ePreis}, {58, vPreis}, {76, wo}};
    for (const auto& [spalte, text] : felder) {
      t_.Taste("Right");
      t_.Taste("Right");
      if (text.empty()) continue;
      t_.Taste("Enter");
      Hintergrund(spalte, z, kCyan);
      t_.Text(text);
      t_.Taste("Enter");
    }
    Hintergrund(76, z, kBraun);
    Steht(eZelle, 40, z);
    Steht(vZelle, 58, z);
    // Zurück auf die Bezeichnung der nächsten, leeren Zeile.
    t_.Taste("Down");
    for (int i = 0; i < 6; ++i) t_.Taste("Left");
  }

  void NeuerKunde(int vonKnopf, const std::vector<std::string>& felder, const std::string& fuss) {
    Knopf(kKundenmenue, vonKnopf, 3);
    Ueberschrift("Neuer Kunde");
    for (std::size_t i = 0; i < felder.size(); ++i) {
      const int zeile = 5 + 2 * static_cast<int>(i);
      if (felder[i].empty()) {
        Cursor(17, zeile);
        t_.Taste("Enter");
      } else {
        Feld(17, zeile, felder[i]);
      }
    }
    Menue(kKundenmenue, 3);
    Fuss(fuss);
  }

  // Hauptmenü → Artikelmenü → normale Liste → alle Artikel.
  void ListeOeffnen(int vonKnopf) {
    Gemeinsam([&] { ArtikellisteOeffnen(t_, vonKnopf); });
  }

  void ListeSchliessen() {
    t_.Taste("Escape");
    Menue(kNormaleListe, 1);
    t_.Taste("Escape");
    Menue(kArtikelmenue, 1);
    t_.Taste("Escape");
    Menue(kHauptmenue, 2);
  }

  // Ein Verkauf in der Tageskasse, deren Feld für die Kundennummer offen
  // ist; neuerPreis leer: der Preis stimmt.
  void Verkauf(int kunde, int nr, const std::string& preis, const std::string& neuerPreis,
               const std::string& gesamt) {
    Feld(17, 5, std::to_string(kunde));
    Feld(17, 7, std::to_string(nr));
    Steht("Preis: " + preis + " DM   Ist dies korrekt?", 1, 10);
    if (neuerPreis.empty()) {
      t_.Taste("Enter");
    } else {
      t_.Taste("Right");
      Hintergrund(20, 12, kCyan);
      t_.Taste("Enter");
      Steht("neuer Preis:", 2, 15);
      Feld(17, 15, neuerPreis);
    }
    Steht(kFrage, 1, 18);
    Steht("Gesamt: " + gesamt + " DM", 50, 5);
  }

  void KundeNachNummer(int vonKnopf, int nummer, const std::string& fuss) {
    Gemeinsam([&] { ::KundeNachNummer(t_, std::to_string(nummer), vonKnopf); });
    Fuss(fuss);
  }

  void AufAuftragWarten(int n, milliseconds dauer = kWartezeit) {
    const fs::path datei = druck_ / ("auftrag-" + std::to_string(n) + ".txt");
    Muss(t_.Bis([&] { return fs::exists(datei); }, dauer), [&] { return "Druckauftrag " + std::to_string(n); });
  }

  Tmux& t_;
  fs::path druck_;
};

// Der ganze Tag; die Zeit jedes Schritts in zeiten. grosserBestand: die
// Zahlen, die vom übrigen Bestand abhängen, werden nicht geprüft.
void Ladentag(Laden& l, const Nummern& n, bool grosserBestand, Zeiten& zeiten) {
  Tmux& t = l.t_;
  const milliseconds dauer = grosserBestand ? kLang : kWartezeit;
  const std::string anna = "Kunde: Anna Berg   " + std::to_string(n.anna);
  const std::string juergen = "Kunde: Jürgen Müller   " + std::to_string(n.juergen);
  const std::string clara = "Kunde: Clara Dorn   " + std::to_string(n.clara);

  // Datumsprüfung: NEIN, dann der 5.12.2026.
  l.Steht(kDatumFrage, 4, 10, dauer);
  t.Taste("Right");
  l.Hintergrund(20, 13, kCyan);
  t.Taste("Enter");
  l.Ueberschrift("Neues Datum eingeben");
  l.Feld(10, 5, "5");
  l.Feld(10, 7, "12");
  l.Feld(10, 9, "2026");
  l.Menue(kHauptmenue, 1);
  l.Steht(" 5.12.2026", 70, 1);
  zeiten.Schritt("Start und Datumsprüfung");

  // Anna mit drei Artikeln.
  l.Knopf(kHauptmenue, 1, 1);
  l.NeuerKunde(1, {"Anna", "Berg", "Lindenweg 3", "12345 Quendel", "0123 45678"}, anna);
  t.Taste("Escape");
  zeiten.Schritt("neuer Kunde Anna Berg");
  l.ListeOeffnen(1);
  l.NeuerArtikel(6, "Lampe", "12,5", "25", "A1", " 12.50", " 25.00");
  l.NeuerArtikel(7, "Vase", "4", "9,50", "B2", "  4.00", "  9.50");
  l.NeuerArtikel(8, "Spiegel", "8", "15", "A1", "  8.00", " 15.00");
  l.ListeSchliessen();
  zeiten.Schritt("drei Artikel im Tabelleneditor");

  // Jürgen Müller mit zwei Artikeln; die Liste als Beleg gedruckt.
  l.Knopf(kHauptmenue, 2, 1);
  l.NeuerKunde(1, {"Jürgen", "Müller", "Hauptstraße 17", "12347 Quendel-Süd", "0123 23456"}, juergen);
  t.Taste("Escape");
  zeiten.Schritt("neuer Kunde Jürgen Müller");
  l.ListeOeffnen(1);
  l.NeuerArtikel(6, "Bücherregal", "30", "55", "H", " 30.00", " 55.00");
  l.NeuerArtikel(7, "Stuhl", "10", "20", "", " 10.00", " 20.00");
  zeiten.Schritt("zwei Artikel im Tabelleneditor");
  t.Text("d");
  l.AufAuftragWarten(1);
  l.ListeSchliessen();
  zeiten.Schritt("Liste drucken (d) und schließen");

  // Clara Dorn ohne Telefon, mit einem Artikel.
  l.Knopf(kHauptmenue, 2, 1);
  l.NeuerKunde(1, {"Clara", "Dorn", "Am Markt 1", "12345 Quendel", ""}, clara);
  t.Taste("Escape");
  zeiten.Schritt("neuer Kunde Clara Dorn");
  l.ListeOeffnen(1);
  l.NeuerArtikel(6, "Mantel", "20", "40", "K1", " 20.00", " 40.00");
  l.ListeSchliessen();
  zeiten.Schritt("ein Artikel im Tabelleneditor");

  // Tageskasse: drei Verkäufe, einer zu einem neuen Preis.
  l.Knopf(kHauptmenue, 2, 3);
  l.Steht("Gesamt: 0.00 DM", 50, 5);
  zeiten.Schritt("Tageskasse öffnen");
  l.Verkauf(n.anna, 1, "25.00", "", "25.00");
  zeiten.Schritt("Verkauf Lampe");
  t.Taste("Enter");
  l.Verkauf(n.juergen, 1, "55.00", "50", "75.00");
  zeiten.Schritt("Verkauf Bücherregal zu neuem Preis");
  t.Taste("Enter");
  l.Verkauf(n.anna, 2, "9.50", "", "84.50");
  zeiten.Schritt("Verkauf Vase");
  t.Taste("Right");
  l.Hintergrund(20, 20, kCyan);
  t.Taste("Enter");
  l.Menue(kHauptmenue, 3, dauer);
  zeiten.Schritt("Tageskasse verlassen");

  // Auszahlung an Anna, ihre Liste gedruckt.
  l.Knopf(kHauptmenue, 3, 1);
  l.KundeNachNummer(1, n.anna, anna);
  zeiten.Schritt("Kunde nach Nummer wählen");
  l.Knopf(kKundenmenue, 2, 7);
  l.Steht("Es wurden inzwischen 2 Artikel verkauft.", 1, 5);
  l.Steht("Die Kundin erhält 16.50 DM.", 1, 6);
  l.Steht("oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.", 1, 9);
  zeiten.Schritt("Kunde auszahlen");
  t.Text("x");
  l.Ueberschrift(kAlleArtikel);
  l.Steht("Lampe", 6, 6);
  t.Text("d");
  l.AufAuftragWarten(2);
  t.Taste("Escape");
  l.Menue(kKundenmenue, 7);
  t.Taste("Escape");
  zeiten.Schritt("Liste der Auszahlung drucken");

  // Abrechnung des Monats.
  l.Knopf(kHauptmenue, 1, 5);
  l.Feld(8, 6, "1.12.2026");
  l.Feld(8, 8, "31.12.2026");
  l.Steht("Schalten Sie nun ihren Drucker ein!", 1, 10);
  t.Taste("Enter");
  l.AufAuftragWarten(3, dauer);
  l.Menue(kHauptmenue, 5, dauer);
  zeiten.Schritt("Abrechnung 1.12. bis 31.12.2026 drucken");

  // Artikel löschen, die bis heute verkauft und ausgezahlt sind.
  l.Knopf(kHauptmenue, 5, 4);
  l.Feld(10, 7, "5");
  l.Feld(10, 9, "12");
  l.Feld(10, 11, "2026");
  l.Steht("Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.", 1, 19, dauer);
  if (!grosserBestand) l.Steht("Es wurden 2 Artikel gelöscht.", 1, 18);
  zeiten.Schritt("Artikel löschen bis 5.12.2026");
  zeiten.notizen.push_back("Artikel löschen: " + t.Zeile(18));
  t.Text("x");

  // Clara holt ihren Mantel ab und wird gelöscht.
  l.Knopf(kHauptmenue, 4, 1);
  l.KundeNachNummer(1, n.clara, clara);
  l.Knopf(kKundenmenue, 2, 5);
  l.Steht("daß der Kunde Clara Dorn", 1, 6);
  t.Taste("Right");
  l.Hintergrund(20, 10, kCyan);
  t.Taste("Enter");
  l.Menue(kKundenmenue, 5);
  l.Fuss("Kunde: kein Kunde ausgewählt!");
  zeiten.Schritt("Kunde löschen");

  l.Gemeinsam([&] { ZurueckUndBeenden(t); });
  zeiten.Schritt("Ende");
}

// Das Ersatz-"lp": jeder Auftrag vollständig in eine eigene, nummerierte
// Datei (erst unter einem anderen Namen, dann umbenannt).
void ErsatzLpJeAuftrag(const TempOrdner& werkzeug, const fs::path& druck) {
  fs::create_directories(druck);
  const std::string d = druck.string();
  SkriptAnlegen(werkzeug, "lp",
                "n=1\n"
                "while [ -e '" + d + "/auftrag-'$n.txt ]; do n=$((n + 1)); done\n"
                "cat > '" + d + "/neu' && mv '" + d + "/neu' '" + d + "/auftrag-'$n.txt\n");
}

const char* const kListeOben = "╔═══╦══════════════════════╦══════════╦══════╦══════════╦══════╦══════════╗";
const char* const kListeKopf = "║Nr.║               Artikel║    eDatum║ePreis║    vDatum║vPreis║    zDatum║";
const char* const kListeMitte = "╠═══╬══════════════════════╬══════════╬══════╬══════════╬══════╬══════════╣";
const char* const kListeUnten = "╚═══╩══════════════════════╩══════════╩══════╩══════════╩══════╩══════════╝";

}  // namespace

TEST(Ladentag, VomLeerenOrdnerBisZumFeierabend) {
  TempOrdner daten, werkzeug;
  const fs::path druck = werkzeug.Pfad() / "druck";
  ASSERT_NO_FATAL_FAILURE(ErsatzLpJeAuftrag(werkzeug, druck));

  Zeiten zeiten;
  {
    Tmux t({.ordner = daten.Pfad(), .pfadVorne = werkzeug.Pfad(), .ohneBce = true});
    Laden l(t, druck);
    try {
      Ladentag(l, Nummern{}, false, zeiten);
    } catch (const Abgebrochen&) {
      return;
    }
  }
  zeiten.Melden("Ladentag auf dem leeren Ordner:");

  // Drei Aufträge, kein vierter.
  ASSERT_TRUE(fs::exists(druck / "auftrag-3.txt"));
  EXPECT_FALSE(fs::exists(druck / "auftrag-4.txt"));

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
  const std::vector<std::string>* soll[] = {&beleg, &auszahlung, &abrechnung};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("Druckauftrag " + std::to_string(n));
    const std::vector<std::string> ist = TextZeilen(DateiLesen(druck / ("auftrag-" + std::to_string(n) + ".txt")));
    const std::vector<std::string>& s = *soll[n - 1];
    EXPECT_EQ(ist.size(), s.size());
    for (std::size_t i = 0; i < ist.size() && i < s.size(); ++i) EXPECT_EQ(ist[i], s[i]) << "Zeile " << i + 1;
  }

  // Die Dateien: Clara samt 3.dat gelöscht, keine Arbeitsdatei, kein LPT1.
  EXPECT_EQ(daten.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "Kunden.dat"}));

  const std::string heute = Hex("05 0C EA 07");  // 5.12.2026: Tag, Monat, Jahr 2026 LE
  const std::string annaSatz = Satz(425, {{0, "\x04" "Anna"},
                                          {31, "\x04" "Berg"},
                                          {62, "\x0B" "Lindenweg 3"},
                                          {93, "\x0D" "12345 Quendel"},
                                          {124, "\x0A" "0123 45678"},
                                          {155, Hex("01 00")},
                                          {157, "\x05" "1.dat"}});
  const std::string juergenSatz = Satz(425, {{0, "\x06" "J\x81rgen"},
                                             {31, "\x06" "M\x81ller"},
                                             {62, "\x0E" "Hauptstra\xE1" "e 17"},
                                             {93, "\x11" "12347 Quendel-S\x81" "d"},
                                             {124, "\x0A" "0123 23456"},
                                             {155, Hex("02 00")},
                                             {157, "\x05" "2.dat"}});
  const std::string kunden = daten.Lesen("Kunden.dat");
  EXPECT_TRUE(BytesGleich(kunden.substr(0, 425), annaSatz)) << "Anna";
  EXPECT_TRUE(BytesGleich(kunden.size() > 425 ? kunden.substr(425) : "", juergenSatz)) << "Jürgen";

  // Anna: Lampe und Vase verkauft, ausgezahlt und gelöscht; der Spiegel bleibt.
  const std::string spiegel = Satz(54, {{0, "\x07" "Spiegel"},
                                        {23, Hex("03 00")},
                                        {25, Hex("84 00 00 00 00 00")},  // 8.0
                                        {31, Hex("84 00 00 00 00 70")},  // 15.0
                                        {37, heute},
                                        {49, "\x02" "A1"}});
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
  const std::string stuhl = Satz(54, {{0, "\x05" "Stuhl"},
                                      {23, Hex("02 00")},
                                      {25, Hex("84 00 00 00 00 20")},  // 10.0
                                      {31, Hex("85 00 00 00 00 20")},  // 20.0
                                      {37, heute}});
  EXPECT_TRUE(BytesGleich(daten.Lesen("2.dat"), regal + stuhl)) << "2.dat";
}

TEST(Ladentag, ZeitenJeSchrittAufGrossemBestand) {
  const char* quelle = std::getenv("BESTAND_LADENTAG_BESTAND");
  if (quelle == nullptr || *quelle == '\0')
    GTEST_SKIP() << "BESTAND_LADENTAG_BESTAND=<ordner> nennt einen Bestand (etwa von bestand_generator)";

  TempOrdner daten, werkzeug;
  const fs::path druck = werkzeug.Pfad() / "druck";
  ASSERT_NO_FATAL_FAILURE(ErsatzLpJeAuftrag(werkzeug, druck));
  for (const auto& e : fs::directory_iterator(quelle))
    if (e.is_regular_file()) fs::copy_file(e.path(), daten.Pfad() / e.path().filename());

  // Die drei kleinsten freien Nummern, aus den Sätzen von Kunden.dat
  // (Kundennummer an Versatz 155, 16 Bit LE).
  const std::string k = daten.Lesen("Kunden.dat");
  ASSERT_EQ(k.size() % 425, 0u);
  ASSERT_LE(k.size() / 425, 1997u) << "für drei neue Kunden müssen Plätze frei sein";
  std::set<int> vergeben;
  for (std::size_t s = 0; s + 425 <= k.size(); s += 425)
    vergeben.insert(static_cast<std::int16_t>(static_cast<unsigned char>(k[s + 155]) |
                                              (static_cast<unsigned char>(k[s + 156]) << 8)));
  std::vector<int> frei;
  for (int n = 1; frei.size() < 3; ++n)
    if (!vergeben.count(n)) frei.push_back(n);
  const Nummern n{frei[0], frei[1], frei[2]};

  Zeiten zeiten;
  {
    Tmux t({.ordner = daten.Pfad(), .pfadVorne = werkzeug.Pfad(), .ohneBce = true});
    Laden l(t, druck);
    try {
      Ladentag(l, n, true, zeiten);
    } catch (const Abgebrochen&) {
      return;
    }
  }
  zeiten.notizen.push_back("Abrechnung: " + std::to_string(TextZeilen(DateiLesen(druck / "auftrag-3.txt")).size()) +
                           " gedruckte Zeilen");
  zeiten.Melden(std::string("Ladentag auf ") + quelle + " (" + std::to_string(k.size() / 425) + " Kunden):");
  EXPECT_TRUE(fs::exists(druck / "auftrag-3.txt"));

  // Was nicht vom übrigen Bestand abhängt: Jürgens Beleg.
  const std::vector<std::string> beleg = TextZeilen(DateiLesen(druck / "auftrag-1.txt"));
  ASSERT_EQ(beleg.size(), 11u);
  EXPECT_EQ(beleg[2], "Kundennummer: " + std::to_string(n.juergen));
  EXPECT_EQ(beleg[8], "║  1║           Bücherregal║ 5.12.2026║ 30.00║unverkauft║ 55.00║ unbezahlt║");
}
