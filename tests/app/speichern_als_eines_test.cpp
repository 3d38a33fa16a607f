// Artikel löschen, eine Kundennummer ändern und einen Kunden löschen sind
// für die Befehle je ein Speichern: jede Datei, die sie ersetzen oder
// löschen, ändert sich, während das Programm das Speichern anzeigt, alle
// unter demselben Zähler, und die Anzeige endet mit der letzten Datei,
// vor der Ergebniszeile und ihrer Taste.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/menuetexte.h"
#include "kasse/artikel_loeschen.h"
#include "kunden/kunde_bearbeiten.h"
#include "kunden/kunde_loeschen.h"
#include "support/umgebung.h"

namespace {

// Blickt bei jedem Umbenennen und Löschen von außen auf das Speichern,
// wie ein Befehl in einem anderen Prozess.
class Beobachter : public DurchreichDateisystem {
 public:
  Beobachter(Dateisystem& innen, Dateisystem& blick) : DurchreichDateisystem(innen), blick_(blick) {}
  Fehlercode Umbenennen(std::string_view alt, std::string_view neu) override {
    Blicken();
    return DurchreichDateisystem::Umbenennen(alt, neu);
  }
  Fehlercode Loeschen(std::string_view name) override {
    Blicken();
    return DurchreichDateisystem::Loeschen(name);
  }

  std::vector<Speicherstand> gesehen;

 private:
  void Blicken() {
    Speicherstand s;
    EXPECT_EQ(blick_.SpeicherstandLesen(s), kOk);
    gesehen.push_back(s);
  }
  Dateisystem& blick_;
};

Speicherstand Blick(Dateisystem& blick) {
  Speicherstand s;
  EXPECT_EQ(blick.SpeicherstandLesen(s), kOk);
  return s;
}

}  // namespace

TEST(SpeichernAlsEines, ArtikelLoeschenNummerAendernKundeLoeschen) {
  struct Fall {
    const char* name;
    int platz;                          // der gewählte Kunde
    std::function<void(Umgebung&)> tasten;  // bis vor die Taste nach dem Ergebnis
    std::function<void(Programm&)> bildschirm;
    std::size_t aenderungen;  // so viele Dateien werden ersetzt oder gelöscht
  };
  const Fall faelle[] = {
      {"Artikel löschen", 0, [](Umgebung& u) { u.tastatur.Text("1").Enter().Text("3").Enter().Text("2026").Enter(); },
       ArtikelLoeschen, 3},
      {"Kundennummer ändern", 2, [](Umgebung& u) { u.tastatur.Text("8").Enter(); }, KundennummerAendern, 3},
      {"Kunde löschen", 2, [](Umgebung& u) { u.tastatur.Rechts().Enter(); }, KundeLoeschen, 3},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u(Aufbau().EchterOrdner());  // ein echter Ordner: die Anzeige hängt an ihm
    u.Kunden(NummerierteKunden({1, 2, 3}));
    for (int n : {1, 2, 3})
      u.Artikel(n, {ArtikelMit(1, "weg", 1, 2, D(1, 1, 2026), D(2, 1, 2026), D(3, 1, 2026)),
                    ArtikelMit(2, "bleibt", 1, 2, D(1, 1, 2026))});
    OrdnerDateisystem echt(u.ordner.Pfad().string()), blick(u.ordner.Pfad().string());
    ASSERT_EQ(blick.OrdnerOeffnen(), kOk);
    Beobachter fs(echt, blick);
    Dateien d(fs);
    Bestand b(d, u.kalender);
    Programm p{u.konsole, u.tastatur, u.drucker, u.kalender, b, Menuetexte()};
    // Jede Datei ein eigener Stapel, wie in einem großen Bestand.
    b.StapelGrenzeSetzen(1);
    b.DatenNeuLaden();
    if (f.platz != 0) {
      b.AktuellerKunde = static_cast<std::int16_t>(f.platz);
      b.ArtikelLaden(b.KundeIn(f.platz).Artikeldatei());
    }
    f.tasten(u);
    // Wartet der Bildschirm danach auf eine Taste (das Ergebnis des
    // Artikellöschens), speichert er nicht mehr.
    bool geprueft = false;
    u.tastatur.Pruefen([&] {
      geprueft = true;
      EXPECT_FALSE(Blick(blick).speichert) << u.Zeile(18);
    });
    try {
      f.bildschirm(p);
    } catch (const SkriptLeer&) {
      // Die Menüs danach: nicht mehr Teil des Falls.
    }
    EXPECT_EQ(geprueft, f.platz == 0);

    ASSERT_EQ(fs.gesehen.size(), f.aenderungen);
    for (const Speicherstand& s : fs.gesehen) {
      EXPECT_TRUE(s.speichert);
      EXPECT_NE(s.zaehler, 0u);
      EXPECT_EQ(s.zaehler, fs.gesehen.front().zaehler) << "ein Speichern";
    }
    const Speicherstand danach = Blick(blick);
    EXPECT_FALSE(danach.speichert);
    EXPECT_EQ(danach.zaehler, fs.gesehen.front().zaehler);
  }
}
