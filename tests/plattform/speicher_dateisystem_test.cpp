// Das Dateisystem im Speicher gegen das echte: dieselben Schritte auf beiden
// geben dieselben Codes, dieselben gelesenen Bytes, dieselben Einträge und
// am Ende dieselben Dateien.
#include "support/speicher_dateisystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "plattform/dateien.h"
#include "plattform/ordner_dateisystem.h"
#include "support/umgebung.h"

namespace {

// Ein Ablauf in Schritten; jeder Schritt hinterlässt eine Zeile im
// Protokoll. Handles werden unter kleinen Nummern gemerkt (die echten
// Deskriptoren unterscheiden sich von den Nummern im Speicher).
class Schritte {
 public:
  explicit Schritte(Dateisystem& fs) : fs_(fs) {}

  void Oeffnen(int platz, const char* name, Oeffnung art) {
    int h = -1;
    const int code = fs_.Oeffnen(name, art, h);
    if (code == kOk) handles_[platz] = h;
    Zeile("Oeffnen " + std::string(name), code);
  }
  void Temp(int platz) {
    int h = -1;
    const int code = fs_.TempAnlegen(temp_, h);
    if (code == kOk) handles_[platz] = h;
    Zeile(std::string("TempAnlegen ") + (temp_.rfind(kTempPraefix, 0) == 0 ? "Präfix" : temp_), code);
  }
  void Lesen(int platz, std::size_t hoechstens) {
    std::string puffer(hoechstens, '?');
    std::size_t n = 0;
    const int code = fs_.Lesen(handles_[platz], puffer.data(), hoechstens, n);
    Zeile("Lesen " + puffer.substr(0, n), code);
  }
  void Schreiben(int platz, std::string_view bytes) {
    Zeile("Schreiben", fs_.Schreiben(handles_[platz], bytes));
  }
  void Kuerzen(int platz, std::uint64_t laenge) {
    Zeile("Kuerzen", fs_.Kuerzen(handles_[platz], laenge));
  }
  void Sichern(int platz) { Zeile("Sichern", fs_.Sichern(handles_[platz])); }
  void Schliessen(int platz) { Zeile("Schliessen", fs_.Schliessen(handles_[platz])); }
  void Status(const char* name) {
    Dateiangaben a;
    const int code = fs_.Status(name, Verweis::kNichtFolgen, a);
    Zeile("Status " + std::string(name) + (a.gewoehnlich ? " gewöhnlich" : "") +
              (a.ordner ? " Ordner" : ""),
          code);
  }
  void Umbenennen(const char* alt, const char* neu) {
    Zeile("Umbenennen", fs_.Umbenennen(alt == nullptr ? temp_ : alt, neu));
  }
  void OhneErsetzen(const char* alt, const char* neu) {
    Zeile("UmbenennenOhneErsetzen " + std::string(neu),
          fs_.UmbenennenOhneErsetzen(alt == nullptr ? temp_ : alt, neu));
  }
  void Loeschen(const char* name) { Zeile("Loeschen " + std::string(name), fs_.Loeschen(name)); }
  void Eintraege() {
    std::vector<std::string> namen;
    const int code = fs_.Eintraege(namen);
    std::sort(namen.begin(), namen.end());
    std::string z = "Eintraege";
    for (const auto& n : namen) z += " " + (n.rfind(kTempPraefix, 0) == 0 ? "<Temporärdatei>" : n);
    Zeile(z, code);
  }

  std::vector<std::string> protokoll;

 private:
  void Zeile(std::string was, int code) { protokoll.push_back(was + " → " + std::to_string(code)); }
  Dateisystem& fs_;
  std::map<int, int> handles_;
  std::string temp_;
};

// Was die Dateischicht braucht und wie sich das Dateisystem in Randfällen
// verhält, in einem Ablauf; "a" liegt anfangs mit "alt" da.
void Ablauf(Schritte& s) {
  s.Oeffnen(0, "fehlt", Oeffnung::kLesen);
  s.Oeffnen(0, "fehlt", Oeffnung::kPruefen);
  s.Status("fehlt");
  s.Loeschen("fehlt");
  s.Umbenennen("fehlt", "x");
  s.Oeffnen(0, "", Oeffnung::kLesen);
  s.Status("a");
  // Leer anlegen lässt eine vorhandene Datei, wie sie ist, und liest.
  s.Oeffnen(1, "a", Oeffnung::kLeerAnlegen);
  s.Lesen(1, 2);
  s.Lesen(1, 10);
  s.Lesen(1, 10);
  s.Schreiben(1, "nein");
  s.Kuerzen(1, 0);
  s.Schliessen(1);
  s.Oeffnen(1, "b", Oeffnung::kLeerAnlegen);
  s.Schliessen(1);
  // Anhängen schreibt immer ans Ende, auch nach dem Kürzen.
  s.Oeffnen(2, "a", Oeffnung::kAnhaengen);
  s.Schreiben(2, "+1");
  s.Lesen(2, 4);
  s.Kuerzen(2, 2);
  s.Schreiben(2, "+2");
  s.Sichern(2);
  s.Schliessen(2);
  // Ersetzen kürzt auf 0; Kürzen über das Ende füllt mit Nullen.
  s.Oeffnen(3, "c", Oeffnung::kErsetzen);
  s.Schreiben(3, "xy");
  s.Kuerzen(3, 1);
  s.Schreiben(3, "z");
  s.Kuerzen(3, 4);
  s.Schreiben(3, "!");
  s.Schliessen(3);
  s.Oeffnen(3, "c", Oeffnung::kPruefen);
  s.Schliessen(3);
  // Ein Handle behält seine Datei über Umbenennen und Löschen.
  s.Oeffnen(4, "b", Oeffnung::kAnhaengen);
  s.Umbenennen("b", "d");
  s.Schreiben(4, "über d");
  s.Schliessen(4);
  s.Oeffnen(5, "d", Oeffnung::kLesen);
  s.Loeschen("d");
  s.Lesen(5, 20);
  s.Schliessen(5);
  // Das atomare Speichern: Temporärdatei, Sichern, Umbenennen über "a".
  s.Temp(6);
  s.Schreiben(6, "neu");
  s.Sichern(6);
  s.Schliessen(6);
  s.Eintraege();
  s.Umbenennen(nullptr, "a");
  s.Umbenennen("a", "a");
  s.Eintraege();
  // Ohne Ersetzen: nie über einen vorhandenen Namen, sonst wie Umbenennen.
  s.OhneErsetzen("fehlt", "y");
  s.Temp(7);
  s.Schreiben(7, "noch");
  s.Schliessen(7);
  s.OhneErsetzen(nullptr, "a");
  s.OhneErsetzen(nullptr, "e");
  s.OhneErsetzen("e", "e");
  s.Eintraege();
}

TEST(SpeicherDateisystem, VerhaeltSichWieDasEchte) {
  TempOrdner ordner;
  ordner.Schreiben("a", "alt");
  OrdnerDateisystem echt(ordner.Pfad().string());
  SpeicherDateisystem speicher;
  speicher.Ablegen("a", "alt");
  ASSERT_EQ(echt.OrdnerOeffnen(), kOk);
  ASSERT_EQ(speicher.OrdnerOeffnen(), kOk);

  Schritte aufEcht(echt), aufSpeicher(speicher);
  Ablauf(aufEcht);
  Ablauf(aufSpeicher);
  ASSERT_EQ(aufSpeicher.protokoll.size(), aufEcht.protokoll.size());
  for (std::size_t i = 0; i < aufEcht.protokoll.size(); ++i)
    EXPECT_EQ(aufSpeicher.protokoll[i], aufEcht.protokoll[i]) << "Schritt " << i + 1;
  EXPECT_EQ(speicher.Abbild(), OrdnerAbbilden(ordner.Pfad().string()));
  EXPECT_EQ(speicher.Abbild(),
            (Ordnerabbild{{"a", "neu"}, {"c", std::string("xz\0\0!", 5)}, {"e", "noch"}}));
}

// Die Dateischicht darauf: Laden legt eine fehlende Datei an, Speichern
// ersetzt atomar und lässt keine Temporärdatei zurück, Löschen entfernt.
TEST(SpeicherDateisystem, TraegtDieDateischicht) {
  SpeicherDateisystem speicher;
  Dateien dateien(speicher);
  ASSERT_EQ(dateien.Oeffnen(), kOk);
  ASSERT_TRUE(dateien.Sperren());
  char puffer[8];
  std::size_t n = 1;
  EXPECT_EQ(dateien.Laden("1.dat", puffer, sizeof puffer, n), kOk);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(speicher.Abbild(), (Ordnerabbild{{"1.dat", ""}}));
  EXPECT_EQ(dateien.Schreiben("1.dat", "Inhalt"), kOk);
  EXPECT_EQ(dateien.Schreiben("Kunden.dat", "K"), kOk);
  EXPECT_EQ(speicher.Abbild(), (Ordnerabbild{{"1.dat", "Inhalt"}, {"Kunden.dat", "K"}}));
  EXPECT_EQ(dateien.Laden("1.dat", puffer, 4, n), kOk);
  EXPECT_EQ(std::string(puffer, n), "Inha");
  EXPECT_EQ(dateien.Loeschen("1.dat"), kOk);
  EXPECT_EQ(dateien.Loeschen("1.dat"), kNichtGefunden);
  EXPECT_EQ(speicher.Abbild(), (Ordnerabbild{{"Kunden.dat", "K"}}));
}

}  // namespace
