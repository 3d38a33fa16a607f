// Der Datenordner der Tests im Speicher gegen den echten: dieselben
// Schritte geben dieselben Inhalte, Namen und Fehler. Die meisten Tests
// laufen im Speicher; wiche er ab, prüften sie etwas anderes.
#include "support/datenordner.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "plattform/dateisystem.h"
#include "plattform/ordner_dateisystem.h"
#include "support/speicher_dateisystem.h"
#include "support/tempordner.h"

namespace {

// Die Schritte auf einem Ordner, je eine Zeile: was er danach zeigt oder
// dass der Schritt warf. fs ist das Dateisystem des Programms darauf, schon
// geöffnet: über es bleibt eine Datei offen, während der Test sie
// überschreibt.
std::vector<std::string> Ablauf(const Datenordner& o, Dateisystem& fs) {
  // Each step builds on what the one before left behind, so their order is part of the expected
  // result.
  std::vector<std::string> zeilen;
  // An exception becomes a line of its own and the steps after it still run. Only
  // std::runtime_error counts as an expected failure; anything else leaves Ablauf and fails the
  // test.
  const auto schritt = [&](const std::string& name, const std::function<std::string()>& tun) {
    try {
      zeilen.push_back(name + ": " + tun());
    } catch (const std::runtime_error&) {
      zeilen.push_back(name + ": wirft");
    }
  };
  const auto namen = [&] {
    std::string s;
    for (const auto& n : o.Namen()) s += n + ";";
    return s;
  };
  // Written in a different order than listed: Namen must return A.dat before b.dat, so both
  // folders have to sort alike.
  schritt("schreiben", [&] {
    o.Schreiben("b.dat", "zwei");
    o.Schreiben("A.dat", "eins");
    o.Schreiben("c.dat", std::string("x\0y", 3));
    return namen();
  });
  schritt("lesen", [&] { return o.Lesen("c.dat"); });
  schritt("fehlt lesen", [&] { return o.Lesen("d.dat"); });
  // Gives "10": b.dat is there, B.dat is not, so case matters in both folders.
  schritt("existiert", [&] {
    std::string s;
    s += o.Existiert("b.dat") ? '1' : '0';
    s += o.Existiert("B.dat") ? '1' : '0';
    return s;
  });
  schritt("kein bloßer Name", [&] {
    o.Schreiben("../x.dat", "x");
    return std::string("geschrieben");
  });
  // The handle is opened before the overwriting and read after it. It must deliver "neu", so the
  // file is overwritten in place; had a new file taken its place, the handle would still see
  // "zwei".
  schritt("überschreiben, offen gelesen", [&] {
    int h = -1;
    if (fs.Oeffnen("b.dat", Oeffnung::kLesen, h) != kOk) return std::string("nicht offen");
    o.Schreiben("b.dat", "neu");
    char puffer[8];
    std::size_t n = 0;
    const int code = fs.Lesen(h, puffer, sizeof puffer, n);
    (void)fs.Schliessen(h);
    return std::to_string(code) + " " + std::string(puffer, n);
  });
  schritt("umbenennen über eine vorhandene", [&] {
    o.Umbenennen("A.dat", "c.dat");
    return namen() + o.Lesen("c.dat");
  });
  // A.dat disappeared with the renaming above, so it can no longer be a source.
  schritt("fehlt umbenennen", [&] {
    o.Umbenennen("A.dat", "e.dat");
    return namen();
  });
  schritt("löschen", [&] {
    o.Loeschen("b.dat");
    std::string s = namen();
    s += o.Existiert("b.dat") ? '1' : '0';
    return s;
  });
  schritt("fehlt löschen", [&] {
    o.Loeschen("b.dat");
    return namen();
  });
  schritt("abbild", [&] {
    std::string s;
    for (const auto& [name, inhalt] : o.Abbild()) s += name + "=" + inhalt + ";";
    return s;
  });
  return zeilen;
}

TEST(Datenordner, ImSpeicherWieEchterOrdner) {
  TempOrdner echt;
  OrdnerDateisystem echtFs(echt.Pfad().string());
  SpeicherDateisystem speicherFs;
  const Speicherordner speicher(speicherFs);
  // Ablauf reads through the file system and expects it to be open already.
  ASSERT_EQ(echtFs.OrdnerOeffnen(), kOk);
  ASSERT_EQ(speicherFs.OrdnerOeffnen(), kOk);

  const auto soll = Ablauf(echt, echtFs);
  // The memory folder is measured against the real one, and the real one against the written list
  // below, so a mistake common to both is noticed too.
  EXPECT_EQ(Ablauf(speicher, speicherFs), soll);
  EXPECT_EQ(soll, (std::vector<std::string>{
                      "schreiben: A.dat;b.dat;c.dat;",
                      "lesen: " + std::string("x\0y", 3),
                      "fehlt lesen: wirft",
                      "existiert: 10",
                      "kein bloßer Name: wirft",
                      "überschreiben, offen gelesen: 0 neu",
                      "umbenennen über eine vorhandene: b.dat;c.dat;eins",
                      "fehlt umbenennen: wirft",
                      "löschen: c.dat;0",
                      "fehlt löschen: wirft",
                      "abbild: c.dat=eins;",
                  }));
  // A std::logic_error, which schritt would not catch: asking for a path here is a mistake in the
  // test and not a failed file operation.
  EXPECT_THROW((void)speicher.Pfad(), std::logic_error) << "im Speicher gibt es keinen Pfad";
}

}  // namespace
