// Das Programm auf anderen Terminaltypen als xterm: ein Typ ohne
// Cursorsprung wird wie ein unbekannter abgewiesen; auf dem vt100 stehen
// keine Füllangaben ("$<5>") auf dem Schirm und F5 bis F10 kommen an; auf
// jedem Typ beantwortet jede Taste die Aufforderungen, während Felder und
// Menüs nur Tasten nehmen.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/bedienung.h"
#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

using namespace std::chrono_literals;

const std::string kAuszahlungsfrage = "oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.";
const std::string kErika = "Kunde: Erika Muster   7";

// Erika (7) mit einem verkauften Artikel, dazu Hans (3).
void ErikaMitVerkauftem(const TempOrdner& ordner) {
  BestandAnlegen(ordner, HansUndErika(), {{7, {ArtikelMit(1, "Vase", 12.5, 20, {}, D(1, 12, 2026))}}});
}

// Vom Kundenmenü (Knopf von gewählt) "Kunde auszahlen" bis zur Frage.
void BisZurAuszahlungsfrage(Tmux& t, int von) {
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kKundenmenue, von, 7));
  ASSERT_TRUE(t.Warten(kAuszahlungsfrage, 1, 9)) << t.BildText();
}

bool SchirmOhneFuellangaben(Tmux& t) { return t.BildText().find("$<") == std::string::npos; }

// Gedrückt, aber keine Taste der Konsole.
struct Druck {
  const char* name;
  std::string bytes;
};
const std::vector<Druck> kKeineTasten = {
    {"Tabulator", "\t"},
    {"Strg-A", "\x01"},
    {"Alt-B", "\x1b" "b"},
    {"Ziffernblock-5", "\x1b[E"},
    {"unbekannte Folge", "\x1b[25~"},
    {"Euro (nicht in CP437)", "€"},
};

}  // namespace

TEST(Terminaltypen, OhneCursorsprungAbgewiesenWieEinUnbekannter) {
  for (const char* term : {"dumb", "bestand-unbekannt"}) {
    SCOPED_TRACE(term);
    TempOrdner ordner;
    ErikaMitVerkauftem(ordner);
    const auto vorher = ordner.Abbild();
    Tmux t({.ordner = ordner.Pfad(), .term = term});
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 1));
    EXPECT_TRUE(t.WartenIrgendwo("bestand: das Terminal lässt sich nicht einrichten.", 2s)) << t.BildText();
    TerminalWieVorher(t);
    // Blind Getipptes kann nichts mehr bewirken: das Programm ist fort.
    t.Taste("Enter");
    t.Text("1\r1\r2030\r");
    EXPECT_EQ(ordner.Abbild(), vorher) << "nichts angelegt, nichts verändert";
  }
}

TEST(Terminaltypen, Vt100OhneFuellangabenAufDemSchirm) {
  {
    SCOPED_TRACE("Esc im Hauptmenü");
    TempOrdner ordner;
    Tmux t({.ordner = ordner.Pfad(), .term = "vt100"});
    ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
    ASSERT_NO_FATAL_FAILURE(MitEscBeenden(t));
    EXPECT_TRUE(SchirmOhneFuellangaben(t)) << t.BildText();
    for (const auto& z : t.Bild()) EXPECT_EQ(z, "");
    EXPECT_EQ(t.Cursor(), std::make_pair(1, 1));
  }
  {
    SCOPED_TRACE("SIGTERM in der Artikeltabelle");
    TempOrdner ordner;
    ErikaMitVerkauftem(ordner);
    Tmux t({.ordner = ordner.Pfad(), .term = "vt100"});
    ASSERT_NO_FATAL_FAILURE(BisZumKundenmenue(t));
    ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, "7"));
    t.Taste("Escape");
    ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 2));
    ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kArtikelmenue, 1, 1));
    ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kNormaleListe, 1, 1));
    // Die Tabelle steht; das Signal wirkt beim Lesen ihrer nächsten Taste.
    ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kAlleArtikel); })) << t.BildText();
    ASSERT_TRUE(t.Warten("Vase", 6, 6)) << t.BildText();
    ASSERT_NO_FATAL_FAILURE(SignalSenden(t, SIGTERM));
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 128 + SIGTERM));
    EXPECT_TRUE(SchirmOhneFuellangaben(t)) << t.BildText();
  }
  {
    SCOPED_TRACE("Runtime error");
    TempOrdner ordner;
    ordner.Schreiben("Kunden.dat", std::string(426, '\0'));
    Tmux t({.ordner = ordner.Pfad(), .term = "vt100"});
    ASSERT_NO_FATAL_FAILURE(EndeAbwarten(t, 100));
    EXPECT_TRUE(t.WartenIrgendwo("Runtime error 100 at ")) << t.BildText();
    EXPECT_TRUE(SchirmOhneFuellangaben(t)) << t.BildText();
  }
}

TEST(Terminaltypen, Vt100FunktionstastenBeantwortenDieAuszahlung) {
  // Der vt100 sendet F5 bis F10 als ESC O t, u, v, l, w, x; jede ist eine
  // andere Taste als Esc und öffnet die Liste.
  TempOrdner ordner;
  ErikaMitVerkauftem(ordner);
  Tmux t({.ordner = ordner.Pfad(), .term = "vt100"});
  ASSERT_NO_FATAL_FAILURE(BisZumKundenmenue(t));
  ASSERT_NO_FATAL_FAILURE(KundeNachNummer(t, "7"));
  int knopf = 2;
  for (const char* f : {"\x1bOt", "\x1bOu", "\x1bOv", "\x1bOl", "\x1bOw", "\x1bOx"}) {
    SCOPED_TRACE(f + 1);
    ASSERT_NO_FATAL_FAILURE(BisZurAuszahlungsfrage(t, knopf));
    t.Bytes(f);
    ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kAlleArtikel); })) << t.BildText();
    t.Taste("Escape");
    knopf = 7;
  }
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 7));
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 1));
  ASSERT_NO_FATAL_FAILURE(MitEscBeenden(t));
}

// Jeder Test auf jedem der Terminaltypen, auf denen das Programm läuft.
class JedeTaste : public ::testing::TestWithParam<const char*> {};

TEST_P(JedeTaste, BeantwortetDieAufforderungenFelderUndMenuesNehmenNurTasten) {
  TempOrdner ordner, werkzeug;
  ErikaMitVerkauftem(ordner);
  ASSERT_NO_FATAL_FAILURE(ErsatzLp(werkzeug, werkzeug.Pfad() / "druck.txt"));
  Tmux t({.ordner = ordner.Pfad(), .term = GetParam(), .pfadVorne = werkzeug.Pfad()});
  ASSERT_NO_FATAL_FAILURE(BisZumHauptmenue(t));
  std::string allesKeine;
  for (const Druck& d : kKeineTasten) allesKeine += d.bytes;

  // Im Menü bewegen sie nichts: danach wählt ↓ den zweiten Knopf.
  t.Bytes(allesKeine);
  ASSERT_NO_FATAL_FAILURE(KnopfWechseln(t, kHauptmenue, "Down", 2));
  t.Taste("Up");
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 1));

  // Im Zahlenfeld tippen sie nichts (kein "0" als Scancode von Alt-B).
  ASSERT_NO_FATAL_FAILURE(BisZurKundennummer(t, 1));
  t.Text("7");
  t.Bytes(allesKeine);
  ASSERT_TRUE(t.Warten("7", 17, 15)) << t.BildText();
  t.Taste("Enter");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 2));
  ASSERT_TRUE(t.WartenIrgendwo(kErika)) << t.BildText();

  // An der Auszahlung ist jede eine andere Taste als Esc: die Liste öffnet.
  int knopf = 2;
  for (const Druck& d : kKeineTasten) {
    SCOPED_TRACE(d.name);
    ASSERT_NO_FATAL_FAILURE(BisZurAuszahlungsfrage(t, knopf));
    t.Bytes(d.bytes);
    ASSERT_TRUE(t.Bis([&] { return UeberschriftIst(t, kAlleArtikel); })) << t.BildText();
    t.Taste("Escape");
    knopf = 7;
  }

  // Die Druckerfrage der Abrechnung: ein Tabulator druckt.
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kKundenmenue, 7));
  t.Taste("Escape");
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 1, 5));
  ASSERT_TRUE(t.Warten(" von:", 1, 6)) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "1.12.2026", 8, 6));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "31.12.2026", 8, 8));
  ASSERT_TRUE(t.Warten("Schalten Sie nun ihren Drucker ein!", 1, 10)) << t.BildText();
  t.Bytes("\t");
  ASSERT_TRUE(t.Bis([&] { return werkzeug.Existiert("druck.txt"); })) << t.BildText();
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 5));
  EXPECT_NE(werkzeug.Lesen("druck.txt").find("Vase"), std::string::npos);

  // "Artikel löschen" zeigt sein Ergebnis; Alt-B führt zurück ins Menü.
  t.Taste("Up");
  ASSERT_NO_FATAL_FAILURE(KnopfWaehlen(t, kHauptmenue, 4, 4));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "1", 10, 7));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "1", 10, 9));
  ASSERT_NO_FATAL_FAILURE(Eingeben(t, "2026", 10, 11));
  ASSERT_TRUE(t.Warten("Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.", 1, 19)) << t.BildText();
  t.Bytes("\x1b" "b");
  ASSERT_NO_FATAL_FAILURE(MenueAbwarten(t, kHauptmenue, 4));
  ASSERT_NO_FATAL_FAILURE(MitEscBeenden(t));
  TerminalWieVorher(t);
}

INSTANTIATE_TEST_SUITE_P(Terminaltypen, JedeTaste,
                         ::testing::Values("xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux",
                                           "vt220", "vt100"),
                         [](const auto& fall) {
                           std::string name = fall.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });
