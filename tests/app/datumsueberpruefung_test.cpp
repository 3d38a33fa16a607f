// Die Datumsprüfung beim Start: bestätigen, neu setzen, Abgelehntes bleibt.
#include "app/datumsueberpruefung.h"

#include <gtest/gtest.h>

#include "support/umgebung.h"
#include "ui/rahmen.h"
#include "plattform/cp437.h"

// Plays the date check at start-up with keys queued beforehand and then looks at screen rows,
// single cells and the calendar. The keys have to be queued before Datumsueberpruefung is called;
// that none is left over shows that the dialogue read them all.
TEST(Datumsueberpruefung, ErsterSchirmUndEnterBehaeltDasDatum) {
  Umgebung u(D(5, 3, 2027));
  u.Laden();
  u.tastatur.Esc().Enter();  // Esc bewirkt nichts
  Datumsueberpruefung(u.p);
  EXPECT_EQ(u.Zeile(2), std::string(30, '*') + " Datumsüberprüfung " + std::string(30, '*'));
  EXPECT_EQ(u.Zeile(10), "   Ist dieses Datum korrekt? :  5. 3.2027");
  EXPECT_EQ(u.ZelleAn(4, 10), (Zelle{'I', 15, 1, false}));
  EXPECT_EQ(u.ZelleAn(10, 13).hg, 3);  // JA vorgewählt
  EXPECT_EQ(u.kalender.Heute(), D(5, 3, 2027));
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(Datumsueberpruefung, NeuesDatumSetzen) {
  struct Fall {
    const char* name;
    const char* tag;
    const char* monat;
    const char* jahr;
    Datum danach;
  } faelle[] = {
      {"1.1.2000", "1", "1", "2000", D(1, 1, 2000)},
      {"drei leere Eingaben", "", "", "", D(5, 3, 2027)},
      {"31.2.2001 abgelehnt", "31", "2", "2001", D(5, 3, 2027)},
      {"Jahr 98 abgelehnt", "1", "1", "98", D(5, 3, 2027)},
      {"Monat 13 abgelehnt", "1", "13", "2000", D(5, 3, 2027)},
      {"dritte Ziffer im Tag ignoriert", "123", "1", "2000", D(12, 1, 2000)},
  };
  // Each case gets its own Umgebung, otherwise a date set by one case would be the starting date
  // of the next.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u(D(5, 3, 2027));
    u.Laden();
    // Rechts leaves the preselected JA, and Enter then opens the input of day, month and year,
    // each closed by its own Enter.
    u.tastatur.Rechts().Enter().Text(f.tag).Enter().Text(f.monat).Enter().Text(f.jahr).Enter();
    Datumsueberpruefung(u.p);
    EXPECT_EQ(u.Zeile(2), std::string(28, '*') + " Neues Datum eingeben " + std::string(29, '*'));
    EXPECT_EQ(u.Zeile(5, 1, 9), " Tag:    ");
    EXPECT_EQ(u.Zeile(7, 1, 7), " Monat:");
    EXPECT_EQ(u.Zeile(9, 1, 6), " Jahr:");
    EXPECT_EQ(u.kalender.Heute(), f.danach);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  }
}

TEST(Datumsueberpruefung, TitelzeileZeigtDasGesetzteDatum) {
  Umgebung u(D(5, 3, 2027));
  u.Laden();
  u.tastatur.Rechts().Enter().Text("1").Enter().Text("1").Enter().Text("2000").Enter();
  Datumsueberpruefung(u.p);
  // The frame is given only u.p and the title, so the date in row 1 has to come from what the
  // dialogue set.
  Bildschirmrahmen(u.p, CP437("H A U P T M E N Ü"));
  EXPECT_EQ(u.Zeile(1, 70, 10), " 1. 1.2000");
}
