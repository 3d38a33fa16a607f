// Ein Ladentag im echten Programm als Folge von Bedienschritten: die
// Schritte an einem tmux-Fenster (Laden), ihre Zeiten und der ganze Tag
// vom leeren Ordner bis zum Feierabend (Ladentag).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/bedienung.h"
#include "support/tempordner.h"
#include "support/tmux.h"

namespace ladentag {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline const std::string kFrage = "Wollen Sie einen weiteren Artikel als verkauft deklarieren?";

// Die Zeit, die ein Schritt auf dem großen Bestand brauchen darf.
inline constexpr auto kLang = std::chrono::minutes(10);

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

// Ein neuer Artikel: getippt (Preise mit Komma, wie an der Theke) und die
// Zellen der Preise, wie die Liste sie danach zeigt.
struct Artikelzeile {
  std::string bezeichnung, ePreis, vPreis, wo;
  std::string eZelle, vZelle;
};

// Ein Schritt, der nicht gelingt, beendet den Tag: die weiteren Tasten
// gingen an einen Bildschirm, der nicht da ist.
struct Abgebrochen {};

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

  // Ein Artikel auf der leeren Zeile z der normalen Liste. Ein leerer
  // Lagerort bleibt ungetippt.
  // Die Tabelle liest ihre Tasten der Reihe nach; nur die Felder verwerfen
  // Vorausgetipptes, darum wird vor jedem Tippen gewartet, bis das Feld
  // offen (cyan) ist.
  void NeuerArtikel(int z, const Artikelzeile& a) {
    Gemeinsam([&] { BezeichnungEingeben(t_, z, a.bezeichnung); });
    const std::pair<int, std::string> felder[] = {{40, a.ePreis}, {58, a.vPreis}, {76, a.wo}};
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
    Steht(a.eZelle, 40, z);
    Steht(a.vZelle, 58, z);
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
void Ladentag(Laden& l, const Nummern& n, bool grosserBestand, Zeiten& zeiten);

// Das Ersatz-"lp": jeder Auftrag vollständig in eine eigene, nummerierte
// Datei druck/auftrag-<n>.txt (erst unter einem anderen Namen, dann
// umbenannt).
void ErsatzLpJeAuftrag(const TempOrdner& werkzeug, const fs::path& druck);

// Der Tag im Programm über daten, mit dem Ersatz-"lp" aus werkzeug vorn im
// PATH; false, wenn ein Schritt scheiterte (der Test hat dann schon seinen
// Fehler).
bool TagLaufen(const TempOrdner& daten, const TempOrdner& werkzeug, const fs::path& druck,
               const Nummern& n, bool grosserBestand, Zeiten& zeiten);

}  // namespace ladentag
