// Die übrigen Tasten der Artikeltabelle: Markieren als verkauft und
// ausgezahlt, Löschen, die volle Tabelle und Drucken.
#include "artikel/editor.h"

#include <gtest/gtest.h>

#include "artikel_hilfe.h"
#include "support/umgebung.h"

using namespace artikeltest;

// Marking, deleting, creating in a full table and printing are checked through the table's key
// handling. Each test loads a customer, sets the cursor row, queues keys and lets Bedienen run
// them with a redraw after each. The results are read from the stock, the screen and the printer.
// Where a key must have no effect, the table bytes and the screen are copied beforehand and
// compared afterwards.
TEST(TasteBearbeiten, VerkauftUndAusgezahltMarkieren) {
  const Datum heute = D(22, 12, 2026);
  const Datum alt = D(3, 4, 2025);
  const Datum ohneTag = D(0, 4, 2025);  // Monat und Jahr bleiben stehen
  struct Fall {
    const char* name;
    char listenart;
    char taste;
    Datum sollV, sollZ;
  } faelle[] = {
      {"v normal", 'b', 'v', heute, alt},   {"V normal", 'b', 'V', ohneTag, alt},
      {"z normal", 'b', 'z', alt, heute},   {"Z normal", 'b', 'Z', alt, ohneTag},
      {"v Verkauf", 'v', 'v', heute, alt},  {"V Verkauf", 'v', 'V', ohneTag, alt},
      {"v Einkauf ohne Wirkung", 'e', 'v', alt, alt},
      {"V Einkauf ohne Wirkung", 'e', 'V', alt, alt},
      {"z Einkauf", 'e', 'z', alt, heute},  {"Z Einkauf", 'e', 'Z', alt, ohneTag},
      {"anderer Buchstabe", 'b', 'x', alt, alt},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // All three dates start with the same old value, so a key that touches the wrong one is
    // noticed. Capital letters clear just the day: 3.4.2025 becomes 0.4.2025, which counts as not
    // set.
    KundinMit(u, {ArtikelMit(1, "a", 1, 2, alt, alt, alt)});
    Listenzustand z = Zustand(f.listenart);
    u.tastatur.Code(static_cast<std::uint8_t>(f.taste));
    Bedienen(u, z);
    EXPECT_EQ(u.bestand.ArtikelIn(1).vDatum(), f.sollV);
    EXPECT_EQ(u.bestand.ArtikelIn(1).zDatum(), f.sollZ);
    EXPECT_EQ(u.bestand.ArtikelIn(1).eDatum(), alt);
  }
}

TEST(TasteBearbeiten, AufDerLeerenZeileAendertNichts) {
  for (const char* tasten : {"↓", "⌦", "v", "V", "z", "Z", "x"}) {
    SCOPED_TRACE(tasten);
    Umgebung u;
    KundinMit(u, {ArtikelMit(1, "a", 1, 2, D(1, 1, 2026), D(2, 2, 2026), D(3, 3, 2026))});
    Listenzustand z = Zustand();
    // With one article, row 2 is the empty line that offers a new entry.
    z.Zeile = 2;
    TabelleZeichnen(u.p, z);
    const std::string vorher = TabellenBytes(u.bestand);
    const Konsole bild = u.konsole;
    u.tastatur.Schrift(tasten);
    Bedienen(u, z);
    EXPECT_EQ(TabellenBytes(u.bestand), vorher);
    EXPECT_EQ(u.bestand.ArtikelAnzahl(), 1);
    EXPECT_EQ(z.Zeile, 2);
    EXPECT_EQ(u.konsole.BildschirmText(), bild.BildschirmText());
  }
  // Ein Kunde ohne Artikel: Enter legt Artikel 1 an.
  Umgebung u;
  KundinMit(u, {});
  Listenzustand z = Zustand();
  // The first four keys meet a list without articles and must leave no trace; the check for day 0
  // below would fail if v had been remembered for the article that Enter then creates.
  u.tastatur.Runter().Entf().Code('v').Code('z').Enter().Text("Neu").Enter();
  Bedienen(u, z);
  ASSERT_EQ(u.bestand.ArtikelAnzahl(), 1);
  EXPECT_EQ(u.bestand.ArtikelIn(1).Nr(), 1);
  EXPECT_EQ(u.bestand.ArtikelIn(1).Bezeichnung(), CP437("Neu"));
  EXPECT_EQ(u.bestand.ArtikelIn(1).vDatum().Tag, 0);
}

TEST(TasteBearbeiten, EntfernenRuecktNachUndGibtDieNummerFrei) {
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "a"), ArtikelMit(2, "b"), ArtikelMit(3, "c")});
  Listenzustand z = Zustand();
  z.Zeile = 2;
  u.tastatur.Entf();
  Bedienen(u, z);
  ASSERT_EQ(u.bestand.ArtikelAnzahl(), 2);
  EXPECT_EQ(u.bestand.ArtikelIn(2).Bezeichnung(), CP437("c"));
  // After the shift, place 3 is the end record; place 4 behind it must be blank too, without
  // remains of a moved article.
  EXPECT_EQ(u.bestand.ArtikelIn(4).bytes, Artikel{}.bytes);
  EXPECT_EQ(u.Zeile(7, 6, 1), "c");  // der Cursor zeigt den nächsten Artikel
  EXPECT_EQ(z.Zeile, 2);

  // Entf auf dem letzten Artikel: seine Zeile wird die leere Zeile.
  u.tastatur.Entf();
  Bedienen(u, z);
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 1);
  // Screen row 20 lies well below the list and serves as the pattern for a blank row.
  EXPECT_EQ(u.Zeile(7, 2, 78), u.Zeile(20, 2, 78));
  EXPECT_EQ(u.ZelleAn(6, 7).hg, 6);

  // Die Nummern 2 und 3 sind wieder frei; der neue Artikel bekommt 2.
  u.tastatur.Enter().Enter();
  Bedienen(u, z);
  EXPECT_EQ(u.bestand.ArtikelIn(2).Nr(), 2);
}

TEST(TasteBearbeiten, VolleTabelleLehntEnterAufDerLeerenZeileAb) {
  Umgebung u;
  KundinMit(u, Nummeriert(kMaxArtikel));
  ASSERT_EQ(u.bestand.ArtikelAnzahl(), 999);
  Listenzustand z = Zustand();
  // 59 Seiten reichen bis ans Ende; die letzten bleiben dort.
  for (int i = 0; i < 62; ++i) u.tastatur.BildRunter();
  Bedienen(u, z);
  // 999 articles and the empty line make 1000 entries. The last page starts at 1000 - 17 = 983, so
  // the cursor on row 18 is on entry 1000, the empty line.
  ASSERT_EQ(z.Anfang, 999 - 16);
  ASSERT_EQ(z.Zeile, 18);
  const std::string vorher = TabellenBytes(u.bestand);
  const Konsole bild = u.konsole;
  // Öffnete sich ein Feld, verlangte es weitere Tasten (SkriptLeer).
  u.tastatur.Enter();
  // Called without the redraw that Bedienen adds, so that anything the key itself paints is still
  // visible to the comparison, which covers the colours of every cell as well.
  TasteBearbeiten(u.p, z);
  for (int zeile = 1; zeile <= 25; ++zeile)
    for (int sp = 1; sp <= 80; ++sp) ASSERT_EQ(u.ZelleAn(sp, zeile), bild.ZelleAn(sp, zeile));
  TabelleZeichnen(u.p, z);
  EXPECT_EQ(u.konsole.BildschirmText(), bild.BildschirmText());
  EXPECT_EQ(TabellenBytes(u.bestand), vorher);
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 999);
  EXPECT_EQ(u.bestand.ArtikelIn(1000).Nr(), 0);

  // Auf einem Artikel bearbeitet Enter weiter.
  u.tastatur.Hoch().Enter().Text("zuletzt").Enter();
  Bedienen(u, z);
  EXPECT_EQ(u.bestand.ArtikelIn(999).Bezeichnung(), CP437("zuletzt"));
  // Nach einem Entf ist wieder Platz.
  u.tastatur.Entf().Runter().Enter().Enter();
  Bedienen(u, z);
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 999);
  EXPECT_EQ(u.bestand.ArtikelIn(999).Nr(), 999);
}

TEST(TasteBearbeiten, DruckenLaesstDenSchirmStehen) {
  Umgebung u;
  KundinMit(u, Nummeriert(3));
  Listenzustand z = Zustand('e', 'a');
  z.AusgezahlterBetrag = 4.5;
  z.AusgezahlteArtikel = 2;
  TabelleZeichnen(u.p, z);
  const std::string bild = u.konsole.BildschirmText();
  u.tastatur.Code('d');
  Bedienen(u, z);
  EXPECT_EQ(u.konsole.BildschirmText(), bild);
  ASSERT_EQ(u.drucker.auftraege.size(), 1u);
  const auto zeilen = u.drucker.AuftragUtf8(0);
  // Stops the test before size() - 2, which would wrap round to a huge index for a job with fewer
  // than two lines.
  ASSERT_GE(zeilen.size(), 2u);
  EXPECT_EQ(zeilen[zeilen.size() - 2], "Ausgezahlte Artikel: 2");
  EXPECT_EQ(zeilen.back(), "Ausgezahlter Betrag: 4.50");
}
