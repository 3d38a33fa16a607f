// Das Test-Dateisystem, das an gewählter Stelle endet: ein Stromausfall
// lässt das Dauerhafte stehen und zeigt als Ausgänge, was ohne OrdnerSichern
// und ohne Sichern im ungünstigsten Fall übrig sein kann; ein Tod, ein
// Stromausfall oder ein Fehler kommt an genau der gewählten Stelle.
#include "support/stromausfall_dateisystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "support/invarianten.h"
#include "support/umgebung.h"

namespace {

// Die Temporärdatei eines Abbilds heißt "tmp" (ihr Name wechselt).
Ordnerabbild TempAlsTmp(const Ordnerabbild& abbild) {
  Ordnerabbild a;
  // rfind from position 0 matches the prefix only at the start of a name. Two temporary files
  // would fall onto the same key "tmp", so a case may leave no more than one behind.
  for (const auto& [name, inhalt] : abbild) a[name.rfind(kTempPraefix, 0) == 0 ? "tmp" : name] = inhalt;
  return a;
}

// Ein Ordner mit "a" = "alt" und "b" = "bleibt", das Dateisystem darüber
// und kleine Schritte in seiner Sprache.
struct Stand {
  // Both files are written past fs and before OrdnerOeffnen, so they belong to the durable state
  // that an outage falls back to.
  Stand() {
    ordner.Schreiben("a", "alt");
    ordner.Schreiben("b", "bleibt");
    EXPECT_EQ(fs.OrdnerOeffnen(), kOk);
  }
  // Reads the real folder, not what fs keeps in mind: before an outage this is what the steps did,
  // after it what was put back.
  Ordnerabbild Abbild() const { return TempAlsTmp(ordner.Abbild()); }

  int Oeffnen(const char* name, Oeffnung art) {
    int h = -1;
    EXPECT_EQ(fs.Oeffnen(name, art, h), kOk) << name;
    return h;
  }
  // Keeps the name in temp, where a second call overwrites it. Rename the file before creating the
  // next one.
  int Temp() {
    int h = -1;
    EXPECT_EQ(fs.TempAnlegen(temp, h), kOk);
    return h;
  }
  void Schreiben(int h, const char* text) { EXPECT_EQ(fs.Schreiben(h, text), kOk); }
  // Eine Temporärdatei mit text, gesichert oder nicht, geschlossen.
  void TempMit(const char* text, bool sichern) {
    const int h = Temp();
    Schreiben(h, text);
    if (sichern) {
      EXPECT_EQ(fs.Sichern(h), kOk);
    }
    EXPECT_EQ(fs.Schliessen(h), kOk);
  }

  // The order of the members is the order of construction: the folder, the real file system on it,
  // then the one that simulates the outage on top. Each refers to the one before.
  TempOrdner ordner;
  OrdnerDateisystem echt{ordner.Pfad().string()};
  StromausfallDateisystem fs{echt};
  std::string temp;
};

// Ein Ausgang, wie ihn ein Fall erwartet.
struct Erwartet {
  Ordnerabbild abbild;
  // True if the surviving folder changes are a beginning of the sequence in which they were made;
  // false if a later one survived without an earlier one.
  bool geordnet = true;
};

TEST(StromausfallDateisystem, ZeigtJedenUngesichertenSchrittBleibendUndZurueckgenommen) {
  struct Fall {
    const char* name;
    std::function<void(Stand&)> schritte;
    Ordnerabbild jetzt;  // vor dem Ausfall
    // Die Ausgänge, die erkundet sein müssen; der erste ist "alles zurück"
    // und steht nach Stromausfall() im Ordner.
    std::vector<Erwartet> verlangt;
    // Weitere, die eine Mischung zeigen darf.
    std::vector<Erwartet> moeglich = {};
  };
  // The untouched starting state. Where it comes first in verlangt, none of the steps was durable
  // yet.
  const Ordnerabbild ab = {{"a", "alt"}, {"b", "bleibt"}};
  const Fall faelle[] = {
      {"ungesichert Angehängtes: alt oder neu",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
         s.Schreiben(h, "+neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt+neu"}, {"b", "bleibt"}},
       {{ab}, {{{"a", "alt+neu"}, {"b", "bleibt"}}}}},
      {"gesichert Angehängtes bleibt",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
         s.Schreiben(h, "+neu");
         // Sichern leaves a single outcome. OrdnerSichern is not needed here, because the name "a"
         // was already durable and only the content changed.
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt+neu"}, {"b", "bleibt"}},
       {{{{"a", "alt+neu"}, {"b", "bleibt"}}}}},
      {"nach dem Sichern Geschriebenes: bis zum Sichern oder alles",
       [](Stand& s) {
         const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
         s.Schreiben(h, "+1");
         // This sets the floor: "alt" is no longer an outcome, and only "+2" is still open.
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         s.Schreiben(h, "+2");
       },
       {{"a", "alt+1+2"}, {"b", "bleibt"}},
       {{{{"a", "alt+1"}, {"b", "bleibt"}}}, {{{"a", "alt+1+2"}, {"b", "bleibt"}}}}},
      {"ersetzend geöffnet, gekürzt, ungesichert: alt oder gekürzt",
       [](Stand& s) {
         // Opening empties the file, "neu" is written and cut to "n". None of it is secured, so an
         // outage brings back "alt"; the states in between are not accepted as outcomes.
         const int h = s.Oeffnen("a", Oeffnung::kErsetzen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Kuerzen(h, 1), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "n"}, {"b", "bleibt"}},
       {{ab}, {{{"a", "n"}, {"b", "bleibt"}}}}},
      {"ersetzend geöffnet, nichts geschrieben: alt oder leer",
       [](Stand& s) { EXPECT_EQ(s.fs.Schliessen(s.Oeffnen("a", Oeffnung::kErsetzen)), kOk); },
       {{"a", ""}, {"b", "bleibt"}},
       {{ab}, {{{"a", ""}, {"b", "bleibt"}}}}},
      {"neu angelegt und gesichert, ohne OrdnerSichern: fort oder da",
       [](Stand& s) {
         const int h = s.Oeffnen("c", Oeffnung::kErsetzen);
         s.Schreiben(h, "neu");
         // The content is durable but the name is not. So "c" is either missing or complete, and
         // an empty "c" would be an error here, unlike in the next case.
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}},
       {{ab}, {{{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}}}}},
      {"neu angelegt, nie gesichert, ohne OrdnerSichern: fort, leer oder da",
       [](Stand& s) {
         // Name and content are open independently: without the name "c" is gone, with the name
         // but without the content it is empty, with both it holds "neu".
         const int h = s.Oeffnen("c", Oeffnung::kErsetzen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
       },
       {{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}},
       {{ab}, {{{"a", "alt"}, {"b", "bleibt"}, {"c", ""}}}, {{{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}}}}},
      {"neu angelegt, nie gesichert, Ordner gesichert: leer oder da",
       [](Stand& s) {
         const int h = s.Oeffnen("c", Oeffnung::kAnhaengen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         // Secures the name but not the bytes, so "gone" drops out and the worst case becomes an
         // empty "c".
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}},
       {{{{"a", "alt"}, {"b", "bleibt"}, {"c", ""}}}, {{{"a", "alt"}, {"b", "bleibt"}, {"c", "neu"}}}}},
      {"Umbenennen ohne OrdnerSichern: zurückgenommen oder geblieben",
       [](Stand& s) {
         // Two folder changes are open, creating the temporary file and renaming it. None kept
         // gives the old state, the first alone gives "tmp" beside the old "a", both give the new
         // "a". The content was secured, so it is "neu" wherever it appears.
         s.TempMit("neu", true);
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}},
       {{ab},
        {{{"a", "neu"}, {"b", "bleibt"}}},
        // nur das Anlegen der Temporärdatei blieb
        {{{"a", "alt"}, {"b", "bleibt"}, {"tmp", "neu"}}}}},
      {"Umbenennen ohne OrdnerSichern, Inhalt nie gesichert: der Name bleibt, leer",
       [](Stand& s) {
         // The same two folder changes, now with open content as well. Each name that survives may
         // hold "" or "neu"; "tmp" with "neu" is only allowed, since a mixture may or may not hit
         // it.
         s.TempMit("neu", false);
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}},
       {{ab},
        {{{"a", ""}, {"b", "bleibt"}}},
        {{{"a", "neu"}, {"b", "bleibt"}}},
        {{{"a", "alt"}, {"b", "bleibt"}, {"tmp", ""}}}},
       {{{{"a", "alt"}, {"b", "bleibt"}, {"tmp", "neu"}}}}},
      {"Umbenennen mit OrdnerSichern bleibt, auch nach dem Sichern unter neuem Namen",
       [](Stand& s) {
         const int h = s.Temp();
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
         // The handle still means the same file after the renaming, so securing it now makes the
         // content durable under "a".
         EXPECT_EQ(s.fs.Sichern(h), kOk);
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}},
       {{{{"a", "neu"}, {"b", "bleibt"}}}}},
      {"Umbenennen mit OrdnerSichern, Inhalt nie gesichert: leer oder neu",
       [](Stand& s) {
         // The dangerous order: the folder is secured, so "alt" cannot come back, while the new
         // bytes may be missing. This is why content has to be secured before the renaming.
         s.TempMit("neu", false);
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}},
       {{{{"a", ""}, {"b", "bleibt"}}}, {{{"a", "neu"}, {"b", "bleibt"}}}}},
      {"ersetzt, als der alte Inhalt ungesichert war: zurückgenommen auch mit dem",
       [](Stand& s) {
         // The old "a" has an unsecured change of its own. If the renaming is taken back, that
         // file reappears with either "alt" or "neu", whereas the secured "T" never comes out
         // empty.
         const int h = s.Oeffnen("a", Oeffnung::kErsetzen);
         s.Schreiben(h, "neu");
         EXPECT_EQ(s.fs.Schliessen(h), kOk);
         s.TempMit("T", true);
         EXPECT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
       },
       {{"a", "T"}, {"b", "bleibt"}},
       {{ab},
        {{{"a", "T"}, {"b", "bleibt"}}},
        {{{"a", "neu"}, {"b", "bleibt"}}},
        {{{"a", "alt"}, {"b", "bleibt"}, {"tmp", "T"}}}},
       {{{{"a", "neu"}, {"b", "bleibt"}, {"tmp", "T"}}}}},
      {"Löschen ohne OrdnerSichern: zurückgenommen oder geblieben",
       [](Stand& s) { EXPECT_EQ(s.fs.Loeschen("b"), kOk); },
       {{"a", "alt"}},
       {{ab}, {{{"a", "alt"}}}}},
      {"zwei Löschen ohne OrdnerSichern: auch das spätere allein, ungeordnet",
       [](Stand& s) {
         // Two deletions give four combinations. None, the first, or both are beginnings of the
         // sequence; "b" gone while "a" is still there is the fourth, and only a mixture can show
         // it, hence geordnet = false.
         EXPECT_EQ(s.fs.Loeschen("a"), kOk);
         EXPECT_EQ(s.fs.Loeschen("b"), kOk);
       },
       {},
       {{ab}, {{}}, {{{"b", "bleibt"}}}},
       {{{{"a", "alt"}}, false}}},
      {"Löschen mit OrdnerSichern bleibt",
       [](Stand& s) {
         EXPECT_EQ(s.fs.Loeschen("b"), kOk);
         EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
       },
       {{"a", "alt"}},
       {{{{"a", "alt"}}}}},
      {"ein Speichern der Dateischicht ist dauerhaft",
       [](Stand& s) {
         // Goes through the real save path: a single outcome is left only if it secures the
         // content before the renaming and the folder after it.
         Dateien d(s.fs);
         EXPECT_EQ(d.Schreiben("a", "neu"), kOk);
       },
       {{"a", "neu"}, {"b", "bleibt"}},
       {{{{"a", "neu"}, {"b", "bleibt"}}}}},
      {"ein gescheitertes OrdnerSichern macht das Umbenennen nicht dauerhaft",
       [](Stand& s) {
         // The save reports the error although the new content is already visible. The outcomes
         // are those of a renaming without OrdnerSichern, and "tmp" is never empty because the
         // content was secured first.
         s.fs.Regel({Dateiaufruf::kOrdnerSichern, kSchreibfehler, ""});
         Dateien d(s.fs);
         EXPECT_EQ(d.Schreiben("a", "neu"), kSchreibfehler);
       },
       {{"a", "neu"}, {"b", "bleibt"}},
       {{ab}, {{{"a", "neu"}, {"b", "bleibt"}}}, {{{"a", "alt"}, {"b", "bleibt"}, {"tmp", "neu"}}}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Stand s;
    f.schritte(s);
    EXPECT_EQ(s.Abbild(), f.jetzt);

    // Has to be asked before the outage, since afterwards only one outcome is left.
    const std::vector<StromausfallDateisystem::Ausgang> ausgaenge = s.fs.Ausgaenge();
    ASSERT_FALSE(ausgaenge.empty());
    EXPECT_EQ(TempAlsTmp(ausgaenge.front().abbild), f.verlangt.front().abbild) << "zuerst: alles zurück";
    for (const auto& a : ausgaenge) {
      SCOPED_TRACE(a.wie);
      const Ordnerabbild abbild = TempAlsTmp(a.abbild);
      const Erwartet* gefunden = nullptr;
      // First direction: each explored outcome must be in one of the two lists, and the entry
      // found also says whether it counts as ordered.
      for (const auto* liste : {&f.verlangt, &f.moeglich})
        for (const Erwartet& e : *liste)
          if (e.abbild == abbild) gefunden = &e;
      ASSERT_NE(gefunden, nullptr) << "ein Ausgang, den der ungünstigste Fall nicht kennt";
      EXPECT_EQ(a.geordnet, gefunden->geordnet);
    }
    // Second direction: each required outcome must turn up at least once, otherwise a simulation
    // that shows too little would pass.
    for (const Erwartet& e : f.verlangt) {
      bool erkundet = false;
      for (const auto& a : ausgaenge) erkundet = erkundet || TempAlsTmp(a.abbild) == e.abbild;
      EXPECT_TRUE(erkundet) << "nicht erkundet: " << ::testing::PrintToString(e.abbild);
    }

    s.fs.Stromausfall();
    EXPECT_EQ(s.Abbild(), f.verlangt.front().abbild);
    // Danach gilt alles als dauerhaft: ein zweiter Ausfall ändert nichts.
    EXPECT_EQ(s.fs.Ausgaenge().size(), 1u);
    s.fs.Stromausfall();
    EXPECT_EQ(s.Abbild(), f.verlangt.front().abbild);
  }
}

TEST(StromausfallDateisystem, StehtNachDemAusfallWieDerGewaehlteAusgang) {
  Stand s;
  s.TempMit("neu", false);
  ASSERT_EQ(s.fs.Umbenennen(s.temp, "a"), kOk);
  for (const auto& a : s.fs.Ausgaenge()) {
    // Looks for the outcome with "a" present but empty; count comes first because at would throw
    // for a missing name.
    if (a.abbild.count("a") == 0 || a.abbild.at("a") != "") continue;
    s.fs.Stromausfall(a);
    EXPECT_EQ(s.Abbild(), (Ordnerabbild{{"a", ""}, {"b", "bleibt"}}));
    // An outage without a choice normally takes back what is open. That nothing changes here shows
    // that the chosen outcome has become the durable state, not "alt".
    s.fs.Stromausfall();
    EXPECT_EQ(s.Abbild(), (Ordnerabbild{{"a", ""}, {"b", "bleibt"}}));
    return;
  }
  ADD_FAILURE() << "die leere Datei unter dem neuen Namen fehlt unter den Ausgängen";
}

// Sechs Dateien, dauerhaft, und alle sechs gelöscht, ohne OrdnerSichern:
// die Mischungen.
std::vector<StromausfallDateisystem::Ausgang> SechsGeloescht() {
  Stand s;
  for (const char* name : {"c", "d", "e", "f"}) EXPECT_EQ(s.fs.Schliessen(s.Oeffnen(name, Oeffnung::kLeerAnlegen)), kOk);
  // Makes the four new names durable, so that the six deletions are the only open folder changes.
  EXPECT_EQ(s.fs.OrdnerSichern(), kOk);
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) EXPECT_EQ(s.fs.Loeschen(name), kOk);
  return s.fs.Ausgaenge();
}

TEST(StromausfallDateisystem, MischungenWiederholenSichMitDerFestenSaat) {
  // Two runs in separate folders. Text, content and order of the outcomes must agree, so a failure
  // found in a mixture can be reproduced.
  const auto erste = SechsGeloescht(), zweite = SechsGeloescht();
  ASSERT_EQ(erste.size(), zweite.size());
  bool ungeordnet = false;
  for (std::size_t i = 0; i < erste.size(); ++i) {
    EXPECT_EQ(erste[i].wie, zweite[i].wie);
    EXPECT_EQ(erste[i].abbild, zweite[i].abbild);
    EXPECT_EQ(erste[i].geordnet, zweite[i].geordnet);
    ungeordnet = ungeordnet || !erste[i].geordnet;
  }
  // Außer den sieben Anfängen der Folge zeigen die Mischungen auch Löschen
  // außer der Reihe.
  EXPECT_GT(erste.size(), 7u);
  // The beginnings, from no deletion to all six, are ordered by definition, so an unordered
  // outcome can only come from a mixture.
  EXPECT_TRUE(ungeordnet);
}

// Im Kind: "a" um "+x" verlängern (Schritte 1–3), eine Temporärdatei mit
// "123456" schreiben (4–6, ihr erstes Schreiben), sie auf "b" umbenennen
// (7, das erste Umbenennen), dann Ende mit 3. Das Dateisystem endet an der
// gewählten Stelle; ein Stromausfall mit Code 42.
int KindEndet(const TempOrdner& ordner, int n, Ende art, Stelle stelle) {
  // The end strikes only the child; the folder belongs to the parent, which looks at it
  // afterwards. The child leaves through _exit in each branch, so no destructor of the parent's
  // copied objects runs in it, which could clear the folder away.
  const pid_t pid = ::fork();
  if (pid == 0) {
    OrdnerDateisystem echt(ordner.Pfad().string());
    StromausfallDateisystem fs(echt);
    fs.EndeBei(n, art, 42, stelle);
    int h = -1;
    std::string temp;
    if (fs.OrdnerOeffnen() != kOk || fs.Oeffnen("a", Oeffnung::kAnhaengen, h) != kOk) ::_exit(1);
    if (fs.Schreiben(h, "+x") != kOk || fs.Schliessen(h) != kOk) ::_exit(1);
    // Pins down the numbering that the table relies on: opening, writing and closing "a" make
    // three steps, and OrdnerOeffnen is not counted. If the count were off, code 2 would say so.
    if (fs.Schritte() != 3 || fs.TempAnlegen(temp, h) != kOk) ::_exit(2);
    if (fs.Schreiben(h, "123456") != kOk || fs.Schliessen(h) != kOk || fs.Umbenennen(temp, "b") != kOk)
      ::_exit(4);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A signal comes back negative, so death by SIGKILL cannot be confused with one of the exit
  // codes.
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StromausfallDateisystem, EndetAnDerGewaehltenStelle) {
  struct Fall {
    const char* name;
    // Counts only events of the kind named by stelle: the fourth step, the first write to a
    // temporary file or the first renaming. 0 never strikes, so that case runs through to exit
    // code 3.
    int n;
    Ende art;
    Stelle stelle;
    int ergebnis;
    Ordnerabbild danach;
  };
  // At the same step, death and outage differ: a killed process leaves its written bytes with the
  // system, so "alt+x" stays, while an outage takes the unsecured "+x" back. kTempHalb writes half
  // of the six bytes before the end, hence "123".
  const Fall faelle[] = {
      {"Tod vor dem vierten Schritt", 4, Ende::kTod, Stelle::kSchritt, -SIGKILL,
       {{"a", "alt+x"}, {"b", "bleibt"}}},
      {"Stromausfall vor dem vierten Schritt", 4, Ende::kStromausfall, Stelle::kSchritt, 42,
       {{"a", "alt"}, {"b", "bleibt"}}},
      {"Tod mitten im ersten Schreiben einer Temporärdatei", 1, Ende::kTod, Stelle::kTempHalb, -SIGKILL,
       {{"a", "alt+x"}, {"b", "bleibt"}, {"tmp", "123"}}},
      {"Tod vor dem ersten Umbenennen", 1, Ende::kTod, Stelle::kUmbenennen, -SIGKILL,
       {{"a", "alt+x"}, {"b", "bleibt"}, {"tmp", "123456"}}},
      {"nie", 0, Ende::kTod, Stelle::kSchritt, 3, {{"a", "alt+x"}, {"b", "123456"}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner ordner;
    ordner.Schreiben("a", "alt");
    ordner.Schreiben("b", "bleibt");
    EXPECT_EQ(KindEndet(ordner, f.n, f.art, f.stelle), f.ergebnis);
    EXPECT_EQ(TempAlsTmp(ordner.Abbild()), f.danach);
  }
}

TEST(StromausfallDateisystem, EinFehlerKommtVorDemGewaehltenSchrittUndEinmal) {
  Stand s;
  const int h = s.Oeffnen("a", Oeffnung::kAnhaengen);
  // Gezählt wird ab hier: das Schreiben ist der erste Schritt, das Öffnen
  // von "b" der zweite.
  s.fs.EndeBei(2, Ende::kFehler);
  s.Schreiben(h, "+x");
  int b = -1;
  // kErsetzen would have emptied "b" on opening, so the unchanged "bleibt" below proves that the
  // error came before the step took effect.
  EXPECT_THROW((void)s.fs.Oeffnen("b", Oeffnung::kErsetzen, b), Schrittfehler);
  EXPECT_EQ(s.ordner.Lesen("b"), "bleibt") << "der Schritt hat nichts getan";
  // The same call again now succeeds and empties "b": the chosen error is used up after one
  // strike, and the file system can still be used.
  b = s.Oeffnen("b", Oeffnung::kErsetzen);
  EXPECT_EQ(s.ordner.Lesen("b"), "");
  EXPECT_EQ(s.fs.Schliessen(b), kOk);
  EXPECT_EQ(s.fs.Schliessen(h), kOk);
}

}  // namespace
