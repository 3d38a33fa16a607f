// Befehle neben dem Programm, während es speichert: auf einem großen
// Bestand laufen export artikel und sichern immer wieder, während das
// Programm dreimal Artikel löscht und eine Kundennummer ändert. Jede
// Ausfuhr und jedes Archiv zeigt einen der Stände zwischen zwei Speichern,
// für alle Kunden denselben, nie einen Teil davor und einen Teil danach.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/erzeuger.h"
#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

const std::vector<std::string> kUmgebung = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin", "TZ=UTC"};
const std::string kHinweis = "bestand: Das Programm speichert gerade; der Befehl wartet, bis es fertig ist.\n";

std::tuple<int, int, int> Schluessel(Datum d) { return {d.Jahr, d.Monat, d.Tag}; }

bool Geloescht(const Artikel& a, Datum bis) {
  const Datum z = a.zDatum();
  return z.Tag != 0 && a.vDatum().Tag != 0 && Schluessel(z) <= Schluessel(bis);
}

// Ein Stand des Datenordners: die Dateien (Name → Bytes) und die Zeilen
// "Kundennummer;Nr" der Artikelausfuhr, in ihrer Folge.
struct Stand {
  Ordnerabbild dateien;
  std::string artikel;
};

Stand StandVon(const std::vector<ErzeugterKunde>& bestand) {
  Stand s;
  std::vector<Kunde> kunden;
  for (const ErzeugterKunde& ek : bestand) {
    kunden.push_back(ek.kunde);
    std::string bytes;
    for (const Artikel& a : ek.artikel) {
      bytes.append(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size());
      s.artikel += std::to_string(ek.kunde.Kundennummer()) + ";" + std::to_string(a.Nr()) + "\n";
    }
    s.dateien[ek.kunde.Artikeldatei().Bytes()] = bytes;
  }
  s.dateien["Kunden.dat"] = KundenBytes(kunden);
  return s;
}

// Die ersten zwei Spalten jeder Zeile einer Artikelausfuhr (nach dem BOM
// und der Kopfzeile); beide sind Zahlen ohne Anführungszeichen.
std::string Nummern(const std::string& csv) {
  std::string aus;
  std::size_t zeile = csv.find("\r\n");
  while (zeile != std::string::npos && zeile + 2 < csv.size()) {
    const std::size_t anfang = zeile + 2;
    const std::size_t zweites = csv.find(';', csv.find(';', anfang) + 1);
    aus += csv.substr(anfang, zweites - anfang) + "\n";
    zeile = csv.find("\r\n", anfang);
  }
  return aus;
}

// Welcher der Stände es ist; -1: keiner.
template <class Gleich>
int Welcher(const std::vector<Stand>& staende, Gleich gleich) {
  for (std::size_t i = 0; i < staende.size(); ++i)
    if (gleich(staende[i])) return static_cast<int>(i);
  return -1;
}

// Was die Befehle sahen.
struct Befund {
  std::mutex m;
  std::map<int, int> ausfuhren, archive;  // Stand → so oft (-1: kein ganzer)
  std::vector<std::string> fehler;
  void Melden(std::map<int, int> Befund::*wo, int stand, const std::string& fehlerText) {
    const std::lock_guard<std::mutex> l(m);
    ++(this->*wo)[stand];
    if (!fehlerText.empty()) fehler.push_back(fehlerText);
  }
};

}  // namespace

TEST(GanzerStand, BefehleSehenWaehrendDesSpeichernsNurGanzeStaende) {
  TempOrdner daten;
  const Erzeugerwahl w{.kunden = 2000, .artikel = 20, .tage = 30, .samen = 21, .beginn = D(1, 1, 2026)};
  std::vector<ErzeugterKunde> bestand = BestandErzeugenIn(daten.Pfad(), w);
  const std::vector<Datum> grenzen = {D(10, 1, 2026), D(20, 1, 2026), D(31, 1, 2026)};
  // Die Stände: vor dem Löschen, nach jedem Löschen, nach dem Wechsel der
  // Nummer des ersten Kunden zu 2500.
  std::vector<Stand> staende{StandVon(bestand)};
  for (const Datum& g : grenzen) {
    for (ErzeugterKunde& ek : bestand) std::erase_if(ek.artikel, [&](const Artikel& a) { return Geloescht(a, g); });
    staende.push_back(StandVon(bestand));
    ASSERT_NE(staende.back().artikel, staende[staende.size() - 2].artikel) << "jedes Löschen löscht etwas";
  }
  const int erster = bestand[0].kunde.Kundennummer();
  ASSERT_FALSE(bestand[0].artikel.empty());
  bestand[0].kunde.SetzeKundennummer(2500);
  bestand[0].kunde.SetzeArtikeldatei(CP437("2500.dat"));
  staende.push_back(StandVon(bestand));

  Tmux t({.ordner = daten.Pfad()});
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));

  Befund befund;
  std::atomic<bool> fertig{false};
  std::vector<std::thread> befehle;
  for (int i = 0; i < 2; ++i)
    befehle.emplace_back([&] {
      while (!fertig) {
        const Aufruf a = Ausfuehren({BESTAND_PROGRAMM, "export", "artikel"}, daten.Pfad(), kUmgebung);
        const std::string nummern = Nummern(a.ausgabe);
        const int stand = a.status == 0 ? Welcher(staende, [&](const Stand& s) { return s.artikel == nummern; }) : -1;
        befund.Melden(&Befund::ausfuhren, stand,
                      a.status != 0 || (a.fehler != "" && a.fehler != kHinweis) ? a.fehler : "");
      }
    });
  befehle.emplace_back([&] {
    while (!fertig) {
      TempOrdner ziel, aus;
      const Aufruf a = Ausfuehren({BESTAND_PROGRAMM, "sichern", ziel.Pfad().string()}, daten.Pfad(), kUmgebung);
      int stand = -1;
      if (a.status == 0 && ziel.Namen().size() == 1 &&
          Ausfuehren({"tar", "-xzf", (ziel.Pfad() / ziel.Namen()[0]).string(), "-C", aus.Pfad().string()})
                  .status == 0) {
        const Ordnerabbild bild = aus.Abbild();
        stand = Welcher(staende, [&](const Stand& s) { return s.dateien == bild; });
      }
      befund.Melden(&Befund::archive, stand, a.status != 0 || (a.fehler != "" && a.fehler != kHinweis) ? a.fehler : "");
    }
  });

  // Dreimal Artikel löschen; nach jedem steht das Hauptmenü mit Knopf 4.
  int knopf = 1;
  for (const Datum& g : grenzen) {
    ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, knopf, 4));
    knopf = 4;
    ASSERT_TRUE(t.Warten(" Tag:", 1, 7)) << t.BildText();
    ASSERT_NO_FATAL_FAILURE(Eingeben(t, std::to_string(g.Tag), 10, 7));
    ASSERT_NO_FATAL_FAILURE(Eingeben(t, std::to_string(g.Monat), 10, 9));
    ASSERT_NO_FATAL_FAILURE(Eingeben(t, std::to_string(g.Jahr), 10, 11));
    ASSERT_TRUE(t.Warten("Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.", 1, 19,
                         std::chrono::seconds(60)))
        << t.BildText();
    // Die Befehle laufen eine Weile auf dem Stand danach.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.Text("x");
    ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 4));
  }
  // Die Nummer des ersten Kunden wird 2500.
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 4, 1));
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 1));
  ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, std::to_string(erster)));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kKundenmenue, 2, 4));
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, "Kunde bearbeiten", 1, 4));
  ASSERT_TRUE(t.Warten("Kundennummer:", 1, 15)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "2500", 17, 15));
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, "Kunde bearbeiten", 4));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  fertig = true;
  for (std::thread& b : befehle) b.join();
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 4));
  ASSERT_NO_FATAL_FAILURE(ZurueckUndBeenden(t));

  EXPECT_EQ(daten.Abbild(), staende.back().dateien)
      << "das Programm hat gespeichert, was es sollte";
  const auto zeigen = [](const std::map<int, int>& m) {
    std::string s;
    for (const auto& [stand, zahl] : m) s += " Stand " + std::to_string(stand) + ": " + std::to_string(zahl);
    return s;
  };
  for (const std::string& f : befund.fehler) ADD_FAILURE() << "Befehl: " << f;
  EXPECT_EQ(befund.ausfuhren.count(-1), 0u) << "Ausfuhren:" << zeigen(befund.ausfuhren);
  EXPECT_EQ(befund.archive.count(-1), 0u) << "Archive:" << zeigen(befund.archive);
  // Die Befehle liefen über alle Stände hinweg.
  EXPECT_GE(befund.ausfuhren.size(), 4u) << zeigen(befund.ausfuhren);
  std::cout << "Ausfuhren:" << zeigen(befund.ausfuhren) << "\nArchive:" << zeigen(befund.archive) << "\n";
}
