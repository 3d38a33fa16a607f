// Artikel löschen speichert gestapelt: wenige Sicherungen für alle Kunden,
// derselbe Zähler und dieselben Dateien wie beim Speichern je Kunde, und
// was immer den Lauf abbricht (voller Datenträger, ein scheiterndes
// Sichern, Umbenennen oder Laden), die Kunden vor der gemeldeten Datei sind
// bereinigt, sie und die folgenden unberührt, und keine Temporärdatei
// bleibt.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "kasse/abrechnung_hilfe.h"
#include "kasse/artikel_loeschen.h"
#include "plattform/stapel.h"
#include "store/fehler.h"
#include "support/umgebung.h"
#include "support/abbruch_erwarten.h"
#include "support/kindprozess.h"

namespace {

// Ein Bestand über Zähler und Fehlern auf Bestellung, darunter das
// aufzeichnende Dateisystem der Umgebung.
struct Lauf {
  Umgebung u;
  ZaehlDateisystem& zaehler = u.Schicht<ZaehlDateisystem>();
  FehlerDateisystem& stoer = u.Schicht<FehlerDateisystem>();
  Bestand& bestand = u.bestand;
  Programm& p = u.p;

  // n Kunden 1 … n; jeder hat einen abgerechneten Artikel vor einem offenen.
  explicit Lauf(int n, Aufbau aufbau = {})
      : u(aufbau.Schicht<ZaehlDateisystem>().Schicht<FehlerDateisystem>()) {
    std::vector<Kunde> kunden;
    for (int k = 1; k <= n; ++k) kunden.push_back(KundeMit(k));
    u.Kunden(kunden);
    for (int k = 1; k <= n; ++k) u.Artikel(k, Vorher(k));
    bestand.DatenNeuLaden();
    u.protokoll.clear();
    u.tastatur.Text("31").Enter().Text("12").Enter().Text("2026").Enter().Code('x');
  }
  static std::vector<Artikel> Vorher(int k) {
    return {ArtikelMit(1, "weg" + std::to_string(k), 1, 2, D(1, 11, 2026), D(2, 11, 2026), D(3, 11, 2026)),
            ArtikelMit(2, "bleibt" + std::to_string(k), 1, 2, D(1, 11, 2026))};
  }
  static std::string Datei(int k) { return std::to_string(k) + ".dat"; }
  // Kunden 1 … bereinigt bereinigt, die übrigen bis n unberührt; sonst
  // nichts im Ordner.
  void Pruefen(int n, int bereinigt) const {
    std::vector<std::string> namen = {"Kunden.dat"};
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE("Kunde " + std::to_string(k));
      const auto vorher = Vorher(k);
      EXPECT_EQ(u.ordner.Lesen(Datei(k)), k <= bereinigt ? ArtikelBytes({vorher[1]}) : ArtikelBytes(vorher));
      namen.push_back(Datei(k));
    }
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(u.ordner.Namen(), namen) << "keine Temporärdatei";
  }
};

TEST(ArtikelLoeschenStapel, SicherungenJeStapelNichtJeKunde) {
  struct Fall {
    const char* name;
    std::size_t grenze;
    int jeStapel;  // so viele Kunden fasst ein Stapel
  };
  // Jede Datei belegt einen Block.
  const Fall faelle[] = {{"alle in einem Stapel", Stapel::kGrenze, 5},
                         {"je zwei Kunden ein Stapel", 2 * Stapel::kBlock, 2},
                         {"jeder Kunde ein Stapel", Stapel::kBlock, 1}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Lauf l(5);
    l.bestand.StapelGrenzeSetzen(f.grenze);
    ArtikelLoeschen(l.p);
    EXPECT_EQ(l.u.Zeile(18), "Es wurden 5 Artikel gelöscht.");
    l.Pruefen(5, 5);
    const int stapel = (5 + f.jeStapel - 1) / f.jeStapel;
    EXPECT_EQ(l.zaehler.dateisystem, stapel);
    EXPECT_EQ(l.zaehler.ordner, stapel);
    EXPECT_EQ(l.zaehler.dateien, 0);
    // Die Umbenennungen eines Stapels folgen dem Laden seines letzten Kunden.
    std::vector<std::string> erwartet;
    for (int k = 1; k <= 5; ++k) {
      erwartet.insert(erwartet.end(), {"Lesen Kunden.dat", "Lesen " + Lauf::Datei(k)});
      if (k % f.jeStapel != 0 && k != 5) continue;
      for (int j = (k - 1) / f.jeStapel * f.jeStapel + 1; j <= k; ++j)
        erwartet.push_back(Gespeichert(Lauf::Datei(j)));
    }
    EXPECT_EQ(l.u.protokoll, erwartet);
  }
}

// Zwei Kunden teilen eine Artikeldatei (eine in anderer Schreibweise): der
// zweite lädt, was für den ersten vorgemerkt ist, und zählt nichts doppelt.
TEST(ArtikelLoeschenStapel, ZweiKundenMitDerselbenArtikeldatei) {
  Lauf l(3);
  Kunde zweite = KundeMit(2);
  zweite.SetzeArtikeldatei(CP437("1.DAT"));
  l.u.ordner.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), zweite, KundeMit(3)}));
  l.bestand.DatenNeuLaden();
  ArtikelLoeschen(l.p);
  EXPECT_EQ(l.u.Zeile(18), "Es wurden 2 Artikel gelöscht.");
  EXPECT_EQ(l.u.ordner.Lesen("1.dat"), ArtikelBytes({Lauf::Vorher(1)[1]}));
  EXPECT_EQ(l.u.ordner.Lesen("2.dat"), ArtikelBytes(Lauf::Vorher(2))) << "gehört keinem Kunden mehr";
  EXPECT_EQ(l.u.ordner.Lesen("3.dat"), ArtikelBytes({Lauf::Vorher(3)[1]}));
  EXPECT_EQ(l.zaehler.dateisystem, 2) << "vor dem zweiten Laden von 1.dat festgeschrieben";
}

// Was auch scheitert: die Fehlerzeile nennt die erste Datei, die nicht
// gespeichert ist; alle vor ihr sind es, dauerhaft.
TEST(ArtikelLoeschenStapel, EinFehlerLaesstDieKundenDavorBereinigt) {
  struct Fall {
    const char* name;
    std::size_t grenze;
    Fehlerregel regel;
    int bereinigt;
    const char* ort;
  };
  const Fall faelle[] = {
      {"Temporärdatei des dritten: Datenträger voll", Stapel::kGrenze,
       {Dateiaufruf::kSchreiben, kSchreibfehler, "", 3}, 2, "ArtikelSpeichern 3.dat"},
      {"dasselbe, der erste schon in einem früheren Stapel", 2 * Stapel::kBlock,
       {Dateiaufruf::kSchreiben, kSchreibfehler, "", 3}, 2, "ArtikelSpeichern 3.dat"},
      {"syncfs des zweiten Stapels", 2 * Stapel::kBlock,
       {Dateiaufruf::kDateisystemSichern, kSchreibfehler, "", 2}, 2, "ArtikelSpeichern 3.dat"},
      {"Umbenennen des vierten", Stapel::kGrenze,
       {Dateiaufruf::kUmbenennen, kZugriffVerweigert, "4.dat"}, 3, "ArtikelSpeichern 4.dat"},
      {"Laden des dritten", Stapel::kGrenze,
       {Dateiaufruf::kLesen, kLesefehler, "3.dat", 1, 0}, 2, "ArtikelLaden 3.dat"},
      {"Öffnen von Kunden.dat vor dem vierten", Stapel::kGrenze,
       {Dateiaufruf::kOeffnenLesen, kZuVieleDateien, "Kunden.dat", 4, 0}, 3, "KundenLaden Kunden.dat"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Lauf l(4);
    l.bestand.StapelGrenzeSetzen(f.grenze);
    l.stoer.Regel(f.regel);
    ErwarteAbbruch(f.regel.code, f.ort, [&] { ArtikelLoeschen(l.p); });
    l.Pruefen(4, f.bereinigt);
  }
}

// Ein echter voller Datenträger (höchstens 1000 Byte je Datei) beim
// zweiten Kunden, im Kindprozess wie im Programm.
TEST(ArtikelLoeschenStapel, VollerDatentraegerEndetMit101) {
  Lauf l(3, Aufbau().EchterOrdner());  // die Grenze gilt für echte Dateien
  std::vector<Artikel> gross = Lauf::Vorher(2);
  for (int nr = 3; nr <= 40; ++nr) gross.push_back(ArtikelMit(nr, "offen", 1, 2, D(1, 11, 2026)));
  l.u.Artikel(2, gross);
  EXPECT_EXIT(
      {
        FehlerBehandlungSetzen(nullptr);
        DateigroesseBegrenzen(1000);
        ArtikelLoeschen(l.p);
      },
      ::testing::ExitedWithCode(kSchreibfehler), "Runtime error 101 at ArtikelSpeichern 2\\.dat\\.");
  EXPECT_EQ(l.u.ordner.Lesen("1.dat"), ArtikelBytes({Lauf::Vorher(1)[1]}));
  EXPECT_EQ(l.u.ordner.Lesen("2.dat"), ArtikelBytes(gross));
  EXPECT_EQ(l.u.ordner.Lesen("3.dat"), ArtikelBytes(Lauf::Vorher(3)));
  EXPECT_EQ(l.u.ordner.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat", "Kunden.dat"}));
}

}  // namespace
