// Die Befehle neben einem Programm, das gerade speichert: sie warten auf
// sein Ende (nach einer Weile mit einem Hinweis), geben nach der Frist mit
// 75 auf und schreiben bis dahin nichts; was sie ausgeben, ist der Stand
// nach dem Speichern, nie ein halber.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/befehle_hilfe.h"
#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "store/bestandsabzug.h"

using befehlstest::Aufrufen;
using befehlstest::LadenSchreiben;

namespace {

const std::string kHinweis = "bestand: Das Programm speichert gerade; der Befehl wartet, bis es fertig ist.\n";

// Kurze Fristen: der Hinweis nach 20 ms, das Aufgeben nach 150 ms.
Wartevorgaben Kurz() {
  Wartevorgaben w;
  w.hinweisNachMs = 20;
  w.aufgebenNachMs = 150;
  return w;
}

}  // namespace

TEST(BefehleWarten, GebenNachDerFristAufOhneEtwasZuSchreiben) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  const auto vorher = befehlstest::Abbild(daten.Pfad());
  // Das Programm beginnt ein Speichern und beendet es nicht.
  OrdnerDateisystem programm(daten.Pfad().string());
  Dateien d(programm);
  ASSERT_EQ(d.EinheitBeginnen(), kOk);

  const std::string datei = (ziel.Pfad() / "x.csv").string();
  const struct Fall {
    const char* name;
    std::vector<std::string> argumente;
  } faelle[] = {
      {"export kunden", {"export", "kunden"}},
      {"export artikel -o", {"export", "artikel", "-o", datei}},
      {"export abrechnung", {"export", "abrechnung", "1.3.2026", "31.3.2026"}},
      {"sichern", {"sichern", ziel.Pfad().string()}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto anfang = std::chrono::steady_clock::now();
    const befehlstest::Lauf l = Aufrufen(f.argumente, daten.Pfad(), 1764616200, OrdnerDateisystemFuer, Kurz());
    EXPECT_GE(std::chrono::steady_clock::now() - anfang, std::chrono::milliseconds(150));
    EXPECT_EQ(l.status, 75);
    EXPECT_EQ(l.aus, "");
    EXPECT_EQ(l.err, kHinweis +
                         "bestand: Das Programm speichert seit 60 Sekunden; der Befehl gibt auf und schreibt "
                         "nichts, bitte später noch einmal versuchen (Fehler 75).\n");
    EXPECT_TRUE(ziel.Namen().empty()) << "kein Ziel, keine Temporärdatei";
  }

  // Ist das Speichern zu Ende, lesen sie gleich, ohne Hinweis.
  d.EinheitBeenden();
  const befehlstest::Lauf l = Aufrufen({"export", "kunden"}, daten.Pfad(), 1764616200, OrdnerDateisystemFuer, Kurz());
  EXPECT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.err, "");
  EXPECT_EQ(befehlstest::Abbild(daten.Pfad()), vorher);
}

TEST(BefehleWarten, SehenDenStandNachDemSpeichern) {
  TempOrdner daten, ziel;
  LadenSchreiben(daten);
  const std::string neu7 = ArtikelBytes({ArtikelMit(1, "Stehlampe", 12.5, 30, D(5, 3, 2026), D(7, 3, 2026))});
  const std::string neu12 = ArtikelBytes({ArtikelMit(3, "Bild", 5, 7, D(3, 2, 2026))});
  // Ein Speichern über zwei Dateien, wie ein Artikellöschen: der Befehl
  // beginnt, nachdem die erste geschrieben ist.
  std::promise<void> ersteGeschrieben;
  std::thread programm([&] {
    OrdnerDateisystem fs(daten.Pfad().string());
    Dateien d(fs);
    const Speichereinheit einheit(d);
    const bool erste = einheit.Fehler() == kOk && d.Schreiben("7.dat", neu7) == kOk;
    ersteGeschrieben.set_value();
    EXPECT_TRUE(erste);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(d.Schreiben("12.DAT", neu12), kOk);
  });
  ersteGeschrieben.get_future().wait();
  Wartevorgaben w = Kurz();
  w.aufgebenNachMs = kAufgebenNachMs;
  const befehlstest::Lauf artikel = Aufrufen({"export", "artikel"}, daten.Pfad(), 1764616200, OrdnerDateisystemFuer, w);
  programm.join();

  EXPECT_EQ(artikel.status, 0) << artikel.err;
  EXPECT_EQ(artikel.err, kHinweis) << "einmal, nach der Frist des Hinweises";
  EXPECT_EQ(daten.Lesen("7.dat"), neu7);
  EXPECT_EQ(daten.Lesen("12.DAT"), neu12);
  EXPECT_EQ(artikel.aus, Aufrufen({"export", "artikel"}, daten.Pfad()).aus) << "der Stand danach, ganz";
}
