// Signale und ein geschlossenes Fenster im echten Programm: die Artikelliste
// speichert, was bestätigt ist; anderswo bleibt jede Datei unberührt; der
// Exit-Status nennt das Signal, die Terminaleinstellungen sind zurück, und
// ohne Terminal endet das Programm sofort und ohne Kreiseln.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/datensatz.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kCyan = 6;  // Farbnummern des Terminals
constexpr int kBraun = 3;

bool Hintergrund(Tmux& t, int spalte, int zeile, int farbe) {
  return t.Bis([&] { return t.Farbe(spalte, zeile).hg == farbe; });
}

std::string HeuteKurz() {
  const std::time_t jetzt = std::time(nullptr);
  std::tm tm{};
  localtime_r(&jetzt, &tm);
  return std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1) + "." +
         std::to_string(tm.tm_year + 1900);
}

// Die Artikel einer Datei, knapp: "Nr Bezeichnung eDatum;" je Artikel.
std::string ArtikelKurz(const std::string& bytes) {
  if (bytes.size() % Artikel::kGroesse != 0) return "Länge " + std::to_string(bytes.size());
  std::string s;
  for (std::size_t i = 0; i < bytes.size(); i += Artikel::kGroesse) {
    Artikel a;
    std::copy_n(bytes.begin() + static_cast<long>(i), Artikel::kGroesse, a.bytes.begin());
    const Datum e = a.eDatum();
    s += std::to_string(a.Nr()) + " " + a.Bezeichnung() + " " + std::to_string(e.Tag) + "." +
         std::to_string(e.Monat) + "." + std::to_string(e.Jahr) + ";";
  }
  return s;
}

// Inhalt und Änderungszeit (ns) jeder Datei des Ordners.
std::map<std::string, std::pair<std::string, long long>> Stand(const TempOrdner& o) {
  std::map<std::string, std::pair<std::string, long long>> s;
  for (const auto& name : o.Namen()) {
    struct stat st {};
    ::stat((o.Pfad() / name).c_str(), &st);
    s[name] = {o.Lesen(name), static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return s;
}

// Ein Ordner mit Kundin 7 und ihrer (leeren) Artikeldatei.
void Vorbereiten(const TempOrdner& daten) {
  daten.Schreiben("Kunden.dat", KundenBytes({KundeMit(3, "Hans", "Vorher"), KundeMit(7, "Erika", "Muster")}));
  daten.Schreiben("3.dat", "");
  daten.Schreiben("7.dat", "");
}

void BisZumHauptmenue(Tmux& t) {
  ASSERT_TRUE(t.Warten("Ist dieses Datum korrekt? : ", 4, 10)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Kundenmenü", 26, 8)) << t.BildText();
  ASSERT_TRUE(t.Warten("Exit", 26, 18)) << t.BildText();
}

// Vom Hauptmenü: Kundenmenü, "Kunde nach Nummer auswählen", bis die Zeile
// "Kundennummer:" steht.
void BisZurKundennummer(Tmux& t) {
  ASSERT_TRUE(Hintergrund(t, 24, 8, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Kunde nach Nummer auswählen", 26, 10)) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 24, 8, kCyan)) << t.BildText();
  t.Taste("Down");
  ASSERT_TRUE(Hintergrund(t, 24, 10, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.Warten("Kundennummer:", 1, 15)) << t.BildText();
}

// Vom Hauptmenü: Kundin 7 wählen, dann Artikelmenü, normale Liste, alle
// Artikel; der Cursor steht auf der Bezeichnung der ersten Zeile.
void BisZurArtikelliste(Tmux& t) {
  BisZurKundennummer(t);
  t.Text("7");
  ASSERT_TRUE(t.Warten("7", 17, 15)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.WartenIrgendwo("Kunde: Erika Muster   7")) << t.BildText();
  ASSERT_TRUE(t.Warten("zurück zum Hauptmenü", 26, 22)) << t.BildText();
  t.Taste("Escape");
  ASSERT_TRUE(t.Warten("Artikelmenü", 26, 10)) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 24, 8, kCyan)) << t.BildText();
  t.Taste("Down");
  ASSERT_TRUE(Hintergrund(t, 24, 10, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.WartenIrgendwo("A R T I K E L M E N Ü")) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 24, 8, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.WartenIrgendwo("Liste editieren Ein-u.Verkauf")) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 24, 8, kCyan)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(t.WartenIrgendwo("Liste aller Artikel  ESC to Exit")) << t.BildText();
  ASSERT_TRUE(Hintergrund(t, 6, 6, kBraun)) << t.BildText();
}

// Auf der leeren ersten Zeile: neuer Artikel, Bezeichnung mit Enter bestätigt.
void NeuerArtikel(Tmux& t, const std::string& bezeichnung) {
  t.Taste("Enter");
  ASSERT_TRUE(Hintergrund(t, 6, 6, kCyan)) << t.BildText();
  t.Text(bezeichnung);
  ASSERT_TRUE(t.Warten(bezeichnung, 6, 6)) << t.BildText();
  t.Taste("Enter");
  ASSERT_TRUE(Hintergrund(t, 6, 6, kBraun)) << t.BildText();
}

// Zustand eines Prozesses aus /proc: fort, Zombie oder lebend, und seine
// verbrauchte CPU-Zeit in Ticks.
struct Prozess {
  bool fort = true;
  char zustand = '?';
  long ticks = 0;
  bool Beendet() const { return fort || zustand == 'Z'; }
};

Prozess ProzessLesen(int pid) {
  Prozess p;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string zeile;
  if (!std::getline(f, zeile)) return p;
  const auto klammer = zeile.rfind(')');
  if (klammer == std::string::npos) return p;
  std::istringstream rest(zeile.substr(klammer + 1));
  std::vector<std::string> felder;
  for (std::string s; rest >> s;) felder.push_back(s);
  if (felder.size() < 13) return p;
  p.fort = false;
  p.zustand = felder[0][0];
  p.ticks = std::stol(felder[11]) + std::stol(felder[12]);  // utime + stime
  return p;
}

}  // namespace

TEST(NotausgangE2e, ArtikellisteSpeichertBeimSignalWasBestaetigtIst) {
  struct Fall {
    const char* name;
    int signal;
    bool feldOffen;  // ein zweites Feld ist offen, sein Text getippt
  };
  for (const Fall f : {Fall{"SIGHUP", SIGHUP, false}, Fall{"SIGTERM", SIGTERM, false},
                       Fall{"SIGTERM bei offenem Feld", SIGTERM, true}}) {
    SCOPED_TRACE(f.name);
    TempOrdner daten;
    Vorbereiten(daten);
    const auto vorher = Stand(daten);
    Tmux t({.ordner = daten.Pfad(), .ohneBce = true});
    BisZumHauptmenue(t);
    BisZurArtikelliste(t);
    NeuerArtikel(t, "Vase");
    if (f.feldOffen) {
      t.Taste("Enter");
      ASSERT_TRUE(Hintergrund(t, 6, 6, kCyan)) << t.BildText();
      t.Text("Krug");
      ASSERT_TRUE(t.Warten("Krug", 6, 6)) << t.BildText();
    }
    EXPECT_EQ(daten.Lesen("7.dat"), "") << "vor dem Signal liegt alles nur im Speicher";

    const int pid = t.Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, f.signal), 0);
    const auto status = t.Status();
    ASSERT_TRUE(status.has_value()) << t.BildText();
    EXPECT_EQ(*status, 128 + f.signal);
    EXPECT_EQ(t.SttyNachher(), t.SttyVorher()) << t.SttyNachherLesbar();
    EXPECT_EQ(ArtikelKurz(daten.Lesen("7.dat")), "1 Vase " + HeuteKurz() + ";");
    // Sonst ist nichts geschrieben, und keine Temporärdatei blieb liegen.
    auto nachher = Stand(daten);
    nachher.erase("7.dat");
    auto erwartet = vorher;
    erwartet.erase("7.dat");
    EXPECT_EQ(nachher, erwartet);
  }
}

TEST(NotausgangE2e, AusserhalbDerListeWirdNichtsGeschrieben) {
  struct Fall {
    const char* name;
    int signal;
    bool nummerHalb;  // in der Kundenauswahl, "7" getippt, nicht bestätigt
  };
  for (const Fall f : {Fall{"SIGHUP im Hauptmenü", SIGHUP, false},
                       Fall{"SIGINT im Hauptmenü endet als SIGTERM", SIGINT, false},
                       Fall{"SIGTERM bei halb eingegebener Kundennummer", SIGTERM, true}}) {
    SCOPED_TRACE(f.name);
    TempOrdner daten;
    Vorbereiten(daten);
    const auto vorher = Stand(daten);
    // Änderungszeiten sollen sich von einem neuen Schreiben unterscheiden.
    std::this_thread::sleep_for(20ms);
    Tmux t({.ordner = daten.Pfad()});
    BisZumHauptmenue(t);
    if (f.nummerHalb) {
      BisZurKundennummer(t);
      t.Text("7");
      ASSERT_TRUE(t.Warten("7", 17, 15)) << t.BildText();
    }
    const int pid = t.Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, f.signal), 0);
    const auto status = t.Status();
    ASSERT_TRUE(status.has_value()) << t.BildText();
    EXPECT_EQ(*status, 128 + (f.signal == SIGINT ? SIGTERM : f.signal));
    EXPECT_EQ(t.SttyNachher(), t.SttyVorher()) << t.SttyNachherLesbar();
    EXPECT_EQ(Stand(daten), vorher) << "Inhalte und Änderungszeiten unverändert";
  }
}

TEST(NotausgangE2e, GeschlossenesFensterEndetSofortOhneKreiseln) {
  TempOrdner werkzeug;
  // Mit ignoriertem SIGHUP bleibt dem Programm nur das Ende der Eingabe.
  werkzeug.Schreiben("ohne-hup", std::string("#!/bin/sh\ntrap '' HUP\nexec '") + BESTAND_PROGRAMM + "'\n");
  ::chmod((werkzeug.Pfad() / "ohne-hup").c_str(), 0755);

  struct Fall {
    const char* name;
    bool hupIgnoriert;
    bool inDerListe;  // ein neuer Artikel ist angelegt und bestätigt
  };
  for (const Fall f : {Fall{"Hauptmenü", false, false}, Fall{"Hauptmenü, SIGHUP ignoriert", true, false},
                       Fall{"Artikelliste", false, true},
                       Fall{"Artikelliste, SIGHUP ignoriert", true, true}}) {
    SCOPED_TRACE(f.name);
    TempOrdner daten;
    Vorbereiten(daten);
    const auto vorher = Stand(daten);
    TmuxStart start{.ordner = daten.Pfad(), .ohneBce = true};
    if (f.hupIgnoriert) start.programm = (werkzeug.Pfad() / "ohne-hup").string();
    Tmux t(start);
    BisZumHauptmenue(t);
    if (f.inDerListe) {
      BisZurArtikelliste(t);
      NeuerArtikel(t, "Vase");
    }
    const int pid = t.Pid();
    ASSERT_GT(pid, 0);
    const Prozess laufend = ProzessLesen(pid);
    ASSERT_FALSE(laufend.Beendet());

    t.Befehl({"kill-window", "-t", "e2e"});
    const auto geschlossen = std::chrono::steady_clock::now();
    Prozess p = laufend;
    while (!(p = ProzessLesen(pid)).Beendet() && std::chrono::steady_clock::now() - geschlossen < 5s)
      std::this_thread::sleep_for(20ms);
    const double sekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - geschlossen).count();
    if (!p.Beendet()) ::kill(pid, SIGKILL);  // kein Kreisel bleibt zurück
    ASSERT_TRUE(p.Beendet()) << "läuft ohne Terminal weiter, CPU-Ticks " << p.ticks;
    EXPECT_LT(sekunden, 3.0);
    // Nur ein Zombie zeigt noch seine CPU-Zeit; ein Kreiseln am toten
    // Terminal hätte sie bis zum Ende verbraucht.
    if (!p.fort) {
      EXPECT_LT(p.ticks - laufend.ticks, 50) << "CPU-Ticks nach dem Schließen";
    }

    if (f.inDerListe) {
      EXPECT_EQ(ArtikelKurz(daten.Lesen("7.dat")), "1 Vase " + HeuteKurz() + ";");
    } else {
      EXPECT_EQ(Stand(daten), vorher);
    }
  }
}
