// Das gebaute Programm im Terminal: Start in einem leeren Ordner, das
// Hauptmenü in Text und Farben, Ende mit Esc, 8-Farben-Terminal, Start
// ohne Terminal, zweiter Start im selben Ordner, Signale, Fenstergröße und
// Programmabbruch.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

using namespace std::chrono_literals;

const std::string kFusszeile =
    std::string(24, '*') + " Kunde: kein Kunde ausgewählt! " + std::string(24, '*');

std::string Wiederholt(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Esc im Hauptmenü: Ende mit 0, das Terminal wie vorher.
void EndetSauber(Tmux& t) {
  ASSERT_NO_FATAL_FAILURE(MitEscBeenden(t));
  TerminalWieVorher(t);
}

const char* const kKnoepfe[] = {"Kundenmenü", "Artikelmenü", "Tageskasse",
                                "Artikel löschen", "Abrechnung", "Exit"};

}  // namespace

TEST(Hauptmenue, ErsterStartZeigtDasMenueUndEscBeendet) {
  TempOrdner ordner;
  Tmux t({.ordner = ordner.Pfad()});
  ASSERT_EQ(t.Groesse(), std::make_pair(80, 25));
  BisZumHauptmenue(t);

  EXPECT_EQ(t.Zeile(1, 22, 35), "Bestandsverwaltung für Quendelmarkt");
  EXPECT_EQ(t.Zeile(1, 1, 21), std::string(21, ' '));
  EXPECT_EQ(t.Farbe(22, 1), (TerminalFarbe{7, 4}));
  EXPECT_EQ(t.Zeile(1, 70, 10), SollDatumZelle(Heute()));  // Tag und Monat mit Leerzeichen aufgefüllt
  EXPECT_EQ(t.Zeile(2), kHauptmenueZeile);  // genau 79 breit, Spalte 80 leer
  EXPECT_EQ(t.Farbe(1, 2), (TerminalFarbe{15, 4}));
  EXPECT_EQ(t.Farbe(32, 2), (TerminalFarbe{15, 4}));

  EXPECT_EQ(t.Zeile(5, 36, 8), "Befehle:");
  EXPECT_EQ(t.Farbe(36, 5), (TerminalFarbe{15, 7}));
  EXPECT_EQ(t.Zeile(6, 37, 8), Wiederholt("▀", 8));
  EXPECT_EQ(t.Farbe(37, 6), (TerminalFarbe{0, 4}));
  EXPECT_EQ(t.Farbe(44, 5), (TerminalFarbe{4, 0}));

  for (int k = 1; k <= 6; ++k) {
    const int r = 2 * k + 6;
    SCOPED_TRACE(kKnoepfe[k - 1]);
    EXPECT_EQ(t.Zeile(r, 26, static_cast<int>(Utf8Zeichen(kKnoepfe[k - 1]).size())), kKnoepfe[k - 1]);
    // Der erste Knopf ist gewählt (cyan), die anderen braun.
    EXPECT_EQ(t.Farbe(24, r), (TerminalFarbe{15, k == 1 ? 6 : 3}));
    EXPECT_EQ(t.Farbe(26, r), (TerminalFarbe{15, k == 1 ? 6 : 3}));
    // Schatten: rechts ein Halbblock blau auf schwarz, darunter 31 schwarz auf blau.
    EXPECT_EQ(t.Zeile(r, 55, 1), "▀");
    EXPECT_EQ(t.Farbe(55, r), (TerminalFarbe{4, 0}));
    EXPECT_EQ(t.Zeile(r + 1, 25, 31), Wiederholt("▀", 31));
    EXPECT_EQ(t.Farbe(25, r + 1), (TerminalFarbe{0, 4}));
    EXPECT_EQ(t.Farbe(55, r + 1), (TerminalFarbe{0, 4}));
  }

  EXPECT_EQ(t.Zeile(25), kFusszeile);
  EXPECT_EQ(t.Farbe(1, 25), (TerminalFarbe{15, 4}));
  EXPECT_TRUE(ordner.Existiert("Kunden.dat"));
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), "");

  // Hoch auf dem ersten Knopf wählt "Exit".
  t.Taste("Up");
  EXPECT_TRUE(t.Bis([&] { return t.Farbe(26, 18).hg == 6 && t.Farbe(26, 8).hg == 3; }))
      << t.BildText();
  t.Taste("Down");
  EXPECT_TRUE(t.Bis([&] { return t.Farbe(26, 8).hg == 6 && t.Farbe(26, 18).hg == 3; }));

  EndetSauber(t);
  // Gelöschter Bildschirm, Cursor oben links.
  for (const auto& z : t.Bild()) EXPECT_EQ(z, "");
  EXPECT_EQ(t.Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"Kunden.dat"});
}

TEST(Hauptmenue, KnoepfeUndFlaechenSindGanzGefaerbt) {
  // Ohne "bce" schreibt curses auch Leerzeichen farbig aus; so zeigt die
  // Aufnahme die Farbe jeder Zelle eines Knopfs, nicht nur seiner Schrift.
  TempOrdner ordner;
  Tmux t({.ordner = ordner.Pfad(), .ohneBce = true});
  BisZumHauptmenue(t);
  for (int k = 1; k <= 6; ++k) {
    const int r = 2 * k + 6;
    for (int sp = 24; sp <= 54; ++sp) {
      SCOPED_TRACE("Knopf " + std::to_string(k) + ", Spalte " + std::to_string(sp));
      EXPECT_EQ(t.Farbe(sp, r), (TerminalFarbe{15, k == 1 ? 6 : 3}));
    }
    EXPECT_EQ(t.Farbe(23, r).hg, 4);
  }
  for (int sp : {1, 21, 57, 69}) {
    SCOPED_TRACE("Titelzeile, Spalte " + std::to_string(sp));
    EXPECT_EQ(t.Farbe(sp, 1).hg, 4);
  }
  EndetSauber(t);
  for (const auto& z : t.Bild()) EXPECT_EQ(z, "");
  EXPECT_EQ(t.Cursor(), std::make_pair(1, 1));
}

TEST(Hauptmenue, AchtFarbenTerminal) {
  struct Fall {
    const char* term;
  };
  for (const Fall f : {Fall{"xterm"}, Fall{"screen"}}) {
    SCOPED_TRACE(f.term);
    TempOrdner ordner;
    Tmux t({.ordner = ordner.Pfad(), .term = f.term});
    BisZumHauptmenue(t);
    EXPECT_EQ(t.Zeile(25), kFusszeile);
    // Hellgrau bleibt normal; Weiß (15) wird Grundfarbe 7 und fett.
    EXPECT_EQ(t.Farbe(22, 1), (TerminalFarbe{7, 4}));
    EXPECT_EQ(t.Farbe(1, 2), (TerminalFarbe{7, 4, true}));
    EXPECT_EQ(t.Farbe(26, 8), (TerminalFarbe{7, 6, true}));
    EXPECT_EQ(t.Farbe(26, 10), (TerminalFarbe{7, 3, true}));
    EXPECT_EQ(t.Farbe(25, 9), (TerminalFarbe{0, 4}));
    EndetSauber(t);
  }
}

TEST(Hauptmenue, OhneUtf8LocaleTrotzdemUmlaute) {
  // Ohne UTF-8 in der Umgebung nimmt das Programm C.UTF-8: Umlaute und
  // Halbblöcke erscheinen trotzdem richtig.
  struct Fall {
    const char* name;
    const char* lang;
  };
  for (const Fall f : {Fall{"LANG leer", ""}, Fall{"LANG=C", "C"}, Fall{"LANG=POSIX", "POSIX"}}) {
    SCOPED_TRACE(f.name);
    TempOrdner ordner;
    Tmux t({.ordner = ordner.Pfad(), .lang = f.lang});
    BisZumHauptmenue(t);
    EXPECT_EQ(t.Zeile(1, 22, 35), "Bestandsverwaltung für Quendelmarkt");
    EXPECT_EQ(t.Zeile(9, 25, 31), Wiederholt("▀", 31));
    EndetSauber(t);
  }
}

TEST(Hauptmenue, OhneTerminalKeinStart) {
  TempOrdner ordner;
  const Aufruf a = Ausfuehren({BESTAND_PROGRAMM}, ordner.Pfad(),
                              {"LANG=C.UTF-8", "TERM=xterm-256color", "PATH=/usr/bin:/bin"});
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.fehler, "bestand: kein Terminal – das Programm muss in einem Terminal laufen.\n");
  EXPECT_EQ(a.ausgabe, "");
  EXPECT_TRUE(ordner.Namen().empty()) << "nichts angelegt";
}

TEST(Hauptmenue, ZweiterStartImSelbenOrdnerWirdAbgewiesen) {
  TempOrdner ordner;
  Tmux erster({.ordner = ordner.Pfad()});
  ASSERT_TRUE(erster.Warten(kDatumFrage, 4, 10)) << erster.BildText();
  const auto namen = ordner.Namen();

  Tmux zweiter({.ordner = ordner.Pfad()});
  ASSERT_NO_FATAL_FAILURE(EndeAbwarten(zweiter, 1));
  EXPECT_TRUE(zweiter.WartenIrgendwo(
      "bestand: In diesem Ordner läuft bereits ein anderes bestand-Programm.", 2s))
      << zweiter.BildText();
  TerminalWieVorher(zweiter);
  EXPECT_EQ(ordner.Namen(), namen);
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), "");

  // Der erste läuft ungestört weiter.
  erster.Taste("Enter");
  ASSERT_NO_FATAL_FAILURE(HauptmenueAbwarten(erster));
  EndetSauber(erster);
}

TEST(Hauptmenue, SteuertastenSindKeineSignale) {
  // Im Rohmodus sind Strg-C, Strg-Z und Strg-\ Bytes, die der Dekoder
  // verwirft: das Programm läuft weiter und das Menü bleibt wie es war.
  TempOrdner ordner;
  Tmux t({.ordner = ordner.Pfad()});
  BisZumHauptmenue(t);
  for (const char* taste : {"C-c", "C-z", "C-\\"}) t.Taste(taste);
  t.Taste("Down");
  ASSERT_TRUE(t.Bis([&] { return t.Farbe(26, 10).hg == 6; })) << t.BildText();
  EXPECT_EQ(t.Farbe(26, 8).hg, 3);
  EXPECT_FALSE(t.Status(300ms).has_value());
  EndetSauber(t);
}

TEST(Hauptmenue, SignaleSetzenDasTerminalZurueck) {
  struct Fall {
    const char* name;
    int signal;
    int ende;  // SIGINT endet wie SIGTERM
  };
  for (const Fall f : {Fall{"SIGTERM", SIGTERM, SIGTERM}, Fall{"SIGHUP", SIGHUP, SIGHUP},
                       Fall{"SIGINT", SIGINT, SIGTERM}}) {
    SCOPED_TRACE(f.name);
    TempOrdner ordner;
    Tmux t({.ordner = ordner.Pfad()});
    BisZumHauptmenue(t);
    ASSERT_NO_FATAL_FAILURE(SignalSenden(t, f.signal));
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 128 + f.ende));  // Ende durch das Signal selbst
    TerminalWieVorher(t);
    // Der Bildschirm bleibt stehen.
    EXPECT_EQ(t.Zeile(25), kFusszeile);
  }
}

TEST(Hauptmenue, ZuKleinesFensterZeigtEinenHinweis) {
  TempOrdner ordner;
  Tmux t({.ordner = ordner.Pfad()});
  BisZumHauptmenue(t);
  t.Befehl({"resize-window", "-t", "e2e", "-x", "60", "-y", "20"});
  EXPECT_TRUE(t.WartenIrgendwo("Das Fenster ist zu klein: bitte auf mindestens 80 × 25")) << t.BildText();
  // Was blind getippt wird, zählt nicht.
  t.Taste("Down");
  std::this_thread::sleep_for(300ms);
  t.Befehl({"resize-window", "-t", "e2e", "-x", "80", "-y", "25"});
  ASSERT_TRUE(t.Warten(kHauptmenueZeile, 1, 2)) << t.BildText();
  EXPECT_EQ(t.Zeile(25), kFusszeile);
  EXPECT_TRUE(t.Bis([&] { return t.Farbe(26, 8).hg == 6; })) << "Auswahl unverändert";
  EXPECT_EQ(t.Farbe(26, 10).hg, 3);
  EndetSauber(t);
}

TEST(Hauptmenue, DateifehlerBeimStartEndetMitDemFehlercode) {
  // Die Zeile steht einmal auf dem Bildschirm; stderr bekommt sie nur, wenn
  // es nicht dieses Terminal ist.
  TempOrdner werkzeug;
  const std::string programm = std::string("'") + BESTAND_PROGRAMM + "'";
  const std::string protokoll = '\'' + (werkzeug.Pfad() / "fehler.log").string() + "'";
  ASSERT_NO_FATAL_FAILURE(SkriptAnlegen(werkzeug, "in-datei", "exec " + programm + " 2>" + protokoll + "\n"));
  // stderr in ein Rohr, stdout und stdin bleiben das Terminal; der Status
  // kommt über eine Datei an der Pipeline vorbei.
  const std::string code = '\'' + (werkzeug.Pfad() / "code").string() + "'";
  ASSERT_NO_FATAL_FAILURE(SkriptAnlegen(
      werkzeug, "in-rohr",
      "{ { " + programm + " 2>&1 >&3 3>&-; echo $? > " + code + "; } | cat > " + protokoll +
          "; } 3>&1\nexit $(cat " + code + ")\n"));
  struct Fall {
    const char* name;
    const char* skript;  // nullptr: das Programm selbst, stderr am Terminal
  };
  for (const Fall f : {Fall{"stderr am Terminal", nullptr}, Fall{"stderr in eine Datei", "in-datei"},
                       Fall{"stderr in ein Rohr", "in-rohr"}}) {
    SCOPED_TRACE(f.name);
    // 426 Bytes: ein ganzer Satz und ein unvollständiger (Lesefehler 100).
    TempOrdner ordner;
    ordner.Schreiben("Kunden.dat", std::string(426, '\0'));
    std::filesystem::remove(werkzeug.Pfad() / "fehler.log");
    TmuxStart start{.ordner = ordner.Pfad()};
    if (f.skript) start.programm = (werkzeug.Pfad() / f.skript).string();
    Tmux t(start);
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 100));
    TerminalWieVorher(t);
    const auto bild = t.Bild();
    ASSERT_GE(bild.size(), 1u);
    const std::string& zeile = bild[0];
    EXPECT_EQ(zeile.rfind("Runtime error 100 at ", 0), 0u) << t.BildText();
    EXPECT_EQ(zeile.back(), '.');
    int mal = 0;
    for (const auto& z : bild)
      if (z.find("Runtime error") != std::string::npos) ++mal;
    EXPECT_EQ(mal, 1) << t.BildText();
    if (bild.size() > 1) {
      EXPECT_EQ(bild[1], "") << t.BildText();
    }
    if (f.skript) {
      EXPECT_EQ(werkzeug.Lesen("fehler.log"), zeile + "\n");
    }
    EXPECT_EQ(ordner.Lesen("Kunden.dat").size(), 426u);
  }
}
