// Der Datenbestand an seinen Dateien: Löschen, unzulässige Namen aus
// "Kunden.dat", Fehler beim Speichern (voller Datenträger, Schreibschutz)
// und welche Dateien Laden und Speichern berühren.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lager_hilfe.h"
#include "plattform/cp437.h"
#include "store/bestand.h"
#include "store/fehler.h"
#include "support/dateisysteme.h"
#include "support/kindprozess.h"

namespace {

using lagertest::ArtikelMitNummern;
using lagertest::ArtikelNr;
using lagertest::Bytes;
using lagertest::KundeNr;
using lagertest::KundenMitNummern;
using lagertest::LagerTest;

// Runs the data store against files in temporary folders and checks the reported error as well as
// what is left on disk. The tests place record bytes in a folder, let the store load, save or
// delete, and compare names and contents afterwards. Where a test needs its own folder or a
// special file system, it builds file system, Dateien and Bestand in this order, as each is passed
// to the next. Failures that end the process run in a child, so its error handling and size limit
// do not reach the test itself.
class BestandDateien : public LagerTest {};

TEST_F(BestandDateien, ArtikeldateiLoeschen) {
  ordner.Schreiben("5.dat", "x");
  ordner.Schreiben("6.DAT", "y");
  bestand.ArtikeldateiLoeschen(CP437("5.dat"));
  // The file is stored as "6.DAT": deleting finds it in the other spelling too. A second deletion
  // of "5.dat" below must abort instead of passing silently.
  bestand.ArtikeldateiLoeschen(CP437("6.dat"));
  EXPECT_TRUE(ordner.Namen().empty());
  ErwarteAbbruch(kNichtGefunden, "ArtikeldateiLoeschen 5.dat",
                 [&] { bestand.ArtikeldateiLoeschen(CP437("5.dat")); });
}

// Artikeldatei-Namen stammen aus "Kunden.dat" und sind fremde Eingabe.
TEST_F(BestandDateien, UnzulaessigeArtikeldateiBeruehrtKeineDatei) {
  // The data folder lies one level down, so that a file created through "../x.dat" would land in
  // this temporary folder and be noticed below.
  TempOrdner basis;
  const auto daten = basis.Pfad() / "daten";
  std::filesystem::create_directory(daten);
  OrdnerDateisystem fs(daten.string());
  Dateien d(fs);
  Bestand b(d, kalender);
  const std::string kundenBytes = Bytes(KundenMitNummern({1}));
  std::filesystem::path kundendatei = daten / "Kunden.dat";
  {
    // The block closes the stream, so the bytes are written out before the store is called.
    std::ofstream f(kundendatei, std::ios::binary);
    f << kundenBytes;
  }
  const std::string nebenan = (basis.Pfad() / "x.dat").string();
  // Another program may own a file of this name, so the test compares its existence before and
  // after instead of demanding that it is absent.
  const bool tmpVorher = std::filesystem::exists("/tmp/x.dat");

  const std::string namen[] = {"../x.dat", nebenan,      "/tmp/x.dat", "KUNDEN.DAT",
                               "Kunden.dat", "rechen.dat", "lpt1",       "",
                               ".."};
  for (const std::string& name : namen) {
    SCOPED_TRACE(name);
    const Cp437Text datei = Cp437Text::AusBytes(name);  // wie im Satz
    // Loading, saving and deleting each have to refuse the name themselves, with the same error
    // and with the name unchanged in the error's place.
    ErwarteAbbruch(kPfadNichtGefunden, "ArtikelLaden " + name, [&] { b.ArtikelLaden(datei); });
    ErwarteAbbruch(kPfadNichtGefunden, "ArtikelSpeichern " + name, [&] { b.ArtikelSpeichern(datei); });
    ErwarteAbbruch(kPfadNichtGefunden, "ArtikeldateiLoeschen " + name, [&] { b.ArtikeldateiLoeschen(datei); });
  }
  std::vector<std::string> inBasis;
  for (const auto& e : std::filesystem::directory_iterator(basis.Pfad()))
    inBasis.push_back(e.path().filename().string());
  EXPECT_EQ(inBasis, std::vector<std::string>{"daten"});
  std::vector<std::string> inDaten;
  for (const auto& e : std::filesystem::directory_iterator(daten))
    inDaten.push_back(e.path().filename().string());
  // A name refused too late, such as "rechen.dat", would leave a new file here.
  EXPECT_EQ(inDaten, std::vector<std::string>{"Kunden.dat"});
  std::ifstream f(kundendatei, std::ios::binary);
  // Equal bytes show that neither spelling of the customer file's name let an article call
  // overwrite it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), kundenBytes);
  EXPECT_EQ(std::filesystem::exists("/tmp/x.dat"), tmpVorher);
}

TEST_F(BestandDateien, OrtDerFehlerzeileZeigtSteuerzeichenAlsGlyphen) {
  // Der Name bleibt im Ort, wie er gespeichert ist; auf stderr und am
  // Schirm wird das Esc zur Glyphe "←" und erreicht das Terminal nie.
  const Cp437Text name = Cp437Text::AusBytes("a/\x1b[2J");
  const std::string ort = "ArtikelLaden a/\x1b[2J";
  ErwarteAbbruch(kPfadNichtGefunden, ort, [&] { bestand.ArtikelLaden(name); });
  // In code page 437 the byte 0x1b has the glyph "←", so the output carries a printable character
  // and "[2J" remains ordinary text.
  const std::string ausgabe = Cp437NachUtf8(FehlerZeile(kPfadNichtGefunden, Cp437Text::AusBytes(ort)));
  EXPECT_EQ(ausgabe, "Runtime error 003 at ArtikelLaden a/←[2J.");
}

// --- Fehler im Kindprozess: voller Datenträger, Schreibschutz ---

TEST_F(BestandDateien, VollerDatentraegerBeimSpeichern) {
  const std::string alt = Bytes(KundenMitNummern({1, 2}));
  ordner.Schreiben("Kunden.dat", alt);
  ordner.Schreiben("1.dat", Bytes(ArtikelMitNummern({1})));
  bestand.DatenNeuLaden();
  // Customers 3 to 6 exist only in memory, and the child inherits them. The six records together
  // must exceed the 1000 bytes allowed there, or the save would succeed and the child would not
  // exit with the write error.
  for (int platz = 3; platz <= 6; ++platz) bestand.KundeIn(platz) = KundeNr(platz);
  // Without a handler the error ends the process, with its number as exit code and the error line
  // on stderr; both are compared here.
  EXPECT_EXIT(
      {
        FehlerBehandlungSetzen(nullptr);
        DateigroesseBegrenzen(1000);
        bestand.KundenSpeichern();
      },
      ::testing::ExitedWithCode(kSchreibfehler),
      "Runtime error 101 at KundenSpeichern Kunden\\.dat\\.");
  // The failed save must leave the previous file whole, with its two customers and no partly
  // written records.
  EXPECT_EQ(ordner.Lesen("Kunden.dat"), alt);

  bestand.ArtikelLaden(CP437("1.dat"));
  // The same for articles: the file holds one, memory now holds 40.
  for (int platz = 2; platz <= 40; ++platz) bestand.ArtikelIn(platz) = ArtikelNr(platz);
  EXPECT_EXIT(
      {
        FehlerBehandlungSetzen(nullptr);
        DateigroesseBegrenzen(1000);
        bestand.ArtikelSpeichern(CP437("1.dat"));
      },
      ::testing::ExitedWithCode(kSchreibfehler), "Runtime error 101 at ArtikelSpeichern 1\\.dat\\.");
  EXPECT_EQ(ordner.Lesen("1.dat"), Bytes(ArtikelMitNummern({1})));
  // No half-written auxiliary file may remain beside the two data files.
  EXPECT_EQ(ordner.Namen(), (std::vector<std::string>{"1.dat", "Kunden.dat"}));
}

TEST_F(BestandDateien, SchreibgeschuetzteArtikeldatei) {
  // Das Dateisystem verweigert das Schreiben wie bei Rechten 0444, auch
  // wenn der Test als root läuft.
  FehlerDateisystem fs(dateisystem);
  // The rule takes effect only when saving: loading the same file below still succeeds.
  fs.Regel({Dateiaufruf::kOeffnenPruefen, kZugriffVerweigert, "17.dat", 1, 0});
  Dateien d(fs);
  Bestand b(d, kalender);
  const std::string alt = Bytes(ArtikelMitNummern({1, 2}));
  ordner.Schreiben("17.dat", alt);
  b.ArtikelLaden(CP437("17.dat"));
  // Without this change a save that went through would write the same bytes, and the comparison
  // with the old content would prove nothing.
  b.ArtikelIn(1).SetzeBezeichnung(CP437("geändert"));
  ErwarteAbbruch(kZugriffVerweigert, "ArtikelSpeichern 17.dat", [&] { b.ArtikelSpeichern(CP437("17.dat")); });
  EXPECT_EQ(ordner.Lesen("17.dat"), alt);
  EXPECT_EQ(ordner.Namen(), std::vector<std::string>{"17.dat"});
}

// --- welche Dateien berührt werden ---

// Laden liest nur die eine Datei (eine fehlende wird erst angelegt),
// Speichern ersetzt nur sie, Freigeben berührt keine.
TEST_F(BestandDateien, LadenUndSpeichernBeruehrenNurIhreDatei) {
  struct Fall {
    const char* name;
    const char* vorhanden;  // die Artikeldatei im Ordner, "" keine
    std::vector<std::string> laden;
    std::string speichern;
  };
  // A missing file costs three steps: a failed read, creating it, reading again. With "3.DAT" on
  // disk the second read uses the spelling found there, and saving keeps it instead of creating
  // "3.dat" beside it.
  const Fall faelle[] = {
      {"vorhanden", "3.dat", {"Lesen 3.dat"}, Gespeichert("3.dat")},
      {"fehlt", "", {"Lesen 3.dat", "Anlegen 3.dat", "Lesen 3.dat"}, Gespeichert("3.dat")},
      {"andere Schreibweise", "3.DAT", {"Lesen 3.dat", "Lesen 3.DAT"}, Gespeichert("3.DAT")},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TempOrdner o;
    o.Schreiben("Kunden.dat", Bytes(KundenMitNummern({3})));
    if (*f.vorhanden) o.Schreiben(f.vorhanden, Bytes(ArtikelMitNummern({1, 2})));
    OrdnerDateisystem echt(o.Pfad().string());
    // Logs the calls and passes them on to the real folder, so the order of accesses can be
    // compared as well as their result.
    ProtokollDateisystem fs(echt);
    Dateien d(fs);
    Bestand b(d, kalender);
    b.DatenNeuLaden();
    // Reloading the data reads the customers only; an article file is not touched until it is
    // loaded by name.
    EXPECT_EQ(fs.protokoll, std::vector<std::string>{"Lesen Kunden.dat"});
    // Emptied before each step, so that the next comparison sees that step's accesses alone.
    fs.protokoll.clear();
    b.ArtikelLaden(CP437("3.dat"));
    EXPECT_EQ(fs.protokoll, f.laden);
    fs.protokoll.clear();
    b.ArtikelSpeichern(CP437("3.dat"));
    b.ArtikelFreigeben();
    b.KundenSpeichern();
    // Three calls, but two entries: freeing the articles between the two saves adds none.
    EXPECT_EQ(fs.protokoll, (std::vector<std::string>{f.speichern, Gespeichert("Kunden.dat")}));
    // Slots count from 1, so an end of 1 means that no article is left, even where two had been
    // loaded.
    EXPECT_EQ(b.ArtikelEnde(), 1);
  }
}

}  // namespace
