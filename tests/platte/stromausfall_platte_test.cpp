// Stromausfall auf einer echten Platte: das gebaute Programm speichert auf
// einem ext4-Abbild, das nur erreicht, was es selbst sichert; eine Kopie
// des Abbilds im gewählten Augenblick ist die Platte nach einem
// Stromausfall. Eingehängt (das Journal wird nachgespielt) muss gelten:
//  - jede Datei hält ihren alten oder ihren neuen Stand;
//  - wartet das Programm auf eine Taste, ist jedes Speichern davor
//    dauerhaft: die Kopie gleicht dem Ordner, wie das Programm ihn sieht;
//  - mitten in der Bereinigung ist jede Artikeldatei alt oder bereinigt,
//    mit der Ergebniszeile alle bereinigt;
//  - nach dem nächsten Start ist keine Temporärdatei mehr da.
// Dazu die Sicherung und die Ausfuhr mit -o, und als Gegenprobe derselbe
// Ablauf mit wirkungslosen Sync-Aufrufen: dann muss die Prüfung anschlagen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/erzeuger.h"
#include "plattform/dateisystem.h"
#include "platte/bediener.h"
#include "platte/platte.h"
#include "support/absturz.h"
#include "support/bedienung.h"
#include "support/datenordner.h"
#include "support/tastenschrift.h"
#include "support/tempordner.h"
#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool IstTemp(const std::string& name) { return name.rfind(kTempPraefix, 0) == 0; }

Ordnerabbild OhneTemp(Ordnerabbild a) {
  std::erase_if(a, [](const auto& e) { return IstTemp(e.first); });
  return a;
}

// Jede Datei von ist (ohne Temporärdateien) mit dem Stand von vorher oder
// nachher, jede fehlende fehlt auch in einem der beiden; sonst der Befund.
std::string AltOderNeu(const Ordnerabbild& ist, const Ordnerabbild& vorher, const Ordnerabbild& nachher) {
  std::string befund;
  const auto notieren = [&](const std::string& s) { befund += (befund.empty() ? "" : "; ") + s; };
  for (const auto& [name, inhalt] : OhneTemp(ist)) {
    const auto v = vorher.find(name), n = nachher.find(name);
    const bool alt = v != vorher.end() && v->second == inhalt;
    const bool neu = n != nachher.end() && n->second == inhalt;
    if (!alt && !neu) notieren(name + ": " + std::to_string(inhalt.size()) + " Byte, weder alt noch neu");
  }
  for (const auto* a : {&vorher, &nachher})
    for (const auto& [name, inhalt] : *a)
      if (!ist.count(name) && vorher.count(name) && nachher.count(name)) notieren(name + " fehlt");
  return befund;
}

// Ein Fall auf einer echten Platte: Arbeitsordner im Speicher (die Abbilder
// und ihre Kopien), die Platte mit dem Datenordner, der Wächter, ein
// Ersatz-"lp" (gedruckt wird neben die Platte, nie in den Datenordner).
class PlattenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string grund = PlattenHindernis(); !grund.empty()) {
      if (ImCi()) FAIL() << "keine echte Platte im CI: " << grund;
      GTEST_SKIP() << "keine echte Platte: " << grund;
    }
    arbeit_ = Arbeitsordner();
    try {
      waechter_ = std::make_unique<Waechter>(arbeit_);
      platte_ = std::make_unique<Platte>(arbeit_ / "platte.img", arbeit_ / "platte", 64);
    } catch (const std::exception& e) {
      if (ImCi()) FAIL() << "keine echte Platte im CI: " << e.what();
      GTEST_SKIP() << "keine echte Platte: " << e.what();
    }
    waechter_->Stellen();
    daten_ = platte_->Wurzel() / "daten";
    fs::create_directory(daten_);
    ErsatzLp(werkzeug_, werkzeug_.Pfad() / "druck");
  }

  void TearDown() override {
    platte_.reset();
    waechter_.reset();
    std::error_code fehler;
    if (!arbeit_.empty()) fs::remove_all(arbeit_, fehler);
  }

  // Legt den Ausgangsbestand in den Datenordner und macht ihn dauerhaft.
  void Anlegen(const Ordnerabbild& bestand) {
    Kopieren(bestand, Pfadordner(daten_));
    platte_->Sichern();
  }

  TmuxStart Start(const fs::path& ordner, std::vector<std::string> umgebung = {}) const {
    TmuxStart s;
    s.ordner = ordner;
    s.pfadVorne = werkzeug_.Pfad();
    s.umgebung = std::move(umgebung);
    return s;
  }

  // Die Platte, wie ein Stromausfall sie jetzt hinterließe, eingehängt:
  // ihr Datenordner (und daneben die übrigen Ordner der Platte) und der
  // Befund des Neustarts darin. Greift der Rechner mit eigenem Rückschreiben
  // ein, ist der Fall nicht zu gebrauchen: dann ein fataler Fehler.
  struct Stand {
    Ordnerabbild daten;
    std::map<std::string, Ordnerabbild> neben;  // weitere Ordner der Platte
    std::string neustart;                       // leer: der Neustart ging gut
  };
  Stand Abziehen(bool neustarten = true) {
    const fs::path kopie = arbeit_ / ("abzug-" + std::to_string(++abzuege_) + ".img");
    platte_->Abziehen(kopie);
    if (waechter_->Eingegriffen()) {
      eingegriffen_ = true;
      return {};
    }
    Abzug abzug(kopie, arbeit_ / "abzug");
    Stand s;
    s.daten = OrdnerAbbilden((abzug.Wurzel() / "daten").string());
    for (const auto& e : fs::directory_iterator(abzug.Wurzel()))
      if (e.is_directory() && e.path().filename() != "daten" && e.path().filename() != "lost+found")
        s.neben[e.path().filename().string()] = OrdnerAbbilden(e.path().string());
    if (neustarten) s.neustart = Neustart(abzug.Wurzel() / "daten", s.daten);
    return s;
  }

  // Start, Datum bestätigen, Esc: die Temporärdateien sind fort, sonst ist
  // alles wie vorher.
  std::string Neustart(const fs::path& ordner, const Ordnerabbild& vorher) {
    if (!fs::is_directory(ordner)) return "der Datenordner fehlt";
    Tmux t(Start(ordner));
    Bediener b(t);
    if (!b.Senden("\r") || !b.Senden("\x1b")) return "der Neustart kommt nicht ins Hauptmenü";
    const auto status = t.Status();
    if (status != 0) return "der Neustart endet mit " + (status ? std::to_string(*status) : "nichts");
    const Ordnerabbild nachher = OrdnerAbbilden(ordner.string());
    for (const auto& [name, inhalt] : nachher)
      if (IstTemp(name)) return "nach dem Neustart liegt noch " + name;
    const std::string u = Unterschiede(nachher, OhneTemp(vorher));
    return u.empty() ? "" : "der Neustart ändert: " + u;
  }

  // Der Ablauf im Programm über ordner, Taste für Taste. Nach jeder Taste,
  // auf die hin das Programm wieder wartet und der Ordner anders steht,
  // ruft er jetzt(); die Taste mit dem Index lang bekommt statt des Wartens
  // waehrend(bediener). Rückgabe: leer, wenn er bis zum Ende mit 0 kam.
  template <class Jetzt, class Waehrend>
  std::string Fahren(const fs::path& ordner, const std::string& schrift, Jetzt jetzt,
                     std::size_t lang, Waehrend waehrend, std::vector<std::string> umgebung = {}) {
    Tmux t(Start(ordner, std::move(umgebung)));
    Bediener b(t);
    const auto tasten = TerminalTasten(schrift);
    if (!b.Bereit()) return "das Programm wartet nie auf eine Taste";
    Ordnerabbild zuletzt = OrdnerAbbilden(ordner.string());
    for (std::size_t i = 0; i < tasten.size(); ++i) {
      if (!b.Senden(tasten[i])) return "Taste " + std::to_string(i + 1) + " wird nicht gelesen";
      if (i + 1 == tasten.size()) break;
      if (i == lang) waehrend(b);
      if (!b.Bereit()) return "nach Taste " + std::to_string(i + 1) + " wartet das Programm nicht mehr";
      Ordnerabbild jetzt_ = OrdnerAbbilden(ordner.string());
      if (jetzt_ != zuletzt) jetzt(jetzt_);
      zuletzt = std::move(jetzt_);
      if (eingegriffen_ || ::testing::Test::HasFatalFailure()) return "";
    }
    const auto status = t.Status(60s);
    if (status != 0) return "das Programm endet mit " + (status ? std::to_string(*status) : "nichts");
    return "";
  }
  template <class Jetzt>
  std::string Fahren(const fs::path& ordner, const std::string& schrift, Jetzt jetzt,
                     std::vector<std::string> umgebung = {}) {
    return Fahren(ordner, schrift, jetzt, static_cast<std::size_t>(-1), [](Bediener&) {},
                  std::move(umgebung));
  }

  // Der Ablauf auf einem gewöhnlichen Ordner: wie der Datenordner danach steht.
  Ordnerabbild Vorbild(const Ordnerabbild& vorher, const std::string& schrift) {
    TempOrdner o("bestand-vorbild");
    for (const auto& [name, inhalt] : vorher) o.Schreiben(name, inhalt);
    EXPECT_EQ(Fahren(o.Pfad(), schrift, [](const Ordnerabbild&) {}), "") << "ohne Platte";
    return o.Abbild();
  }

  // Prüft einen Ablauf an jedem Augenblick, in dem er nach einem Speichern
  // wartet, und nach dem Ende; die Befunde (leer: alles gut).
  std::vector<std::string> AblaufPruefen(const Ordnerabbild& vorher, const std::string& schrift,
                                         std::vector<std::string> umgebung = {}) {
    const Ordnerabbild nachher = Vorbild(vorher, schrift);
    Anlegen(vorher);
    std::vector<std::string> befunde;
    const auto notieren = [&](const std::string& wann, const std::string& was) {
      if (!was.empty()) befunde.push_back(wann + ": " + was);
    };
    int augenblick = 0;
    const std::string fehler = Fahren(
        daten_, schrift,
        [&](const Ordnerabbild& live) {
          const std::string wann = "wartend nach Speichern " + std::to_string(++augenblick);
          const Stand s = Abziehen();
          if (eingegriffen_) return;
          notieren(wann, AltOderNeu(s.daten, vorher, nachher));
          notieren(wann, Unterschiede(OhneTemp(s.daten), OhneTemp(live)));
          notieren(wann, s.neustart);
        },
        std::move(umgebung));
    EXPECT_EQ(fehler, "");
    const Stand s = Abziehen();
    if (eingegriffen_) return befunde;
    EXPECT_EQ(Unterschiede(OrdnerAbbilden(daten_.string()), nachher), "") << "auf der Platte wie ohne";
    notieren("nach dem Ende", Unterschiede(s.daten, nachher));
    notieren("nach dem Ende", s.neustart);
    return befunde;
  }

  void EingriffMelden() {
    if (!eingegriffen_) return;
    const std::string grund = "das Rückschreiben des Rechners erreichte die Platte mitten im Fall";
    if (ImCi()) FAIL() << grund;
    GTEST_SKIP() << grund;
  }

  fs::path arbeit_, daten_;
  TempOrdner werkzeug_{"bestand-werkzeug"};
  std::unique_ptr<Waechter> waechter_;
  std::unique_ptr<Platte> platte_;
  int abzuege_ = 0;
  bool eingegriffen_ = false;
};

Ordnerabbild Absturzbestand() {
  TempOrdner o;
  AbsturzbestandAnlegen(o);
  return o.Abbild();
}

std::string Zeilen(const std::vector<std::string>& befunde) {
  std::string s;
  for (const auto& b : befunde) s += "\n  " + b;
  return s;
}

class PlattenAblauf : public PlattenTest, public ::testing::WithParamInterface<Ablauf> {};

TEST_P(PlattenAblauf, JedesSpeichernIstDauerhaftSobaldDasProgrammWartet) {
  const auto befunde = AblaufPruefen(Absturzbestand(), GetParam().schrift);
  EingriffMelden();
  EXPECT_TRUE(befunde.empty()) << Zeilen(befunde);
}

std::string Testname(const ::testing::TestParamInfo<Ablauf>& info) { return AblaufBezeichner(info.param); }

INSTANTIATE_TEST_SUITE_P(Platte, PlattenAblauf, ::testing::ValuesIn(Ablaeufe()), Testname);

// Die Gegenprobe: mit Sync-Aufrufen, die nichts tun, sieht die Prüfung den
// Verlust. Sonst schriebe auf diesem Rechner etwas anderes die Platte voll,
// und kein Fall hier bewiese etwas.
TEST_F(PlattenTest, OhneSyncSiehtDiePruefungDenVerlust) {
  const auto befunde =
      AblaufPruefen(Absturzbestand(), Ablaeufe().front().schrift, {"LD_PRELOAD=" BESTAND_OHNE_SYNC});
  EingriffMelden();
  EXPECT_FALSE(befunde.empty()) << "mit wirkungslosem fsync und syncfs überstand alles den Stromausfall";
}

// Die Bereinigung eines erzeugten Bestands, mehrfach mitten darin
// angehalten und abgezogen: jede Datei alt oder bereinigt; sobald die
// Ergebniszeile steht, alle bereinigt.
TEST_F(PlattenTest, BereinigungHinterlaesstJedeDateiAltOderBereinigt) {
  Erzeugerwahl wahl;
  wahl.kunden = 1200;  // drei Stapel der Bereinigung
  wahl.artikel = 100;
  wahl.tage = 365;
  wahl.samen = 18;
  TempOrdner erzeugt("bestand-erzeugt");
  BestandErzeugenIn(erzeugt.Pfad(), wahl);
  const Ordnerabbild vorher = erzeugt.Abbild();
  const std::string schrift = "⏎↓↓↓⏎31⏎12⏎2026⏎x⎋";
  const std::size_t jahr = TerminalTasten(schrift).size() - 3;  // Enter nach dem Jahr
  const Ordnerabbild nachher = Vorbild(vorher, schrift);
  ASSERT_NE(vorher, nachher);

  // Ein Lauf auf der Platte misst, wie lange die Bereinigung dort dauert;
  // der geprüfte Lauf hält nach je einem Neuntel davon an. Läuft er unter
  // Last schneller als der gemessene und hält seltener als viermal an, geht
  // es noch einmal von vorn mit halb so langen Schritten.
  Anlegen(vorher);
  double dauer = 0;
  ASSERT_EQ(Fahren(daten_, schrift, [](const Ordnerabbild&) {}, jahr, [&](Bediener& b) {
              const auto beginn = std::chrono::steady_clock::now();
              if (b.Bereit())
                dauer = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
            }),
            "");
  ASSERT_GT(dauer, 0.0);
  std::vector<std::string> befunde;
  const auto notieren = [&](const std::string& wann, const std::string& was) {
    if (!was.empty()) befunde.push_back(wann + ": " + was);
  };
  int halte = 0;
  for (int versuch = 0; versuch < 4 && halte < 4 && befunde.empty(); ++versuch) {
    for (const auto& e : fs::directory_iterator(daten_)) fs::remove(e.path());
    Anlegen(vorher);
    const auto schritt =
        std::chrono::microseconds(std::max(static_cast<long>(dauer * 1e6 / 9) >> versuch, 500L));
    halte = 0;
    int ergebnisse = 0;
    const std::string fehler = Fahren(
        daten_, schrift,
        [&](const Ordnerabbild& live) {
          // Nach der Bereinigung: die Ergebniszeile steht, alles ist bereinigt.
          ++ergebnisse;
          const Stand s = Abziehen();
          if (eingegriffen_) return;
          notieren("mit der Ergebniszeile", Unterschiede(s.daten, nachher));
          notieren("mit der Ergebniszeile", Unterschiede(live, nachher));
          notieren("mit der Ergebniszeile", s.neustart);
        },
        jahr,
        [&](Bediener& b) {
          for (;;) {
            std::this_thread::sleep_for(schritt);
            if (b.WartetJetzt()) break;
            // Läuft weiter, auch wenn das Abziehen scheitert.
            struct Fortsetzen {
              Bediener& b;
              ~Fortsetzen() { b.Weiter(); }
            };
            ASSERT_TRUE(b.Anhalten());
            Stand s;
            {
              Fortsetzen weiter{b};
              s = Abziehen();
            }
            if (eingegriffen_) return;
            const std::string wann = "angehalten " + std::to_string(++halte);
            notieren(wann, AltOderNeu(s.daten, vorher, nachher));
            notieren(wann, s.neustart);
          }
        });
    EingriffMelden();
    if (::testing::Test::HasFatalFailure()) return;
    std::printf("Bereinigung auf der Platte: %.3f s, Schritt %ld µs, %d-mal angehalten\n", dauer,
                static_cast<long>(schritt.count()), halte);
    EXPECT_EQ(fehler, "");
    EXPECT_EQ(ergebnisse, 1) << "genau ein Speichern: die Bereinigung";
  }
  EXPECT_GE(halte, 4) << "zu wenige Augenblicke mitten in der Bereinigung (" << dauer << " s)";
  EXPECT_TRUE(befunde.empty()) << Zeilen(befunde);
}

// Sicherung und Ausfuhr schreiben außerhalb des Datenordners; sobald der
// Befehl endet, steht die neue Datei ganz auf der Platte und keine
// Temporärdatei daneben.
TEST_F(PlattenTest, SicherungUndAusfuhrSindDauerhaftSobaldDerBefehlEndet) {
  Anlegen(Absturzbestand());
  const fs::path ziel = platte_->Wurzel() / "ziel";
  fs::create_directory(ziel);
  {
    std::ofstream alt(ziel / "kunden.csv", std::ios::binary);
    alt << "alter Stand\n";
  }
  platte_->Sichern();
  const std::vector<std::vector<std::string>> befehle = {
      {BESTAND_PROGRAMM, "sichern", "../ziel"},
      {BESTAND_PROGRAMM, "export", "kunden", "-o", "../ziel/kunden.csv"},
      {BESTAND_PROGRAMM, "export", "artikel", "-o", "../ziel/artikel.csv"},
  };
  for (const auto& befehl : befehle) {
    SCOPED_TRACE(befehl[1] + " " + befehl[2]);
    const Ordnerabbild vorher = OrdnerAbbilden(ziel.string());
    const Aufruf a = Ausfuehren(befehl, daten_);
    ASSERT_EQ(a.status, 0) << a.fehler;
    const Ordnerabbild live = OrdnerAbbilden(ziel.string());
    ASSERT_NE(live, vorher);
    Stand s = Abziehen(false);
    EingriffMelden();
    EXPECT_EQ(Unterschiede(s.neben["ziel"], live), "");
  }
}

}  // namespace
