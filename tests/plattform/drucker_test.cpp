// Prüft den Druckerkanal: Zeilen eines Auftrags, Steuercodes als
// Leerzeichen, Abgabe an einen Ersatz-Spooler "lp" (UTF-8) und ohne ihn an
// die Datei "LPT1" (CP437, CR LF), die auch ein Verweis, ein Gerät oder ein
// Rohr sein darf und das Programm nie anhält.
#include "plattform/drucker.h"
#include "ui/zahlformat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plattform/dateien.h"
#include "support/dateisysteme.h"
#include "support/umgebung.h"
#include "plattform/cp437.h"
#include "store/lager_hilfe.h"

namespace {

// Der Drucker nimmt CP437; UTF-8 geht erst durch CP437().
template <class T>
concept DruckText = requires(Drucker& d, T t) { d.TextAusgeben(t); };
static_assert(DruckText<Cp437Text>);
static_assert(!DruckText<const char*>);
static_assert(!DruckText<std::string>);
static_assert(!DruckText<std::string_view>);

// Nimmt Aufträge an (die Bytes jeder Zeile); auf Wunsch scheitert die Abgabe.
class ProbeDrucker : public Drucker {
 public:
  std::vector<std::vector<std::string>> auftraege;
  bool scheitern = false;

 protected:
  bool Abgeben(const std::vector<Cp437Text>& zeilen) override {
    auftraege.emplace_back();
    for (const auto& z : zeilen) auftraege.back().push_back(z.Bytes());
    return !scheitern;
  }
};

// Setzt PATH für die Dauer eines Tests und stellt ihn danach wieder her.
class Suchpfad {
 public:
  explicit Suchpfad(const std::string& neu) {
    if (const char* p = std::getenv("PATH")) alt_ = p, hatte_ = true;
    setenv("PATH", neu.c_str(), 1);
  }
  ~Suchpfad() {
    if (hatte_) setenv("PATH", alt_.c_str(), 1);
    else unsetenv("PATH");
  }
  static std::string Bisher() {
    const char* p = std::getenv("PATH");
    return p ? p : "/usr/bin:/bin";
  }

 private:
  std::string alt_;
  bool hatte_ = false;
};

// Ein Ersatz für den Spooler-Befehl: ein Shell-Skript "lp" in bin.
void LpAnlegen(const TempOrdner& bin, const std::string& rumpf) {
  bin.Schreiben("lp", "#!/bin/sh\n" + rumpf + "\n");
  ASSERT_EQ(chmod((bin.Pfad() / "lp").c_str(), 0755), 0);
}

// Ein kleiner Ausdruck mit Umlaut, Block und einer Zahl.
void Ausdruck(Drucker& d, const std::string& erste) {
  d.TextAusgeben(CP437(erste));
  d.ZeilenEnde();
  d.TextAusgeben(CP437("Summe"));
  d.TextAusgeben(BetragText(12.5L, 8, 2));
  d.ZeilenEnde();
}

}  // namespace

TEST(Drucker, ZeilenEinesAuftrags) {
  ProbeDrucker d;
  d.TextAusgeben(CP437("Nr"));
  d.TextAusgeben(ZahlText(42, 5));
  d.ZeilenEnde();
  d.ZeilenEnde();  // Leerzeile
  d.TextAusgeben(BetragText(-3.25L, 7, 2));
  d.TextAusgeben(CP437(" DM"));  // letzte Zeile ohne Zeilenende
  EXPECT_TRUE(d.DruckEnde());
  ASSERT_EQ(d.auftraege.size(), 1u);
  EXPECT_EQ(d.auftraege[0], (std::vector<std::string>{"Nr   42", "", "  -3.25 DM"}));

  // Ein leerer Kanal gibt keinen Auftrag ab.
  EXPECT_TRUE(d.DruckEnde());
  EXPECT_EQ(d.auftraege.size(), 1u);
}

TEST(Drucker, SteuercodesGehenAlsLeerzeichen) {
  ProbeDrucker d;
  d.TextAusgeben(Cp437Text::AusBytes(std::string("a\x0c" "b\x1b" "E\r\n\x00z", 9)));
  d.ZeichenAusgeben(13);
  d.ZeichenAusgeben(132);  // ä bleibt
  d.ZeichenAusgeben(127);  // ⌂ ist ein Zeichen, kein Steuercode
  d.DruckEnde();
  ASSERT_EQ(d.auftraege.size(), 1u);
  ASSERT_EQ(d.auftraege[0].size(), 1u);
  EXPECT_EQ(d.auftraege[0][0], "a b E   z \x84\x7f");
}

TEST(Drucker, NachEinemFehlerIstDerKanalLeer) {
  ProbeDrucker d;
  d.scheitern = true;
  d.TextAusgeben(CP437("erster"));
  d.ZeilenEnde();
  EXPECT_FALSE(d.DruckEnde());
  d.scheitern = false;
  d.TextAusgeben(CP437("zweiter"));
  d.ZeilenEnde();
  EXPECT_TRUE(d.DruckEnde());
  ASSERT_EQ(d.auftraege.size(), 2u);
  EXPECT_EQ(d.auftraege[1], std::vector<std::string>{"zweiter"});

  d.TextAusgeben(CP437("verworfen"));
  d.Verwerfen();
  d.TextAusgeben(CP437("dritter"));
  d.DruckEnde();
  EXPECT_EQ(d.auftraege.back(), std::vector<std::string>{"dritter"});
}

TEST(SystemDrucker, AuftragGehtAlsUtf8AnDenSpooler) {
  TempOrdner daten, bin, ablage;
  // Das Skript legt jeden Auftrag in eine eigene Datei und redet dabei auf
  // stdout und stderr, was nie auf dem Bildschirm landen darf.
  LpAnlegen(bin, "echo 'request id is lp-1'\necho 'lp: Warnung' >&2\ncat > '" +
                     (ablage.Pfad() / "auftrag.").string() + "'$$ || exit 3\necho \"$#\" > '" +
                     (ablage.Pfad() / "argumente").string() + "'");
  Suchpfad pfad(bin.Pfad().string() + ":" + Suchpfad::Bisher());
  EchteDateien echt(daten.Pfad().string());
  ASSERT_EQ(echt.dateien.Oeffnen(), kOk);
  SystemDrucker drucker(echt.dateien);

  Ausdruck(drucker, "Grüße ▀ ½");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const bool ok = drucker.DruckEnde();
  const std::string aus = testing::internal::GetCapturedStdout();
  const std::string fehler = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok);
  EXPECT_EQ(aus, "");
  EXPECT_EQ(fehler, "");

  std::vector<std::string> auftraege;
  for (const auto& n : ablage.Namen())
    if (n.rfind("auftrag.", 0) == 0) auftraege.push_back(n);
  ASSERT_EQ(auftraege.size(), 1u);
  EXPECT_EQ(ablage.Lesen(auftraege[0]), "Grüße ▀ ½\nSumme   12.50\n");
  EXPECT_EQ(ablage.Lesen("argumente"), "0\n");
  EXPECT_TRUE(daten.Namen().empty()) << "mit Spooler entsteht keine Datei LPT1";
}

TEST(SystemDrucker, OhneSpoolerWirdLpt1Angehaengt) {
  TempOrdner daten, leer;
  Suchpfad pfad(leer.Pfad().string());
  EchteDateien echt(daten.Pfad().string());
  ASSERT_EQ(echt.dateien.Oeffnen(), kOk);
  SystemDrucker drucker(echt.dateien);
  EXPECT_TRUE(daten.Namen().empty()) << "beim Einrichten entsteht nichts";

  Ausdruck(drucker, "Grüße ▀");
  EXPECT_TRUE(drucker.DruckEnde());
  drucker.TextAusgeben(CP437("zwei"));
  drucker.ZeilenEnde();
  EXPECT_TRUE(drucker.DruckEnde());

  EXPECT_EQ(daten.Lesen("LPT1"),
            "Gr\x81\xE1" "e \xDF\r\nSumme   12.50\r\nzwei\r\n");
}

// "LPT1" lässt sich nicht öffnen: wenige Male wird es wiederholt, dann ist
// der Auftrag nicht gedruckt, und es entsteht nichts.
TEST(SystemDrucker, Lpt1NichtZuOeffnenIstEinFehler) {
  for (const int fehlschlaege : {4, 5}) {
    SCOPED_TRACE(fehlschlaege);
    TempOrdner daten, leer;
    Suchpfad pfad(leer.Pfad().string());
    OrdnerDateisystem echt(daten.Pfad().string());
    FehlerDateisystem fs(echt);
    fs.Regel({Dateiaufruf::kOeffnenAnhaengen, kZugriffVerweigert, "LPT1", 1, fehlschlaege});
    Dateien dateien(fs);
    SystemDrucker drucker(dateien);
    drucker.TextAusgeben(CP437("eins"));
    drucker.ZeilenEnde();
    EXPECT_EQ(drucker.DruckEnde(), fehlschlaege < 5);
    EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kOeffnenAnhaengen, "LPT1"), 5);
    if (fehlschlaege < 5) {
      EXPECT_EQ(daten.Lesen("LPT1"), "eins\r\n");
    } else {
      EXPECT_TRUE(daten.Namen().empty());
    }
  }
}

TEST(SystemDrucker, ScheiternderSpoolerIstEinFehler) {
  struct Fall {
    const char* name;
    std::string rumpf;
    std::size_t zeilen;
  };
  const std::vector<Fall> faelle = {
      {"liest und meldet Fehler", "cat > /dev/null\nexit 1", 3},
      // Beendet sich, ohne zu lesen: das Schreiben in die Pipe darf das
      // Programm nicht mit einem Signal beenden.
      {"liest nichts bei großem Auftrag", "exit 0", 20000},
      {"stirbt an einem Signal", "cat > /dev/null\nkill -9 $$", 3},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner daten, bin;
    LpAnlegen(bin, f.rumpf);
    Suchpfad pfad(bin.Pfad().string() + ":" + Suchpfad::Bisher());
    EchteDateien echt(daten.Pfad().string());
    ASSERT_EQ(echt.dateien.Oeffnen(), kOk);
    SystemDrucker drucker(echt.dateien);
    for (std::size_t i = 0; i < f.zeilen; ++i) {
      drucker.TextAusgeben(Cp437Text(60, 'x'));
      drucker.ZeilenEnde();
    }
    EXPECT_FALSE(drucker.DruckEnde());
    EXPECT_TRUE(daten.Namen().empty()) << "kein Ausweichen auf LPT1";
  }
}

namespace {

// "LPT1" ist der Drucker: ein Verweis auf eine Datei oder ein Gerät wird
// durchschrieben; ein Drucker, der nichts annimmt, lässt den Druck bald
// scheitern, statt das Programm anzuhalten, und ein verwaister Verweis
// legt an seinem Ziel nichts an.
TEST(SystemDrucker, Lpt1AlsVerweisGeraetOderRohrHaeltNieAn) {
  namespace fs = std::filesystem;
  struct Fall {
    const char* name;
    // Legt "LPT1" im Datenordner an; offen gehaltene Enden kommen nach fds.
    std::function<void(const TempOrdner& daten, const TempOrdner& draussen, std::vector<int>& fds)> anlegen;
    int zeilen;
    bool gedruckt;
    // Was danach außerhalb des Datenordners steht.
    std::vector<std::string> draussen;
  };
  const auto rohr = [](const TempOrdner& draussen) {
    EXPECT_EQ(::mkfifo((draussen.Pfad() / "rohr").c_str(), 0644), 0);
    return draussen.Pfad() / "rohr";
  };
  const Fall faelle[] = {
      {"Verweis auf eine Datei",
       [](const TempOrdner& daten, const TempOrdner& draussen, std::vector<int>&) {
         draussen.Schreiben("drucker", "alt\r\n");
         fs::create_symlink(draussen.Pfad() / "drucker", daten.Pfad() / "LPT1");
       },
       2, true, {"drucker"}},
      {"Verweis auf ein Gerät",
       [](const TempOrdner& daten, const TempOrdner&, std::vector<int>&) {
         fs::create_symlink("/dev/null", daten.Pfad() / "LPT1");
       },
       2, true, {}},
      {"Verweis auf ein Rohr ohne Leser",
       [&](const TempOrdner& daten, const TempOrdner& draussen, std::vector<int>&) {
         fs::create_symlink(rohr(draussen), daten.Pfad() / "LPT1");
       },
       2, false, {"rohr"}},
      {"Rohr, dessen Leser nichts liest",
       [&](const TempOrdner& daten, const TempOrdner& draussen, std::vector<int>& fds) {
         const fs::path r = rohr(draussen);
         fds.push_back(::open(r.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
         fs::create_symlink(r, daten.Pfad() / "LPT1");
       },
       // Mehr, als das Rohr fasst.
       4000, false, {"rohr"}},
      {"verwaister Verweis",
       [](const TempOrdner& daten, const TempOrdner& draussen, std::vector<int>&) {
         fs::create_symlink(draussen.Pfad() / "fehlt", daten.Pfad() / "LPT1");
       },
       2, false, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner daten, draussen, leer;
    Suchpfad pfad(leer.Pfad().string());
    std::vector<int> fds;
    f.anlegen(daten, draussen, fds);
    EchteDateien echt(daten.Pfad().string());
    echt.dateisystem.DruckerGeduldSetzen(200);
    ASSERT_EQ(echt.dateien.Oeffnen(), kOk);
    SystemDrucker drucker(echt.dateien);
    for (int i = 0; i < f.zeilen; ++i) {
      drucker.TextAusgeben(Cp437Text(60, 'x'));
      drucker.ZeilenEnde();
    }
    const lagertest::Frist frist(10);
    const auto anfang = std::chrono::steady_clock::now();
    EXPECT_EQ(drucker.DruckEnde(), f.gedruckt);
    EXPECT_LT(std::chrono::steady_clock::now() - anfang, std::chrono::seconds(2));
    for (int fd : fds) ::close(fd);
    EXPECT_TRUE(fs::is_symlink(daten.Pfad() / "LPT1")) << "der Verweis bleibt";
    EXPECT_EQ(daten.Namen(), std::vector<std::string>{"LPT1"});
    EXPECT_EQ(draussen.Namen(), f.draussen);
    if (f.gedruckt && !f.draussen.empty()) {
      const std::string zeile = std::string(60, 'x') + "\r\n";
      EXPECT_EQ(draussen.Lesen("drucker"), "alt\r\n" + zeile + zeile);
    }
  }
}

}  // namespace
