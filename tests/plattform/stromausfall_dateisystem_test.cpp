// Das Test-Dateisystem mit Stromausfall: es reicht alles an den echten
// Ordner durch, und ein Ausfall lässt genau das Dauerhafte stehen
// (Gesichertes, Namen bis zum letzten OrdnerSichern); es lässt Aufrufe
// scheitern und beendet den Prozess vor dem gewählten Schritt.
#include "support/stromausfall_dateisystem.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "support/invarianten.h"
#include "support/umgebung.h"

namespace {

// Ein Ordner mit "a" = "alt" und "b" = "bleibt", das Dateisystem darüber
// und kleine Schritte in seiner Sprache.
struct Stand {
  Stand() {
    ordner.Schreiben("a", "alt");
    ordner.Schreiben("b", "bleibt");
    EXPECT_EQ(fs.OrdnerOeffnen(), kOk);
  }
  Ordnerabbild Abbild() const { return OrdnerAbbilden(ordner.Pfad().string()); }

  int Oeffnen(const char* name, Oeffnung art) {
    int h = -1;
    EXPECT_EQ(fs.Oeffnen(name, art, h), kOk) << name;
    return h;
  }
  int Temp() {
    int h = -1;
    EXPECT_EQ(fs.TempAnlegen(temp, h), kOk);
    return h;
  }
  void Schreiben(int h, const char* text) { EXPECT_EQ(fs.Schreiben(h, text), kOk); }

  TempOrdner ordner;
  OrdnerDateisystem echt{ordner.Pfad().string()};
  StromausfallDateisystem fs{echt};
  std::string temp;
};

TEST(StromausfallDateisystem, LaesstNurDasDauerhafteStehen) {
  struct Fall {
    const char* name;
    std::function<void(Stand&)> schritte;
    Ordnerabbild jetzt;  // vor dem Ausfall (ohne Temporärdateien)
    Ordnerabbild danach;
  };
  const Ordnerabbild unveraendert = {{"a", "alt"}, {"b", "bleibt"}};
  const Fall faelle[] = {
      {"ungesichert Angehängtes geht verloren",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
         s.Schreiben(h, "+neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt+neu"}, {"b", "bleibt"}}, unveraendert},
      {"gesichert Angehängtes bleibt",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
         s.Schreiben(h, "+neu");
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt+neu"}, {"b", "bleibt"}}, {{"a", "alt+neu"}, {"b", "bleibt"}}},
      {"nach dem Sichern Geschriebenes geht verloren",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
         s.Schreiben(h, "+1");
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         s.Schreiben(h, "+2");
       },
       {{"a", "alt+1+2"}, {"b", "bleibt"}}, {{"a", "alt+1"}, {"b", "bleibt"}}},
      {"ersetzend geöffnet, gekürzt, ungesichert: der alte Inhalt",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kErsetzen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Kuerzen(h, 1), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "n"}, {"b", "bleibt"}}, unveraendert},
      {"neue Datei ohne OrdnerSichern ist fort, auch gesichert",
       [](Stand& s) {
         const int h = s.Oeffnen("c", Oeffnung::kErsetzen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}}, unveraendert},
      {"neue Datei nie gesichert, Ordner gesichert: leer",
       [](Stand& s) {
         const int h = s.Oeffnen("c", Oeffnung::kAnhaengen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}}, {{"a", "alt"}, {"b", "bleibt"}, {"c", ""}}},
      {"Umbenennen ohne OrdnerSichern ist zurückgenommen",
       [](Stand& s) {
         const int h = s.Temp();
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}}, unveraendert},
      {"Umbenennen mit OrdnerSichern bleibt, auch nach dem Sichern unter neuem Namen",
       [](Stand& s) {
         const int h = s.Temp();
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}}, {{"a", "neu"}, {"b", "bleibt"}}},
      {"Umbenennen mit OrdnerSichern, Inhalt nie gesichert: leer",
       [](Stand& s) {
         const int h = s.Temp();
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}}, {{"a", ""}, {"b", "bleibt"}}},
      {"Löschen ohne OrdnerSichern ist zurückgenommen",
       [](Stand& s) { EXPECT_EQ(s.fs.Loeschen("b"), kOk); }, {{"a", "alt"}}, unveraendert},
      {"Löschen mit OrdnerSichern bleibt",
       [](Stand& s) {
         EXPECT_EQ(s.fs.Loeschen("b"), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "alt"}}, {{"a", "alt"}}},
      {"ein Speichern der Dateischicht ist dauerhaft",
       [](Stand& s) {
         Dateien d(s.fs);
         EXPECT_EQ(d.Schreiben("a", "neu"), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}}, {{"a", "neu"}, {"b", "bleibt"}}},
      {"ein gescheitertes OrdnerSichern macht das Umbenennen nicht dauerhaft",
       [](Stand& s) {
         s.fs.Regel({Dateiaufruf::kOrdnerSichern, kSchreibfehler, ""});
         Dateien d(s.fs);
         EXPECT_EQ(d.Schreiben("a", "neu"), kSchreibfehler);
       },
       {{"a", "neu"}, {"b", "bleibt"}}, unveraendert},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Stand s;
    f.schritte(s);
    Ordnerabbild jetzt = s.Abbild();
    std::erase_if(jetzt, [](const auto& e) { return e.first.rfind(kTempPraefix, 0) == 0; });
    EXPECT_EQ(jetzt, f.jetzt);
    s.fs.Stromausfall();
    EXPECT_EQ(s.Abbild(), f.danach);
    // Danach gilt alles als dauerhaft: ein zweiter Ausfall ändert nichts.
    s.fs.Stromausfall();
    EXPECT_EQ(s.Abbild(), f.danach);
  }
}

// Im Kind: "a" um "+x" verlängern (Schritte 1–3), dann "b" öffnen (4).
// Ende vor Schritt 4 mit Code 42.
int KindEndet(const TempOrdner& ordner, Ende art) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    OrdnerDateisystem echt(ordner.Pfad().string());
    StromausfallDateisystem fs(echt);
    fs.EndeBei(4, art, 42);
    int h = -1;
    if (fs.OrdnerOeffnen() != kOk || fs.Oeffnen("a", Oeffnung::kAnhaengen, h) != kOk) ::_exit(1);
    if (fs.Schreiben(h, "+x") != kOk || fs.Schliessen(h) != kOk) ::_exit(1);
    if (fs.Schritte() != 3) ::_exit(2);
    (void)fs.Oeffnen("b", Oeffnung::kLesen, h);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StromausfallDateisystem, EndetVorDemGewaehltenSchritt) {
  for (const auto& [art, a] : {std::pair{Ende::kTod, "alt+x"}, std::pair{Ende::kStromausfall, "alt"}}) {
    SCOPED_TRACE(a);
    TempOrdner ordner;
    ordner.Schreiben("a", "alt");
    ordner.Schreiben("b", "bleibt");
    EXPECT_EQ(KindEndet(ordner, art), 42);
    EXPECT_EQ(OrdnerAbbilden(ordner.Pfad().string()), (Ordnerabbild{{"a", a}, {"b", "bleibt"}}));
  }
}

}  // namespace
