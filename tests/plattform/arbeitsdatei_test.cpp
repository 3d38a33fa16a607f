// Die Arbeitsdatei der Dateischicht: Anlegen ersetzt (mit Wiederholungen),
// ein halb geschriebener Teil wird zurückgenommen, und misslingt das, wird
// nichts mehr angefügt; ein Verweis wird nicht verfolgt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plattform/dateien.h"
#include "support/dateisysteme.h"
#include "support/umgebung.h"

TEST(Arbeitsdatei, AnlegenErsetztUndAnfuegenHaengtAn) {
  TempOrdner o;
  o.Schreiben("rechen.dat", std::string(300, 'x'));
  EchteDateien echt(o.Pfad().string());
  Dateien& d = echt.dateien;
  ASSERT_EQ(d.Oeffnen(), kOk);
  ASSERT_EQ(d.ArbeitsdateiAnlegen("rechen.dat"), kOk);
  EXPECT_EQ(o.Lesen("rechen.dat"), "");
  EXPECT_EQ(d.ArbeitsdateiAnfuegen("eins\r\n"), kOk);
  EXPECT_EQ(d.ArbeitsdateiAnfuegen("zwei\r\n"), kOk);
  EXPECT_EQ(d.ArbeitsdateiSchliessen(), kOk);
  EXPECT_EQ(o.Lesen("rechen.dat"), "eins\r\nzwei\r\n");
  // Ohne offene Datei wird nichts geschrieben.
  EXPECT_NE(d.ArbeitsdateiAnfuegen("drei\r\n"), kOk);
  EXPECT_EQ(o.Lesen("rechen.dat"), "eins\r\nzwei\r\n");
}

namespace {

// Im Kindprozess: Grenze 100 Byte, 60 geschrieben, 60 weitere scheitern
// nach 40; der Exit-Status nennt, was nicht stimmte.
[[noreturn]] void VollerDatentraeger(const std::filesystem::path& ordner) {
  DateigroesseBegrenzen(100);
  EchteDateien echt(ordner.string());
  Dateien& d = echt.dateien;
  int fehler = d.Oeffnen() != kOk ? 1 : 0;
  if (d.ArbeitsdateiAnlegen("rechen.dat") != kOk) fehler |= 2;
  if (d.ArbeitsdateiAnfuegen(std::string(60, 'a')) != kOk) fehler |= 4;
  if (d.ArbeitsdateiAnfuegen(std::string(60, 'b')) != kSchreibfehler) fehler |= 8;
  struct stat st {};
  if (::stat((ordner / "rechen.dat").c_str(), &st) != 0 || st.st_size != 60) fehler |= 16;
  if (d.ArbeitsdateiAnfuegen(std::string(30, 'c')) != kOk) fehler |= 32;
  if (d.ArbeitsdateiSchliessen() != kOk) fehler |= 64;
  std::_Exit(fehler);
}

}  // namespace

// Ein voller Datenträger mitten in einer Zeile: die Datei bleibt so lang wie
// vor dem Versuch, so dass eine Wiederholung die Zeile nicht zur Hälfte
// doppelt enthält.
TEST(Arbeitsdatei, HalbGeschriebenesWirdZurueckgenommen) {
  TempOrdner o;
  EXPECT_EXIT(VollerDatentraeger(o.Pfad()), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(o.Lesen("rechen.dat"), std::string(60, 'a') + std::string(30, 'c'));
}

TEST(Arbeitsdatei, EinVerweisDiesesNamensWirdNichtGeleert) {
  TempOrdner o;
  TempOrdner fremd;
  fremd.Schreiben("wichtig", "Inhalt");
  std::filesystem::create_symlink(fremd.Pfad() / "wichtig", o.Pfad() / "rechen.dat");
  EchteDateien echt(o.Pfad().string());
  Dateien& d = echt.dateien;
  ASSERT_EQ(d.Oeffnen(), kOk);
  EXPECT_NE(d.ArbeitsdateiAnlegen("rechen.dat"), kOk);
  EXPECT_EQ(fremd.Lesen("wichtig"), "Inhalt");
}

TEST(Arbeitsdatei, AnlegenWirdWiederholt) {
  for (const int fehlschlaege : {4, 5}) {
    SCOPED_TRACE(fehlschlaege);
    TempOrdner o;
    o.Schreiben("rechen.dat", "alt");
    OrdnerDateisystem echt(o.Pfad().string());
    FehlerDateisystem fs(echt);
    fs.Regel({Dateiaufruf::kOeffnenErsetzen, kZuVieleDateien, "rechen.dat", 1, fehlschlaege});
    Dateien d(fs);
    EXPECT_EQ(d.ArbeitsdateiAnlegen("rechen.dat"), fehlschlaege < 5 ? kOk : kZuVieleDateien);
    EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kOeffnenErsetzen), 5);
    EXPECT_EQ(o.Lesen("rechen.dat"), fehlschlaege < 5 ? "" : "alt");
    EXPECT_EQ(d.ArbeitsdateiAnfuegen("x"), fehlschlaege < 5 ? kOk : kZugriffVerweigert);
  }
}

// Eine noch offene Arbeitsdatei eines früheren Laufs, deren Schließen
// scheitert, hält das neue Anlegen nicht auf.
TEST(Arbeitsdatei, NeuesAnlegenNachScheiterndemSchliessenDerAlten) {
  TempOrdner o;
  OrdnerDateisystem echt(o.Pfad().string());
  FehlerDateisystem fs(echt);
  Dateien d(fs);
  ASSERT_EQ(d.ArbeitsdateiAnlegen("rechen.dat"), kOk);
  ASSERT_EQ(d.ArbeitsdateiAnfuegen("alt\r\n"), kOk);
  fs.Regel({Dateiaufruf::kSchliessen, kSchreibfehler, "rechen.dat"});
  ASSERT_EQ(d.ArbeitsdateiAnlegen("rechen.dat"), kOk);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kSchliessen, "rechen.dat"), 1);
  ASSERT_EQ(d.ArbeitsdateiAnfuegen("neu\r\n"), kOk);
  EXPECT_EQ(d.ArbeitsdateiSchliessen(), kOk);
  EXPECT_EQ(o.Lesen("rechen.dat"), "neu\r\n");
}

namespace {

// Solange halb gilt, schreibt jedes Schreiben nur die erste Hälfte und
// meldet dann einen vollen Datenträger.
class HalbSchreibendesDateisystem : public DurchreichDateisystem {
 public:
  using DurchreichDateisystem::DurchreichDateisystem;
  Fehlercode Schreiben(int handle, std::string_view bytes) override {
    if (!halb) return DurchreichDateisystem::Schreiben(handle, bytes);
    (void)DurchreichDateisystem::Schreiben(handle, bytes.substr(0, bytes.size() / 2));
    return kSchreibfehler;
  }
  bool halb = false;
};

}  // namespace

// Ein Schreiben scheitert nach einem Teil, und auch das Zurücknehmen
// scheitert: die Länge der Datei ist offen, so schreibt keine Wiederholung
// etwas doppelt; erst eine neu angelegte Datei nimmt wieder an.
TEST(Arbeitsdatei, MisslungenesZuruecknehmenBeendetDasAnfuegen) {
  TempOrdner o;
  OrdnerDateisystem echt(o.Pfad().string());
  HalbSchreibendesDateisystem halb(echt);
  FehlerDateisystem fs(halb);
  Dateien d(fs);
  ASSERT_EQ(d.ArbeitsdateiAnlegen("rechen.dat"), kOk);
  ASSERT_EQ(d.ArbeitsdateiAnfuegen("kopf\r\n"), kOk);
  halb.halb = true;
  fs.Regel({Dateiaufruf::kKuerzen, kSchreibfehler, "rechen.dat"});
  EXPECT_EQ(d.ArbeitsdateiAnfuegen("zeile\r\n"), kSchreibfehler);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kKuerzen), 1);
  const int geschrieben = fs.Aufrufe(Dateiaufruf::kSchreiben);
  for (int versuch = 0; versuch < 3; ++versuch) EXPECT_EQ(d.ArbeitsdateiAnfuegen("zeile\r\n"), kSchreibfehler);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kSchreiben), geschrieben) << "kein Schreiben mehr";
  EXPECT_EQ(o.Lesen("rechen.dat"), "kopf\r\nzei") << "nur der halbe Teil, nichts doppelt";
  EXPECT_EQ(d.ArbeitsdateiSchliessen(), kOk);

  halb.halb = false;
  ASSERT_EQ(d.ArbeitsdateiAnlegen("rechen.dat"), kOk);
  EXPECT_EQ(d.ArbeitsdateiAnfuegen("neu\r\n"), kOk);
  EXPECT_EQ(d.ArbeitsdateiSchliessen(), kOk);
  EXPECT_EQ(o.Lesen("rechen.dat"), "neu\r\n");
}
