// Signale in den Bildschirmen, je im Kindprozess (das Ende darf keinen
// Destruktor mehr laufen lassen), zugestellt vom Ersatz des Signaldienstes:
// die Artikelliste speichert bestätigte Änderungen wie bei Esc; Löschen und
// Abrechnung enden zwischen zwei Kunden (die Abrechnung ohne "rechen.dat");
// eine Speicherung und ein Nummernwechsel werden nie mittendrin abgebrochen.
// Das Kind endet mit 128 + Signal, dem Status, den auch der echte
// Notausgang hinterließe, wenn das Signal den Prozess nicht beendete.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/programm.h"
#include "artikel/artikelliste.h"
#include "kasse/abrechnung.h"
#include "kasse/artikel_loeschen.h"
#include "kunden/kunde_bearbeiten.h"
#include "store/bestand.h"
#include "plattform/dateien.h"
#include "store/fehler.h"
#include "support/umgebung.h"
#include "plattform/kalender.h"
#include "ui/konsole.h"
#include "plattform/notausgang.h"
#include "support/probesignale.h"

namespace {

constexpr Datum kHeute{22, 12, 2026};

// Das Kind schreibt, was es beim Ende noch sah, in diese Datei.
std::string gVermerke;

void Vermerk(std::string_view text) { VermerkAnhaengen(gVermerke, text); }

void EndeMitCode(int code, const Cp437Text&) { ::_exit(code); }

// Der Signaldienst des Kindes (aus Lauf).
Probesignale* gSignale = nullptr;

void Senden(int signal) { gSignale->Zustellen(signal); }

// Wie der Test das Ende durch ein Signal sieht.
::testing::ExitedWithCode DurchSignal(int signal) { return ::testing::ExitedWithCode(128 + signal); }

// Die Tastatur des Kindes: vor jeder Taste wird die Marke geprüft wie im
// Terminal; ein leeres Skript ist ein Fehler des Tests.
class KindTastatur : public SkriptTastatur {
 public:
  std::uint8_t TasteLesen() override {
    SignalPruefen();
    try {
      return SkriptTastatur::TasteLesen();
    } catch (const SkriptLeer&) {
      Vermerk("Skript leer");
      ::_exit(97);
    }
  }
};

// Prüfpunkte des Skripts: das Signal kommt, während das Programm auf die
// nächste Taste wartet, oder, als sie schon getippt ist (es wirkt dann erst
// beim Lesen der übernächsten).
std::function<void()> SignalBeimWarten(int signal) {
  return [signal] {
    Senden(signal);
    SignalPruefen();
  };
}
std::function<void()> SignalNachTaste(int signal) {
  return [signal] { Senden(signal); };
}

// Das Dateisystem des Kindes: ein Signal kommt mitten in einer Operation
// auf einer bestimmten Datei, beim Speichern kurz vor dem rename, beim
// Laden gleich nach dem Öffnen.
class SignalDateisystem : public DurchreichDateisystem {
 public:
  using DurchreichDateisystem::DurchreichDateisystem;
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override {
    if (neu == beiSchreiben) Senden(signal);
    return DurchreichDateisystem::Umbenennen(alt, neu);
  }
  Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) override {
    const Fehlercode code = DurchreichDateisystem::Oeffnen(name, art, handle);
    if (art == Oeffnung::kLesen && name == beiLesen) Senden(signal);
    return code;
  }
  std::string beiSchreiben, beiLesen;
  int signal = SIGTERM;
};

// Der Programmkontext des Kindes über dem Testordner.
struct Lauf {
  explicit Lauf(const std::filesystem::path& ordner) try
      : u(Aufbau().Heute(kHeute).Ordner(ordner).Schicht<SignalDateisystem>().Tasten(tastatur).Behandlung(
            &EndeMitCode)) {
    gSignale = &ersatz;
    // Das Ende kehrt zurück: der Notausgang endet dann mit 128 + Signal.
    ersatz.beiEnde = [](int) {};
    if (!ersatz.NotausgangEinrichten()) ::_exit(93);
    // Wie beim Programmstart: die Kunden sind geladen.
    bestand.DatenNeuLaden();
    protokoll.clear();
  } catch (const std::runtime_error&) {
    ::_exit(92);  // der Ordner lässt sich nicht öffnen
  }
  // Der Kunde auf platz ist gewählt, seine Artikel geladen.
  void Waehlen(int platz) {
    bestand.DatenNeuLaden();
    bestand.AktuellerKunde = static_cast<std::int16_t>(platz);
    bestand.ArtikelLaden(bestand.KundeIn(platz).Artikeldatei());
    protokoll.clear();
  }
  // Was die Dateischicht bis zum Ende las und speicherte (als äußerste
  // Notsicherung: sie läuft nur, wenn der Bildschirm selbst keine hat).
  void ProtokollBeimEnde() {
    sicherung_.emplace([this] {
      for (const auto& e : protokoll) Vermerk(e);
      Vermerk("Druckaufträge: " + std::to_string(drucker.auftraege.size()));
      Vermerk(std::string("rechen.dat ") + (dateien.Existiert("rechen.dat") ? "da" : "fort"));
    });
  }

  Probesignale ersatz;
  KindTastatur tastatur;
  Umgebung u;
  SignalDateisystem& signale = u.Schicht<SignalDateisystem>();
  Dateien& dateien = u.dateien;
  Bestand& bestand = u.bestand;
  TestDrucker& drucker = u.drucker;
  Programm& p = u.p;
  std::vector<std::string>& protokoll = u.protokoll;

 private:
  std::optional<NotSicherung> sicherung_;
};

class NotausgangBildschirmDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { gVermerke = (werk.Pfad() / "vermerke").string(); }
  std::string Vermerke() const { return werk.Existiert("vermerke") ? werk.Lesen("vermerke") : ""; }
  bool Vermerkt(std::string_view zeile) const {
    return ("\n" + Vermerke()).find("\n" + std::string(zeile) + "\n") != std::string::npos;
  }
  TempOrdner daten;  // Datenordner des Kindes
  TempOrdner werk;   // Vermerke, außerhalb des Datenordners
};

// ---- Artikelliste ----

struct ListenFall {
  const char* name;
  std::vector<Artikel> vorher;
  void (*tasten)(SkriptTastatur&);
  int ende;                  // Signal, das den Prozess beendet
  const char* datei;         // "7.dat" danach, kurz
  std::string vermerke;      // was die äußere Sicherung sah
};

void ListeImKind(const std::filesystem::path& ordner, const ListenFall& f) {
  Lauf l(ordner);
  l.Waehlen(1);
  l.ProtokollBeimEnde();
  f.tasten(l.tastatur);
  Artikelliste(l.p, 'b', 'a', 0, 0);
  // Zurück im Menü: die nächste Taste.
  l.tastatur.TasteLesen();
  ::_exit(0);
}

TEST_F(NotausgangBildschirmDeathTest, ArtikellisteSpeichertBestaetigtesWieEsc) {
  const ListenFall faelle[] = {
      {"neuer Artikel, Bezeichnung mit Enter bestätigt, SIGHUP",
       {},
       [](SkriptTastatur& t) { t.Enter().Text("Vase").Enter().Pruefen(SignalBeimWarten(SIGHUP)); },
       SIGHUP, "1 Vase 22.12.2026;", ""},
      {"offenes Feld wird verworfen, die frühere Eingabe bleibt",
       {},
       [](SkriptTastatur& t) {
         t.Enter().Text("Vase").Enter().Enter().Text("Krug").Pruefen(SignalBeimWarten(SIGTERM));
       },
       SIGTERM, "1 Vase 22.12.2026;", ""},
      {"durch Enter angelegter Artikel bei offenem Feld",
       {},
       [](SkriptTastatur& t) { t.Enter().Text("Kr").Pruefen(SignalBeimWarten(SIGTERM)); },
       SIGTERM, "1  22.12.2026;", ""},
      {"gelöschter Artikel, SIGINT",
       {ArtikelMit(1, "Alt", 0, 0, D(1, 12, 2026)), ArtikelMit(2, "Bleibt", 0, 0, D(2, 12, 2026))},
       [](SkriptTastatur& t) { t.Entf().Pruefen(SignalBeimWarten(SIGINT)); },
       SIGTERM, "2 Bleibt 2.12.2026;", ""},
      {"Signal mit Esc: einmal gespeichert, Ende erst im Menü",
       {},
       [](SkriptTastatur& t) { t.Enter().Text("Vase").Enter().Pruefen(SignalNachTaste(SIGTERM)).Esc(); },
       SIGTERM, "1 Vase 22.12.2026;",
       Gespeichert("7.dat") + "\nDruckaufträge: 0\nrechen.dat fort\n"},
  };
  for (const ListenFall& f : faelle) {
    SCOPED_TRACE(f.name);
    ::unlink(gVermerke.c_str());
    daten.Schreiben("Kunden.dat", KundenBytes({KundeMit(7, "Erika", "Muster")}));
    daten.Schreiben("7.dat", ArtikelBytes(f.vorher));
    EXPECT_EXIT(ListeImKind(daten.Pfad(), f), DurchSignal(f.ende), "");
    EXPECT_EQ(ArtikelKurz(daten.Lesen("7.dat")), f.datei);
    // Die Sicherung der Liste ist die innerste: die äußere läuft nur, wenn
    // die Liste schon verlassen war.
    EXPECT_EQ(Vermerke(), f.vermerke);
    EXPECT_EQ(daten.Namen(), (std::vector<std::string>{"7.dat", "Kunden.dat"}));
  }
}

// ---- Artikel löschen ----

// Je Kunde ein abgerechneter und ein offener Artikel.
std::vector<Artikel> Abgerechnet(int kunde) {
  return {ArtikelMit(1, "weg" + std::to_string(kunde), 1, 2, D(1, 11, 2026), D(2, 11, 2026), D(3, 11, 2026)),
          ArtikelMit(2, "offen" + std::to_string(kunde), 1, 2, D(1, 11, 2026))};
}

void LoeschenImKind(const std::filesystem::path& ordner, const std::string& beiLesen, int signal) {
  Lauf l(ordner);
  l.signale.beiLesen = beiLesen;
  l.signale.signal = signal;
  l.ProtokollBeimEnde();
  l.tastatur.Text("31").Enter().Text("12").Enter().Text("2026").Enter();
  ArtikelLoeschen(l.p);
  ::_exit(0);
}

// Alle Kunden passen in einen Stapel: das Signal kommt, während er offen
// ist, und das Ende wartet, bis der Kunde, bei dem es kam, vorgemerkt und
// der Stapel festgeschrieben ist.
TEST_F(NotausgangBildschirmDeathTest, ArtikelLoeschenEndetNachDemGeschriebenenKunden) {
  struct Fall {
    const char* name;
    const char* beiLesen;  // das Signal kommt, während diese Datei geladen wird
    int signal;
    int bereinigt;  // so viele Kunden sind danach bereinigt
  };
  for (const Fall f : {Fall{"beim ersten Kunden", "1.dat", SIGTERM, 1},
                       Fall{"beim zweiten Kunden", "2.dat", SIGHUP, 2}}) {
    SCOPED_TRACE(f.name);
    ::unlink(gVermerke.c_str());
    daten.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), KundeMit(2), KundeMit(3)}));
    for (int k = 1; k <= 3; ++k) daten.Schreiben(std::to_string(k) + ".dat", ArtikelBytes(Abgerechnet(k)));
    const std::string kunden = daten.Lesen("Kunden.dat");

    EXPECT_EXIT(LoeschenImKind(daten.Pfad(), f.beiLesen, f.signal),
                DurchSignal(f.signal), "");
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("Kunde " + std::to_string(k));
      const std::string name = std::to_string(k) + ".dat";
      if (k <= f.bereinigt)
        EXPECT_EQ(daten.Lesen(name), ArtikelBytes({Abgerechnet(k)[1]})) << "ganz geschrieben";
      else
        EXPECT_EQ(daten.Lesen(name), ArtikelBytes(Abgerechnet(k))) << "unberührt";
    }
    EXPECT_EQ(daten.Lesen("Kunden.dat"), kunden);
    const std::string naechster = std::to_string(f.bereinigt + 1) + ".dat";
    EXPECT_TRUE(Vermerkt(Gespeichert(f.beiLesen))) << Vermerke();
    EXPECT_FALSE(Vermerkt("Lesen " + naechster)) << "der nächste Kunde wird nicht mehr geladen\n"
                                                         << Vermerke();
    // Keine Temporärdatei bleibt.
    EXPECT_EQ(daten.Namen(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat", "Kunden.dat"}));
  }
}

// ---- Abrechnung ----

void AbrechnungImKind(const std::filesystem::path& ordner, const std::string& beiLesen, int signal) {
  Lauf l(ordner);
  l.signale.beiLesen = beiLesen;
  l.signale.signal = signal;
  l.ProtokollBeimEnde();
  // Zeitraum, dann eine Taste an der Druckerfrage.
  l.tastatur.Text("1.11.2026").Enter().Text("30.11.2026").Enter().Enter();
  Abrechnung(l.p);
  ::_exit(0);
}

TEST_F(NotausgangBildschirmDeathTest, AbrechnungEndetZwischenZweiKundenOhneRechenDat) {
  struct Fall {
    const char* name;
    const char* beiLesen;  // das Signal kommt beim Laden dieser Artikeldatei
    int signal;
    int ende;
    const char* nichtMehr;  // diese Artikeldatei wird nicht mehr geladen
  };
  for (const Fall f : {Fall{"beim ersten Kunden", "1.dat", SIGHUP, SIGHUP, "2.dat"},
                       Fall{"beim zweiten Kunden, SIGINT", "2.dat", SIGINT, SIGTERM, "3.dat"}}) {
    SCOPED_TRACE(f.name);
    ::unlink(gVermerke.c_str());
    daten.Schreiben("Kunden.dat", KundenBytes({KundeMit(1), KundeMit(2), KundeMit(3)}));
    for (int k = 1; k <= 3; ++k) daten.Schreiben(std::to_string(k) + ".dat", ArtikelBytes(Abgerechnet(k)));
    const auto namen = daten.Namen();
    std::vector<std::string> vorher;
    for (const auto& n : namen) vorher.push_back(daten.Lesen(n));

    EXPECT_EXIT(AbrechnungImKind(daten.Pfad(), f.beiLesen, f.signal), DurchSignal(f.ende), "");
    EXPECT_TRUE(Vermerkt("Lesen " + std::string(f.beiLesen))) << Vermerke();
    EXPECT_FALSE(Vermerkt("Lesen " + std::string(f.nichtMehr))) << Vermerke();
    // "rechen.dat" ist schon fort, wenn das Programm endet; gedruckt wird nichts.
    EXPECT_TRUE(Vermerkt("rechen.dat fort")) << Vermerke();
    EXPECT_TRUE(Vermerkt("Druckaufträge: 0")) << Vermerke();
    EXPECT_EQ(daten.Namen(), namen);
    for (std::size_t i = 0; i < namen.size(); ++i) EXPECT_EQ(daten.Lesen(namen[i]), vorher[i]) << namen[i];
  }
}

// ---- Kundennummer ändern ----

void NummerImKind(const std::filesystem::path& ordner) {
  Lauf l(ordner);
  l.Waehlen(1);
  l.ProtokollBeimEnde();
  // Das Signal kommt, während die Artikel schon unter der neuen Nummer
  // gespeichert werden: der erste von drei Schritten.
  l.signale.beiSchreiben = "9.dat";
  l.tastatur.Runter().Runter().Runter().Enter().Text("9").Enter();
  KundeBearbeiten(l.p);
  ::_exit(0);
}

TEST_F(NotausgangBildschirmDeathTest, KundennummerAendernLaeuftBisZumEndeDurch) {
  const std::vector<Artikel> artikel = {ArtikelMit(1, "Vase", 3, 4, D(1, 12, 2026))};
  daten.Schreiben("Kunden.dat", KundenBytes({KundeMit(7, "Erika", "Muster"), KundeMit(8)}));
  daten.Schreiben("7.dat", ArtikelBytes(artikel));
  daten.Schreiben("8.dat", "");

  EXPECT_EXIT(NummerImKind(daten.Pfad()), DurchSignal(SIGTERM), "");
  // Alle drei Schritte: neue Datei, "Kunden.dat", die alte Datei fort.
  EXPECT_EQ(Vermerke(), "Lesen 7.dat\n" + Gespeichert("9.dat") + "\n" + Gespeichert("Kunden.dat") +
                            "\nLoeschen 7.dat\nDruckaufträge: 0\nrechen.dat fort\n");
  EXPECT_EQ(daten.Namen(), (std::vector<std::string>{"8.dat", "9.dat", "Kunden.dat"}));
  EXPECT_EQ(daten.Lesen("9.dat"), ArtikelBytes(artikel));
  Kunde erste = KundeMit(9, "Erika", "Muster");
  EXPECT_EQ(daten.Lesen("Kunden.dat"), KundenBytes({erste, KundeMit(8)}));
}

}  // namespace
