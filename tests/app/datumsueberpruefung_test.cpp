// Die Datumsprüfung beim Start: bestätigen, neu setzen, Abgelehntes bleibt.
#include "app/datumsueberpruefung.h"

#include <gtest/gtest.h>

#include "support/bildschirmbild.h"
#include "support/umgebung.h"
#include "ui/rahmen.h"
#include "plattform/cp437.h"

// Plays the start-up date check with scripted keys. Each test queues its keys first, then calls
// Datumsueberpruefung, which reads them until the dialog ends, and afterwards looks at the
// calendar or the screen. Checks queued with Pruefen run in the middle of the dialog, at their
// place among the keys. Screens are compared as text, as a map of background colours and as a map
// of foreground colours.
TEST(Datumsueberpruefung, ErsterSchirmUndEnterBehaeltDasDatum) {
  Umgebung u(D(5, 3, 2027));
  u.Laden();
  u.tastatur.Esc().Enter();  // Esc bewirkt nichts
  Datumsueberpruefung(u.p);
  // Die Frage mit dem Datum, JA (cyan) vorgewählt.
  EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt              5. 3.2027
****************************** Datumsüberprüfung ******************************







   Ist dieses Datum korrekt? :  5. 3.2027


           JA  ▀    NEIN ▀
          ▀▀▀▀▀▀    ▀▀▀▀▀▀










************************ Kunde: kein Kunde ausgewählt! ************************
)");
  EXPECT_EQ(Hintergrundkarte(u.konsole), R"(












         3333330   6666660












)");
  // Blanks in the text stay blank here, so each digit belongs to a visible character: 7 for title
  // and date, F for white text, 1 and 0 for the shadow.
  EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777              77 777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF







   FFF FFFFFF FFFFF FFFFFFFF F  FF FFFFFF


           FF  1    FFFF 1
          000000    000000










FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
  EXPECT_EQ(u.kalender.Heute(), D(5, 3, 2027));
  // A dialog that ended early, for example on Esc, would leave keys behind.
  EXPECT_EQ(u.tastatur.Uebrig(), 0u);
}

TEST(Datumsueberpruefung, NeuesDatumSetzen) {
  struct Fall {
    const char* name;
    // An empty string types nothing, so the field gets Enter alone.
    const char* tag;
    const char* monat;
    const char* jahr;
    // A refused entry leaves the start date whole: 31.2.2001 is not moved to a neighbouring day.
    // For "123" the day field takes two digits, giving 12.
    Datum danach;
  } faelle[] = {
      {"1.1.2000", "1", "1", "2000", D(1, 1, 2000)},
      {"drei leere Eingaben", "", "", "", D(5, 3, 2027)},
      {"31.2.2001 abgelehnt", "31", "2", "2001", D(5, 3, 2027)},
      {"Jahr 98 abgelehnt", "1", "1", "98", D(5, 3, 2027)},
      {"Monat 13 abgelehnt", "1", "13", "2000", D(5, 3, 2027)},
      {"dritte Ziffer im Tag ignoriert", "123", "1", "2000", D(12, 1, 2000)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh environment for each case, because an accepted date changes the calendar.
    Umgebung u(D(5, 3, 2027));
    u.Laden();
    // NEIN: drei Eingabekästen (braun, Schatten rechts und darunter).
    u.tastatur.Rechts().Enter().Pruefen([&] {
      // Queued between Enter on NEIN and the first digit, so the boxes are still empty.
      EXPECT_EQ(Bildtext(u.konsole), R"(
                     Bestandsverwaltung für Quendelmarkt              5. 3.2027
**************************** Neues Datum eingeben *****************************


 Tag:        ▀
          ▀▀▀▀
 Monat:      ▀
          ▀▀▀▀
 Jahr:       ▀
          ▀▀▀▀














************************ Kunde: kein Kunde ausgewählt! ************************
)");
      EXPECT_EQ(Hintergrundkarte(u.konsole), R"(




         66660

         66660

         66660
















)");
      EXPECT_EQ(Vordergrundkarte(u.konsole), R"(
                     777777777777777777 777 777777777777              77 777777
FFFFFFFFFFFFFFFFFFFFFFFFFFFF FFFFF FFFFF FFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFFFFFFF


 FFFF        1
          0000
 FFFFFF      1
          0000
 FFFFF       1
          0000














FFFFFFFFFFFFFFFFFFFFFFFF FFFFFF FFFF FFFFF FFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF
)");
    });
    u.tastatur.Text(f.tag).Enter().Text(f.monat).Enter().Text(f.jahr).Enter();
    Datumsueberpruefung(u.p);
    EXPECT_EQ(u.kalender.Heute(), f.danach);
    EXPECT_EQ(u.tastatur.Uebrig(), 0u);
  }
}

TEST(Datumsueberpruefung, TitelzeileZeigtDasGesetzteDatum) {
  Umgebung u(D(5, 3, 2027));
  u.Laden();
  u.tastatur.Rechts().Enter().Text("1").Enter().Text("1").Enter().Text("2000").Enter();
  Datumsueberpruefung(u.p);
  // The dialog has ended, so the frame is drawn again to show that its title takes the date from
  // the calendar just set.
  Bildschirmrahmen(u.p, CP437("H A U P T M E N Ü"));
  EXPECT_EQ(Bildtext(u.konsole, 1, 1), R"(
                     Bestandsverwaltung für Quendelmarkt              1. 1.2000
)");
}
