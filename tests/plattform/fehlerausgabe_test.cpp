// Prüft, wann stderr als dasselbe Terminal gilt: nur bei demselben Gerät,
// nie bei einer Datei, einem Rohr oder einem zweiten Terminal.
#include "plattform/fehlerausgabe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/umgebung.h"

namespace {

// Ein eigenes Pseudoterminal: die Seite, die ein Programm als Terminal
// hätte, zweimal geöffnet, so wie stdout und stderr es hätten.
struct Pty {
  int meister = -1;
  int seite = -1;
  int nochmal = -1;
  Pty() {
    meister = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (meister < 0 || grantpt(meister) != 0 || unlockpt(meister) != 0) return;
    const char* name = ptsname(meister);
    if (!name) return;
    seite = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    nochmal = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  ~Pty() {
    for (int fd : {nochmal, seite, meister})
      if (fd >= 0) close(fd);
  }
};

}  // namespace

TEST(Fehlerausgabe, NurDasselbeTerminalIstDerBildschirm) {
  Pty eins, zwei;
  ASSERT_GE(eins.seite, 0);
  ASSERT_GE(eins.nochmal, 0);
  ASSERT_GE(zwei.seite, 0);
  TempOrdner ordner;
  ordner.Schreiben("log", "");
  const int datei = open((ordner.Pfad() / "log").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(datei, 0);
  int rohr[2];
  ASSERT_EQ(pipe2(rohr, O_CLOEXEC), 0);
  const int dupliziert = fcntl(eins.seite, F_DUPFD_CLOEXEC, 0);
  ASSERT_GE(dupliziert, 0);

  struct Fall {
    const char* name;
    int kanal, terminal;
    bool gleich;
  };
  const std::vector<Fall> faelle = {
      {"derselbe Kanal dupliziert", dupliziert, eins.seite, true},
      {"dasselbe Terminal neu geöffnet", eins.nochmal, eins.seite, true},
      {"ein anderes Terminal", zwei.seite, eins.seite, false},
      {"eine Datei", datei, eins.seite, false},
      {"ein Rohr", rohr[1], eins.seite, false},
      {"das Terminal ist kein Terminal", eins.seite, datei, false},
      {"ein geschlossener Kanal", 1000, eins.seite, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(DasselbeTerminal(f.kanal, f.terminal), f.gleich);
  }
  for (int fd : {dupliziert, rohr[0], rohr[1], datei}) close(fd);
}
