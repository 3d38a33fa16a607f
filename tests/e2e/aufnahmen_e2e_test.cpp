// Die Bildschirme des Handbuchs: docs/aufnahmen/aufnehmen.sh nimmt sie mit
// dem gebauten Programm in einen Temp-Ordner neu auf. Sie müssen den
// eingecheckten Dateien docs/aufnahmen/*.txt Zeile für Zeile gleichen, und
// docs/Bedienung.md muss nach jeder Marke "<!-- aufnahme NAME -->" genau
// den Inhalt von NAME.txt als Codeblock enthalten, jede Aufnahme mindestens
// einmal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/tmux.h"
#include "support/umgebung.h"

namespace {

namespace fs = std::filesystem;

// Runs the recording script with the built program into a temporary folder and then compares three
// sources of the same lines: the fresh recordings, the checked-in ones and the code blocks in the
// manual. The checked-in map is the reference for both comparisons; fresh files and manual are not
// compared with each other directly. Folders are read into maps keyed by file stem, and the same
// stem is what a marker in the manual must name.
const fs::path kQuellen = BESTAND_QUELLEN;

// Splits at '\n' only and reads in binary mode, so a '\r' stays in its line and counts as a
// difference. A final newline adds no empty line at the end. A file that cannot be opened yields
// an empty vector, not an error.
std::vector<std::string> Zeilen(const fs::path& datei) {
  std::ifstream f(datei, std::ios::binary);
  std::vector<std::string> z;
  for (std::string s; std::getline(f, s);) z.push_back(s);
  return z;
}

// Name → Zeilen aller *.txt eines Ordners.
std::map<std::string, std::vector<std::string>> Aufnahmen(const fs::path& ordner) {
  std::map<std::string, std::vector<std::string>> a;
  for (const auto& e : fs::directory_iterator(ordner))
    if (e.path().extension() == ".txt") a[e.path().stem().string()] = Zeilen(e.path());
  return a;
}

// The map iterates in key order, so the names come out sorted and two folders compare equal
// whatever order the directory lists them in.
std::vector<std::string> Namen(const std::map<std::string, std::vector<std::string>>& a) {
  std::vector<std::string> n;
  for (const auto& [name, zeilen] : a) n.push_back(name);
  return n;
}

// Die erste abweichende Zeile zweier Aufnahmen, lesbar.
testing::AssertionResult GleicheZeilen(const std::vector<std::string>& ist, const std::vector<std::string>& soll,
                                       const char* wasIst, const char* wasSoll) {
  // Runs to the end of the longer side, so a missing tail is a difference too: with three lines
  // against two, i = 2 reports "Zeile 3" with "(fehlt)" on the shorter side.
  for (std::size_t i = 0; i < ist.size() || i < soll.size(); ++i) {
    const std::string a = i < ist.size() ? ist[i] : "(fehlt)";
    const std::string b = i < soll.size() ? soll[i] : "(fehlt)";
    if (a != b)
      return testing::AssertionFailure() << "Zeile " << i + 1 << "\n  " << wasIst << ": [" << a << "]\n  " << wasSoll
                                         << ": [" << b << "]";
  }
  return testing::AssertionSuccess();
}

}  // namespace

TEST(Handbuch, AufnahmenGleichenDenDateienUndStehenImHandbuch) {
  TempOrdner neu;
  const Aufruf lauf = Ausfuehren(
      {"bash", (kQuellen / "docs/aufnahmen/aufnehmen.sh").string(), BESTAND_PROGRAMM, neu.Pfad().string()});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler << lauf.ausgabe;

  const auto eingecheckt = Aufnahmen(kQuellen / "docs/aufnahmen");
  const auto aufgenommen = Aufnahmen(neu.Pfad());
  // A lower bound, because an empty or wrongly located folder would let the loops below pass
  // without checking a single recording.
  ASSERT_GE(eingecheckt.size(), 30u);
  // Finds names missing on either side; the loop below walks only the checked-in names and would
  // not notice an extra fresh recording.
  EXPECT_EQ(Namen(aufgenommen), Namen(eingecheckt));
  for (const auto& [name, zeilen] : eingecheckt) {
    const auto es = aufgenommen.find(name);
    if (es == aufgenommen.end()) continue;  // schon oben gemeldet
    EXPECT_TRUE(GleicheZeilen(es->second, zeilen, "neu aufgenommen", "eingecheckt    "))
        << name << ".txt: neu aufnehmen mit docs/aufnahmen/aufnehmen.sh --erneuern <programm>";
  }

  // Das Handbuch: Marke, ```text, die Zeilen der Aufnahme, ```.
  const std::vector<std::string> handbuch = Zeilen(kQuellen / "docs/Bedienung.md");
  const std::string anfang = "<!-- aufnahme ", ende = " -->";
  std::set<std::string> gesehen;
  for (std::size_t i = 0; i < handbuch.size(); ++i) {
    const std::string& z = handbuch[i];
    // The opening part has 14 characters and the end 4, so a line of 18 or fewer holds no name.
    // Without the length test "<!-- aufnahme -->" (17) would match both parts by sharing one
    // space, and the subtraction for the name would wrap around.
    if (z.rfind(anfang, 0) != 0 || z.size() <= anfang.size() + ende.size() ||
        z.compare(z.size() - ende.size(), ende.size(), ende) != 0)
      continue;
    // For "<!-- aufnahme start -->" (23 characters) this takes 23 - 14 - 4 = 5 characters from
    // position 14: "start".
    const std::string name = z.substr(anfang.size(), z.size() - anfang.size() - ende.size());
    SCOPED_TRACE("Bedienung.md Zeile " + std::to_string(i + 1) + ": " + name);
    const auto a = eingecheckt.find(name);
    ASSERT_NE(a, eingecheckt.end()) << "keine Aufnahme " << name << ".txt";
    gesehen.insert(name);
    ASSERT_LT(i + 1, handbuch.size());
    ASSERT_EQ(handbuch[i + 1], "```text");
    std::vector<std::string> block;
    std::size_t j = i + 2;
    for (; j < handbuch.size() && handbuch[j] != "```"; ++j) block.push_back(handbuch[j]);
    ASSERT_LT(j, handbuch.size()) << "Block ohne Ende";
    EXPECT_TRUE(GleicheZeilen(block, a->second, "im Handbuch", "Aufnahme   "))
        << "einsetzen mit docs/aufnahmen/aufnehmen.sh --einsetzen";
    // Continues behind the closing fence, so lines inside a recording are not searched for
    // markers.
    i = j;
  }
  for (const auto& [name, zeilen] : eingecheckt) EXPECT_TRUE(gesehen.count(name)) << name << " fehlt im Handbuch";
}
