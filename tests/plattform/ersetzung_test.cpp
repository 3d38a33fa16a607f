// Das atomare Ersetzen nach seinen Regeln: ein Verweis als Ziel (Datendatei:
// 3; Ziel eines Befehls: seine Rechte, das rename ersetzt ihn), die Rechte
// einer neuen Datei, Namen, der Inhalt in Stücken, ein Ende ohne
// Abschließen, ein schreibgeschütztes Ziel und die beendenden Signale, die
// warten, solange die Temporärdatei besteht; ein Ziel, das nie ersetzt
// wird, auch wo das Dateisystem kein renameat2 kennt.
#include "plattform/ersetzung.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

#include "plattform/ordner_dateisystem.h"
#include "support/dateisysteme.h"
#include "support/tempordner.h"

namespace {

mode_t Rechte(const std::filesystem::path& pfad) {
  struct stat st {};
  EXPECT_EQ(::stat(pfad.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Ersetzt name im Ordner o nach den Regeln durch inhalt; Fehlercode.
Fehlercode Ersetzen(const TempOrdner& o, const Ersetzungsregeln& regeln, const std::string& name,
                    std::string_view inhalt) {
  OrdnerDateisystem fs(o.Pfad().string());
  if (Fehlercode code = fs.OrdnerOeffnen()) return code;
  Ersetzung e(fs, regeln);
  if (Fehlercode code = e.Anfangen(name)) return code;
  if (Fehlercode code = e.Schreiben(inhalt)) return code;
  return e.Abschliessen();
}

}  // namespace

TEST(Ersetzung, VerweisAlsZiel) {
  TempOrdner o, draussen;
  draussen.Schreiben("echt.csv", "alt");
  ::chmod(draussen.Name("echt.csv").c_str(), 0640);
  std::filesystem::create_symlink(draussen.Pfad() / "echt.csv", o.Pfad() / "x.csv");

  EXPECT_EQ(Ersetzen(o, kDatendatei, "x.csv", "neu"), kPfadNichtGefunden);
  EXPECT_TRUE(std::filesystem::is_symlink(o.Pfad() / "x.csv"));
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"x.csv"});

  ASSERT_EQ(Ersetzen(o, kZieldatei, "x.csv", "neu"), kOk);
  EXPECT_FALSE(std::filesystem::is_symlink(o.Pfad() / "x.csv")) << "der Verweis selbst ist ersetzt";
  EXPECT_EQ(o.Lesen("x.csv"), "neu");
  EXPECT_EQ(Rechte(o.Pfad() / "x.csv"), 0640u) << "die Rechte seines Ziels";
  EXPECT_EQ(draussen.Lesen("echt.csv"), "alt");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"x.csv"});
}

TEST(Ersetzung, RechteEinerNeuenDatei) {
  const mode_t vorher = ::umask(002);
  TempOrdner o;
  EXPECT_EQ(Ersetzen(o, kDatendatei, "a.dat", "x"), kOk);
  EXPECT_EQ(Ersetzen(o, kZieldatei, "a.csv", "x"), kOk);
  ::umask(vorher);
  EXPECT_EQ(Rechte(o.Pfad() / "a.dat"), 0644u);
  EXPECT_EQ(Rechte(o.Pfad() / "a.csv"), 0664u);
}

TEST(Ersetzung, NamenNachDenRegeln) {
  TempOrdner o;
  o.Schreiben("A.CSV", "alt");
  for (const char* name : {"", ".", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Ersetzen(o, kDatendatei, name, "x"), kPfadNichtGefunden);
    EXPECT_EQ(Ersetzen(o, kZieldatei, name, "x"), kZugriffVerweigert);
  }
  EXPECT_EQ(Ersetzen(o, kDatendatei, "a\\b", "x"), kPfadNichtGefunden);
  EXPECT_EQ(Ersetzen(o, kZieldatei, "a\\b", "x"), kOk);
  // Die Schreibweise löst nur die Datendatei auf.
  EXPECT_EQ(Ersetzen(o, kDatendatei, "a.Csv", "aufgeloest"), kOk);
  EXPECT_EQ(Ersetzen(o, kZieldatei, "a.csv", "genau"), kOk);
  EXPECT_EQ(o.Namen(), (std::vector<std::string>{"A.CSV", "a.csv", "a\\b"}));
  EXPECT_EQ(o.Lesen("A.CSV"), "aufgeloest");
  EXPECT_EQ(o.Lesen("a.csv"), "genau");
}

TEST(Ersetzung, InhaltInStueckenUndEndeOhneAbschliessen) {
  TempOrdner o;
  o.Schreiben("a.csv", "alt");
  OrdnerDateisystem fs(o.Pfad().string());
  ASSERT_EQ(fs.OrdnerOeffnen(), kOk);
  {
    Ersetzung e(fs, kZieldatei);
    EXPECT_NE(e.Schreiben("vor dem Anfangen"), kOk);
    EXPECT_NE(e.Abschliessen(), kOk);
  }
  {
    Ersetzung e(fs, kZieldatei);
    ASSERT_EQ(e.Anfangen("a.csv"), kOk);
    ASSERT_EQ(e.Schreiben("eins;"), kOk);
    ASSERT_EQ(e.Schreiben("zwei"), kOk);
    EXPECT_EQ(o.Lesen("a.csv"), "alt");
    EXPECT_EQ(o.Namen().size(), 2u) << "die Temporärdatei daneben";
  }
  EXPECT_EQ(o.Lesen("a.csv"), "alt");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.csv"});

  Ersetzung e(fs, kZieldatei);
  ASSERT_EQ(e.Anfangen("a.csv"), kOk);
  for (const char* stueck : {"eins;", "", "zwei;", "drei"}) ASSERT_EQ(e.Schreiben(stueck), kOk);
  ASSERT_EQ(e.Abschliessen(), kOk);
  EXPECT_EQ(o.Lesen("a.csv"), "eins;zwei;drei");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.csv"});
}

// Ein Schreiben scheitert: jedes weitere Stück und das Abschließen
// scheitern mit seinem Code, das Ziel bleibt, die Temporärdatei geht.
TEST(Ersetzung, NachEinemFehlerNimmtSieNichtsMehrAn) {
  TempOrdner o;
  o.Schreiben("a.csv", "alt");
  OrdnerDateisystem echt(o.Pfad().string());
  FehlerDateisystem fs(echt);
  ASSERT_EQ(fs.OrdnerOeffnen(), kOk);
  Ersetzung e(fs, kZieldatei);
  ASSERT_EQ(e.Anfangen("a.csv"), kOk);
  fs.Regel({Dateiaufruf::kSchreiben, kSchreibfehler, ""});
  EXPECT_EQ(e.Schreiben("eins"), kSchreibfehler);
  EXPECT_EQ(e.Schreiben("zwei"), kSchreibfehler);
  EXPECT_EQ(e.Fehler(), kSchreibfehler);
  EXPECT_EQ(e.Abschliessen(), kSchreibfehler);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kSchreiben), 1);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kUmbenennen), 0);
  EXPECT_EQ(o.Lesen("a.csv"), "alt");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.csv"});
}

// Lässt sich die Temporärdatei nach einem Fehler nicht entfernen, zählt
// doch der Fehler, der zum Verwerfen führte; sie bleibt für das Aufräumen.
TEST(Ersetzung, VerwerfenOhneEntfernen) {
  TempOrdner o;
  o.Schreiben("a.dat", "alt");
  OrdnerDateisystem echt(o.Pfad().string());
  FehlerDateisystem fs(echt);
  ASSERT_EQ(fs.OrdnerOeffnen(), kOk);
  fs.Regel({Dateiaufruf::kSichern, kSchreibfehler, ""});
  fs.Regel({Dateiaufruf::kLoeschen, kZugriffVerweigert, ""});
  fs.Regel({Dateiaufruf::kSchliessen, kZugriffVerweigert, ""});
  Ersetzung e(fs, kDatendatei);
  ASSERT_EQ(e.Anfangen("a.dat"), kOk);
  ASSERT_EQ(e.Schreiben("neu"), kOk);
  EXPECT_EQ(e.Abschliessen(), kSchreibfehler);
  EXPECT_EQ(fs.Aufrufe(Dateiaufruf::kLoeschen), 1);
  EXPECT_EQ(o.Lesen("a.dat"), "alt");
  EXPECT_EQ(o.Namen().size(), 2u);
}

TEST(Ersetzung, SchreibgeschuetztesZielBleibt) {
  TempOrdner o;
  o.Schreiben("a.csv", "alt");
  ::chmod(o.Pfad().c_str(), 0777);
  ::chmod(o.Name("a.csv").c_str(), 0444);
  EXPECT_EXIT(
      {
        // Als root hielte kein Rechtebit das Schreiben auf.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(Ersetzen(o, kZieldatei, "a.csv", "neu"));
      },
      ::testing::ExitedWithCode(kZugriffVerweigert), "");
  EXPECT_EQ(o.Lesen("a.csv"), "alt");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.csv"});
}

// Ein SIGTERM, solange die Temporärdatei des Ziels besteht, wartet bis nach
// dem Abschließen: das Ziel ist ganz ersetzt, keine Temporärdatei bleibt.
// Eine Datendatei schiebt nichts auf (das Programm hat seinen Notausgang).
TEST(Ersetzung, BeendendeSignaleWartenBeimZiel) {
  TempOrdner o;
  o.Schreiben("a.csv", "alt");
  EXPECT_EXIT(
      {
        OrdnerDateisystem fs(o.Pfad().string());
        if (fs.OrdnerOeffnen() != kOk) ::_exit(1);
        Ersetzung e(fs, kZieldatei);
        if (e.Anfangen("a.csv") != kOk || e.Schreiben("eins;") != kOk) ::_exit(2);
        ::raise(SIGTERM);
        if (e.Schreiben("zwei") != kOk || e.Abschliessen() != kOk) ::_exit(3);
        ::_exit(4);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(o.Lesen("a.csv"), "eins;zwei");
  EXPECT_EQ(o.Namen(), std::vector<std::string>{"a.csv"});

  EXPECT_EXIT(
      {
        OrdnerDateisystem fs(o.Pfad().string());
        if (fs.OrdnerOeffnen() != kOk) ::_exit(1);
        Ersetzung e(fs, kDatendatei);
        if (e.Anfangen("a.csv") != kOk) ::_exit(2);
        ::raise(SIGTERM);
        ::_exit(4);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(o.Lesen("a.csv"), "eins;zwei");
  EXPECT_EQ(o.Namen().size(), 2u) << "die Temporärdatei blieb";
}

namespace {

// Lässt renameat2 in diesem Prozess mit err scheitern, wie auf einem
// Dateisystem, das es nicht kennt; false, wenn sich das nicht einrichten lässt.
bool Renameat2Abschalten(int err) {
  sock_filter regeln[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(err)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog programm{static_cast<unsigned short>(sizeof regeln / sizeof regeln[0]), regeln};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programm) == 0;
}

// Nie ersetzen: ein vorhandener Name ist kVorhanden bei Anfangen; entsteht
// er bis zum rename, ist Abschliessen kVorhanden, und die fertige Datei geht
// unter einen anderen Namen. Rückgabe: leer, wenn alles stimmt.
std::string NieErsetzenAblauf(const TempOrdner& o) {
  OrdnerDateisystem fs(o.Pfad().string());
  if (fs.OrdnerOeffnen() != kOk) return "Ordner";
  Ersetzung e(fs, kNeueZieldatei);
  if (e.Anfangen("a") != kVorhanden) return "a besteht, doch Anfangen gelang";
  if (e.Anfangen("b") != kOk || e.Schreiben("neu") != kOk) return "Anfangen b";
  o.Schreiben("b", "fremd");
  if (e.Abschliessen() != kVorhanden) return "b entstand, doch Abschliessen ersetzte es";
  if (e.NeuesZiel("a") != kVorhanden) return "NeuesZiel a";
  if (e.NeuesZiel("c") != kOk || e.Abschliessen() != kOk) return "NeuesZiel c";
  if (o.Lesen("a") != "alt" || o.Lesen("b") != "fremd" || o.Lesen("c") != "neu") return "Inhalte";
  if (o.Namen() != std::vector<std::string>{"a", "b", "c"}) return "eine Temporärdatei blieb";
  return "";
}

}  // namespace

TEST(Ersetzung, NieErsetzenAuchOhneRenameat2) {
  // Mit renameat2, und ohne: es scheitert wie auf einem Dateisystem, das
  // RENAME_NOREPLACE nicht kennt (EINVAL) oder einem alten Kern (ENOSYS).
  for (const int ohne : {0, EINVAL, ENOSYS}) {
    SCOPED_TRACE(ohne);
    TempOrdner o;
    o.Schreiben("a", "alt");
    EXPECT_EXIT(
        {
          if (ohne != 0 && !Renameat2Abschalten(ohne)) ::_exit(0);  // hier nicht prüfbar
          const std::string fehler = NieErsetzenAblauf(o);
          if (!fehler.empty()) std::fprintf(stderr, "%s\n", fehler.c_str());
          ::_exit(fehler.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}
