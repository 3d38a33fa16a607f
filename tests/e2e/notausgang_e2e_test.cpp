// Signale und ein geschlossenes Fenster im echten Programm: die Artikelliste
// speichert, was bestätigt ist; anderswo bleibt jede Datei unberührt; der
// Exit-Status nennt das Signal, die Terminaleinstellungen sind zurück, und
// ohne Terminal endet das Programm sofort und ohne Kreiseln.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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
void Vorbereiten(const TempOrdner& daten) { BestandAnlegen(daten, HansUndErika(), {{3, {}}, {7, {}}}); }

// Vom Hauptmenü: Kundin 7 wählen, dann Artikelmenü, normale Liste, alle
// Artikel; der Cursor steht auf der Bezeichnung der ersten Zeile.
void BisZurArtikelliste(Tmux& t) { ArtikellisteVon(t, "7", "Kunde: Erika Muster   7"); }

// Auf der leeren ersten Zeile: neuer Artikel, Bezeichnung mit Enter bestätigt.
void NeuerArtikel(Tmux& t, const std::string& bezeichnung) {
  ASSERT_NO_FATAL_FAILURE(BezeichnungEingeben(t, 6, bezeichnung));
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

    ASSERT_NO_FATAL_FAILURE(SignalSenden(t, f.signal));
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 128 + f.signal));
    TerminalWieVorher(t);
    EXPECT_EQ(ArtikelKurz(daten.Lesen("7.dat")), "1 Vase " + SollDatumKurz(Heute()) + ";");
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
      ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 1));
      ASSERT_NO_FATAL_FAILURE(BisZurKundennummer(t));
      t.Text("7");
      ASSERT_TRUE(t.Warten("7", 17, 15)) << t.BildText();
    }
    ASSERT_NO_FATAL_FAILURE(SignalSenden(t, f.signal));
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 128 + (f.signal == SIGINT ? SIGTERM : f.signal)));
    TerminalWieVorher(t);
    EXPECT_EQ(Stand(daten), vorher) << "Inhalte und Änderungszeiten unverändert";
  }
}

TEST(NotausgangE2e, GeschlossenesFensterEndetSofortOhneKreiseln) {
  TempOrdner werkzeug;
  // Mit ignoriertem SIGHUP bleibt dem Programm nur das Ende der Eingabe.
  ASSERT_NO_FATAL_FAILURE(
      SkriptAnlegen(werkzeug, "ohne-hup", std::string("trap '' HUP\nexec '") + BESTAND_PROGRAMM + "'\n"));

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
      EXPECT_EQ(ArtikelKurz(daten.Lesen("7.dat")), "1 Vase " + SollDatumKurz(Heute()) + ";");
    } else {
      EXPECT_EQ(Stand(daten), vorher);
    }
  }
}
