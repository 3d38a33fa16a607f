// Die Arbeitsdatei der Dateischicht: Anlegen ersetzt, ein halb
// geschriebener Teil wird zurückgenommen, ein Verweis wird nicht verfolgt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plattform/dateien.h"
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
