// Der Stapel von Ersetzungen: bis zum Festschreiben bleibt jedes Ziel
// alt, danach ist jedes neu, mit zwei Sicherungen für den ganzen Stapel;
// scheitert ein Schritt, gilt ein Anfang des Stapels, der Rest ist alt,
// und keine Temporärdatei bleibt.
#include "plattform/stapel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "support/tempordner.h"
#include "support/dateisysteme.h"

namespace {


// Drei Dateien mit altem Inhalt, darüber ein Dateisystem, das Sicherungen
// zählt, und eines, das auf Wunsch scheitert.
class StapelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : kNamen) ordner.Schreiben(n, std::string("alt ") + n);
    ASSERT_EQ(dateien.Oeffnen(), kOk);
  }
  std::vector<std::string> Inhalte() const {
    std::vector<std::string> v;
    for (const char* n : kNamen) v.push_back(ordner.Lesen(n));
    return v;
  }
  static std::vector<std::string> Neu(int bis) {
    std::vector<std::string> v;
    for (int i = 0; i < 3; ++i) v.push_back((i < bis ? "neu " : "alt ") + std::string(kNamen[i]));
    return v;
  }
  void AlleVormerken(Stapel& s) {
    for (const char* n : kNamen) ASSERT_EQ(s.Vormerken(n, std::string("neu ") + n), kOk);
  }

  static constexpr const char* kNamen[] = {"1.dat", "2.dat", "3.dat"};
  TempOrdner ordner;
  OrdnerDateisystem echt{ordner.Pfad().string()};
  ZaehlDateisystem zaehler{echt};
  FehlerDateisystem fehler{zaehler};
  Dateien dateien{fehler};
};

TEST_F(StapelTest, ErstFestschreibenErsetztMitZweiSicherungen) {
  ::chmod(ordner.Name("2.dat").c_str(), 0600);
  Stapel s(dateien);
  AlleVormerken(s);
  EXPECT_EQ(Inhalte(), Neu(0)) << "vorgemerkt ist noch nichts ersetzt";
  EXPECT_EQ(ordner.Namen().size(), 6u) << "drei Temporärdateien";
  EXPECT_TRUE(s.Enthaelt("2.DAT"));
  EXPECT_FALSE(s.Enthaelt("4.dat"));

  ASSERT_EQ(s.Festschreiben(), kOk);
  EXPECT_EQ(Inhalte(), Neu(3));
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat"}));
  EXPECT_TRUE(s.Leer());
  EXPECT_FALSE(s.Enthaelt("2.dat"));
  EXPECT_EQ(zaehler.dateisystem, 1);
  EXPECT_EQ(zaehler.ordner, 1);
  EXPECT_EQ(zaehler.dateien, 0) << "keine Datei einzeln gesichert";
  struct stat st {};
  ASSERT_EQ(::stat(ordner.Name("2.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "Rechte der alten Datei";

  // Ein leerer Stapel sichert nichts.
  EXPECT_EQ(s.Festschreiben(), kOk);
  EXPECT_EQ(zaehler.Sicherungen(), 2);
}

// Welcher Schritt scheitert, was danach gilt und welche Datei die
// Fehlerzeile nennt.
TEST_F(StapelTest, EinScheiternderSchrittLaesstEinenAnfangGelten) {
  struct Fall {
    const char* name;
    Fehlerregel regel;
    int neu;  // so viele Dateien vorn sind ersetzt
    const char* fehlername;
  };
  const Fall faelle[] = {
      {"syncfs", {Dateiaufruf::kDateisystemSichern, kSchreibfehler, ""}, 0, "1.dat"},
      {"rename der zweiten", {Dateiaufruf::kUmbenennen, kZugriffVerweigert, "2.dat"}, 1, "2.dat"},
      {"rename der ersten", {Dateiaufruf::kUmbenennen, kZugriffVerweigert, "1.dat"}, 0, "1.dat"},
      // Ersetzt ist alles, dauerhaft vielleicht nichts: gemeldet wird die erste.
      {"fsync des Ordners", {Dateiaufruf::kOrdnerSichern, kSchreibfehler, ""}, 3, "1.dat"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const char* n : kNamen) ordner.Schreiben(n, std::string("alt ") + n);
    FehlerDateisystem fs(echt);
    fs.Regel(f.regel);
    Dateien d(fs);
    Stapel s(d);
    for (const char* n : kNamen) ASSERT_EQ(s.Vormerken(n, std::string("neu ") + n), kOk);
    EXPECT_EQ(s.Festschreiben(), f.regel.code);
    EXPECT_EQ(s.Fehlername(), f.fehlername);
    EXPECT_EQ(Inhalte(), Neu(f.neu));
    EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat"})) << "keine Temporärdatei";
    EXPECT_TRUE(s.Leer());
  }
}

// Scheitert nach einem Umbenennen auch das Sichern des Ordners, zählt der
// Fehler des Umbenennens; lässt sich beim Verwerfen eine Temporärdatei
// nicht entfernen, ist der Stapel doch leer, und das Aufräumen des
// nächsten Starts nimmt sie.
TEST_F(StapelTest, FehlerNachDemFehlerZaehlenNicht) {
  fehler.Regel({Dateiaufruf::kUmbenennen, kZugriffVerweigert, "2.dat"});
  fehler.Regel({Dateiaufruf::kOrdnerSichern, kSchreibfehler, ""});
  {
    Stapel s(dateien);
    AlleVormerken(s);
    EXPECT_EQ(s.Festschreiben(), kZugriffVerweigert);
    EXPECT_EQ(s.Fehlername(), "2.dat");
    EXPECT_EQ(fehler.Aufrufe(Dateiaufruf::kOrdnerSichern), 1) << "die erste Datei soll bleiben";
  }
  EXPECT_EQ(Inhalte(), Neu(1));
  EXPECT_EQ(ordner.Namen().size(), 3u);

  fehler.Regel({Dateiaufruf::kLoeschen, kZugriffVerweigert, "", 1, 1});
  Stapel s(dateien);
  AlleVormerken(s);
  s.Verwerfen();
  EXPECT_TRUE(s.Leer());
  EXPECT_EQ(Inhalte(), Neu(1));
  EXPECT_EQ(ordner.Namen().size(), 4u) << "eine Temporärdatei bleibt";
  ASSERT_TRUE(dateien.Sperren());
  dateien.TemporaereAufraeumen();
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat"}));
}

TEST_F(StapelTest, ScheiterndesVormerkenLaesstDenRestStehen) {
  Stapel s(dateien);
  ASSERT_EQ(s.Vormerken("1.dat", "neu 1.dat"), kOk);
  // Voller Datenträger mitten in der zweiten Temporärdatei.
  fehler.Regel({Dateiaufruf::kSchreiben, kSchreibfehler, ""});
  EXPECT_EQ(s.Vormerken("2.dat", "neu 2.dat"), kSchreibfehler);
  EXPECT_EQ(ordner.Namen().size(), 4u) << "nur die Temporärdatei der ersten";
  EXPECT_FALSE(s.Enthaelt("2.dat"));
  ASSERT_EQ(s.Festschreiben(), kOk);
  EXPECT_EQ(Inhalte(), Neu(1));
  EXPECT_EQ(ordner.Namen().size(), 3u);
}

TEST_F(StapelTest, VerwerfenUndEndeLassenJedesZielAlt) {
  {
    Stapel s(dateien);
    AlleVormerken(s);
    s.Verwerfen();
    EXPECT_TRUE(s.Leer());
    EXPECT_EQ(ordner.Namen().size(), 3u);
    AlleVormerken(s);
  }  // endet ohne Festschreiben
  EXPECT_EQ(Inhalte(), Neu(0));
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat"}));
}

TEST_F(StapelTest, BelegtGanzeBloecke) {
  struct Fall {
    const char* name;
    std::vector<std::size_t> groessen;
    bool voll;
  };
  // Grenze: drei Blöcke.
  const Fall faelle[] = {
      {"zwei leere", {0, 0}, false},
      {"drei leere", {0, 0, 0}, true},
      {"ein Byte über einen Block und ein Byte", {Stapel::kBlock + 1, 1}, true},
      {"genau zwei Blöcke", {2 * Stapel::kBlock}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Stapel s(dateien, 3 * Stapel::kBlock);
    for (std::size_t i = 0; i < f.groessen.size(); ++i)
      ASSERT_EQ(s.Vormerken(std::to_string(10 + i) + ".dat", std::string(f.groessen[i], 'x')), kOk);
    EXPECT_EQ(s.Voll(), f.voll);
  }
}

// Ein Ziel, das keine gewöhnliche Datei ist, prüft der Stapel wie jedes
// Speichern, bevor er etwas anlegt.
TEST_F(StapelTest, VerweisUndOrdnerAlsZielWerdenNichtVorgemerkt) {
  std::filesystem::create_symlink(ordner.Pfad() / "1.dat", ordner.Pfad() / "v.dat");
  std::filesystem::create_directory(ordner.Pfad() / "o.dat");
  Stapel s(dateien);
  EXPECT_EQ(s.Vormerken("v.dat", "x"), kPfadNichtGefunden);
  EXPECT_EQ(s.Vormerken("o.dat", "x"), kZugriffVerweigert);
  EXPECT_EQ(s.Vormerken("../x.dat", "x"), kPfadNichtGefunden);
  EXPECT_TRUE(s.Leer());
  EXPECT_EQ(fehler.Aufrufe(Dateiaufruf::kTempAnlegen), 0);
  EXPECT_EQ(ordner.Lesen("1.dat"), "alt 1.dat");
}

}  // namespace
