// Jede Aufforderung "Drücken Sie eine Taste" nimmt auch, was sonst keine
// Taste ist (Tab, Alt-B, ein Zeichen außerhalb CP437): es beantwortet sie,
// und wo Esc etwas anderes tut, zählt es als eine andere Taste als Esc.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "artikel/artikelmenue.h"
#include "kasse/abrechnung.h"
#include "kasse/artikel_loeschen.h"
#include "kunden/kunde_auszahlen.h"
#include "kunden/kundenauswahl.h"
#include "kunden/kundendaten_ansehen.h"
#include "support/umgebung.h"

namespace {

const Datum kVerkauft = D(10, 12, 2026);

void MitKundin(Umgebung& u, int platz) {
  u.Kunden({KundeMit(4, "Greta", "Hahn")});
  u.Artikel(4, {ArtikelMit(1, "Kanne", 4, 8, {}, kVerkauft)});
  u.Laden(platz);
}

}  // namespace

TEST(Aufforderungen, WasKeineTasteIstBeantwortetJede) {
  struct Fall {
    const char* name;
    // Bestand und Tasten bis zur Aufforderung; danach kommt KeineTaste und
    // was die Aufforderung damit öffnen soll.
    std::function<void(Umgebung&)> bis;
    std::function<void(Programm&)> bildschirm;
    std::function<void(Umgebung&)> danach = nullptr;
    std::function<void(Umgebung&)> ergebnis = nullptr;
  };
  const Fall faelle[] = {
      {"Auszahlung ohne Kunde", [](Umgebung& u) { MitKundin(u, 0); }, KundeAuszahlen},
      {"Artikelmenü ohne Kunde", [](Umgebung& u) { MitKundin(u, 0); }, Artikelmenue},
      {"Kundendaten ansehen", [](Umgebung& u) { MitKundin(u, 1); }, KundendatenAnsehen},
      {"Kunde nach Name ohne Kunden",
       [](Umgebung& u) {
         u.Kunden({});
         u.Laden();
       },
       KundeNachName},
      {"Auszahlung: nicht Esc öffnet die Liste", [](Umgebung& u) { MitKundin(u, 1); }, KundeAuszahlen,
       [](Umgebung& u) {
         u.tastatur
             .Pruefen([&u] { EXPECT_NE(u.Zeile(2).find(" Liste aller Artikel  ESC to Exit "), std::string::npos); })
             .Esc();
       }},
      {"Druckerfrage: nicht Esc druckt",
       [](Umgebung& u) {
         MitKundin(u, 0);
         u.tastatur.Text("1.12.2026").Enter().Text("31.12.2026").Enter();
       },
       Abrechnung, nullptr, [](Umgebung& u) { EXPECT_EQ(u.drucker.auftraege.size(), 1u); }},
      {"Abrechnung nicht gedruckt",
       [](Umgebung& u) {
         MitKundin(u, 0);
         u.drucker.fehlendeAbgaben = 1000;
         u.tastatur.Text("1.12.2026").Enter().Text("31.12.2026").Enter().Enter();
       },
       Abrechnung},
      {"Artikel gelöscht",
       [](Umgebung& u) {
         MitKundin(u, 0);
         u.tastatur.Text("1").Enter().Text("1").Enter().Text("2026").Enter();
       },
       ArtikelLoeschen},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    f.bis(u);
    u.tastatur.KeineTaste();
    if (f.danach) f.danach(u);
    // Läse die Aufforderung darüber hinweg, wartete sie auf eine weitere
    // Taste (SkriptLeer).
    EXPECT_NO_THROW(f.bildschirm(u.p));
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
    if (f.ergebnis) f.ergebnis(u);
  }
}
