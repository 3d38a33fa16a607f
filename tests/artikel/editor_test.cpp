// Die Tasten der Artikeltabelle: Blättern und Spaltensprünge, Anlegen auf
// der leeren Zeile, Bearbeiten jeder Zelle mit ihren Grenzen, Markieren,
// Löschen und die volle Tabelle.
#include "artikel/editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "artikel_hilfe.h"
#include "support/umgebung.h"
#include "ui/zahlformat.h"

using namespace artikeltest;

namespace {

// Ein Betrag, wie ihn der Satz nach dem Speichern als Real48 hält.
long double Gespeichert(long double x) {
  Artikel a;
  a.SetzeePreis(x);
  return a.ePreis();
}

void Tasten(SkriptTastatur& t, const std::string& folge) {
  // Kürzel: < > ^ _ für die Pfeile, [ ] für Bild hoch und runter, # für Entf.
  for (char c : folge) {
    switch (c) {
      case '<': t.Links(); break;
      case '>': t.Rechts(); break;
      case '^': t.Hoch(); break;
      case '_': t.Runter(); break;
      case '[': t.BildHoch(); break;
      case ']': t.BildRunter(); break;
      case '#': t.Entf(); break;
      default: t.Code(static_cast<std::uint8_t>(c)); break;
    }
  }
}

}  // namespace

TEST(TasteBearbeiten, BlaetternUndRollen) {
  struct Fall {
    const char* name;
    int artikel;
    char tabellentyp;
    int anfang, zeile;
    const char* tasten;
    int sollAnfang, sollZeile;
  } faelle[] = {
      {"40: Bild runter von Zeile 5", 40, 'a', 1, 5, "]", 18, 5},
      {"40: zweimal Bild runter", 40, 'a', 1, 5, "]]", 24, 16},
      {"40: Bild runter auf der letzten Seite bleibt", 40, 'a', 24, 18, "]", 24, 18},
      {"10: Bild runter auf die leere Zeile", 10, 'a', 1, 3, "]", 1, 11},
      {"10: Bild runter, Bild hoch", 10, 'a', 1, 3, "][", 1, 1},
      {"17: Bild runter auf Zeile 18", 17, 'a', 1, 1, "]", 1, 18},
      {"18: Bild runter", 18, 'a', 1, 1, "]", 2, 17},
      {"leer: Bild runter", 0, 'a', 1, 1, "]", 1, 1},
      {"Bild hoch um 17", 40, 'a', 24, 16, "[", 7, 16},
      {"Bild hoch nicht über den ersten", 40, 'a', 10, 15, "[", 1, 7},
      {"Bild hoch ganz oben", 40, 'a', 5, 3, "[", 1, 1},
      {"Filter zählt: 20 von 40 verkauft", 40, 'v', 1, 1, "]", 4, 15},
      {"Hoch in Zeile 1 bei Anfang 1", 40, 'a', 1, 1, "^", 1, 1},
      {"Hoch in Zeile 1 rollt", 40, 'a', 5, 1, "^", 4, 1},
      {"Runter in Zeile 18 rollt", 40, 'a', 1, 18, "_", 2, 18},
      {"Runter auf der leeren Zeile", 3, 'a', 1, 4, "_", 1, 4},
      {"Runter bis auf die leere Zeile und nicht weiter", 2, 'a', 1, 1, "____", 1, 3},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    std::vector<Artikel> artikel = Nummeriert(f.artikel);
    for (std::size_t i = 1; i < artikel.size(); i += 2) artikel[i].SetzevDatum(D(5, 5, 2026));
    KundinMit(u, artikel);
    Listenzustand z = Zustand('b', f.tabellentyp);
    z.Anfang = static_cast<std::int16_t>(f.anfang);
    z.Zeile = static_cast<std::uint8_t>(f.zeile);
    Tasten(u.tastatur, f.tasten);
    Bedienen(u, z);
    EXPECT_EQ(z.Anfang, f.sollAnfang);
    EXPECT_EQ(z.Zeile, f.sollZeile);
  }
}

TEST(TasteBearbeiten, ZweimalBildRunterZeigtArtikel39) {
  Umgebung u;
  KundinMit(u, Nummeriert(40));
  Listenzustand z = Zustand();
  z.Zeile = 5;
  Tasten(u.tastatur, "]]");
  Bedienen(u, z);
  EXPECT_EQ(u.bestand.ArtikelIn(z.Zeilen[16]).Nr(), 39);
  EXPECT_EQ(u.Zeile(21, 6, 22), "Artikel 39            ");
  EXPECT_EQ(u.ZelleAn(6, 21).hg, 6);
  EXPECT_EQ(u.Zeile(23, 2, 3), "   ");  // letzte Seite: die leere Zeile auf Zeile 18
}

TEST(TasteBearbeiten, SpaltenJeListenart) {
  struct Fall {
    const char* name;
    char listenart;
    std::vector<int> rechts;  // Spalten nach jedem Rechts ab Spalte 1
    std::vector<int> links;   // nach jedem Links ab Spalte 8
  } faelle[] = {
      {"normal", 'b', {2, 3, 4, 5, 6, 7, 8, 8}, {7, 6, 5, 4, 3, 2, 1, 1}},
      {"Einkauf ohne vPreis", 'e', {2, 3, 4, 5, 7, 8, 8}, {7, 5, 4, 3, 2, 1, 1}},
      {"Verkauf ohne eDatum und ePreis", 'v', {2, 5, 6, 7, 8, 8}, {7, 6, 5, 2, 1, 1}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, Nummeriert(2));
    Listenzustand z = Zustand(f.listenart);
    z.Spalte = 1;
    TabelleZeichnen(u.p, z);
    std::vector<int> rechts, links;
    for (std::size_t i = 0; i < f.rechts.size(); ++i) {
      u.tastatur.Rechts();
      TasteBearbeiten(u.p, z);
      rechts.push_back(z.Spalte);
    }
    for (std::size_t i = 0; i < f.links.size(); ++i) {
      u.tastatur.Links();
      TasteBearbeiten(u.p, z);
      links.push_back(z.Spalte);
    }
    EXPECT_EQ(rechts, f.rechts);
    EXPECT_EQ(links, f.links);
    EXPECT_EQ(z.Taste, taste::Links);  // der Scancode ist das letzte gelesene Byte
  }
}

TEST(TasteBearbeiten, EnterAufDerLeerenZeileLegtAnUndOeffnetDasFeld) {
  const Datum heute = D(22, 12, 2026);
  struct Fall {
    const char* name;
    int spalte;
    const char* eingabe;  // nullptr: es öffnet sich kein Feld
    std::function<void(const Artikel&)> pruefen;
  } faelle[] = {
      {"Nr leer behält die freie Nummer", 1, "", [](const Artikel& a) { EXPECT_EQ(a.Nr(), 3); }},
      {"Nr frei", 1, "77", [](const Artikel& a) { EXPECT_EQ(a.Nr(), 77); }},
      {"Bezeichnung", 2, "Vase", [](const Artikel& a) { EXPECT_EQ(a.Bezeichnung(), CP437("Vase")); }},
      {"eDatum ohne Feld", 3, nullptr, [&](const Artikel& a) { EXPECT_EQ(a.eDatum(), heute); }},
      {"ePreis mit Komma", 4, "12,5", [](const Artikel& a) { EXPECT_EQ(a.ePreis(), 12.5L); }},
      {"vDatum", 5, "1.2.2027", [](const Artikel& a) { EXPECT_EQ(a.vDatum(), D(1, 2, 2027)); }},
      {"vPreis", 6, "7", [](const Artikel& a) { EXPECT_EQ(a.vPreis(), 7.0L); }},
      {"zDatum", 7, "3.3.2027", [](const Artikel& a) { EXPECT_EQ(a.zDatum(), D(3, 3, 2027)); }},
      {"wo", 8, "R12", [](const Artikel& a) { EXPECT_EQ(a.wo(), CP437("R12")); }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    // Nummern 1, 2, 4: die kleinste freie ist 3.
    KundinMit(u, {ArtikelMit(1, "a"), ArtikelMit(2, "b"), ArtikelMit(4, "c")});
    Listenzustand z = Zustand();
    z.Zeile = 4;
    z.Spalte = static_cast<std::uint8_t>(f.spalte);
    u.tastatur.Enter();
    if (f.eingabe) u.tastatur.Text(f.eingabe).Enter();
    Bedienen(u, z);
    ASSERT_EQ(u.bestand.ArtikelAnzahl(), 4);
    const Artikel& a = u.bestand.ArtikelIn(4);
    f.pruefen(a);
    if (f.spalte != 1) {
      EXPECT_EQ(a.Nr(), 3);
    }
    if (f.spalte != 3) {
      EXPECT_EQ(a.eDatum(), heute);
    }
    if (f.spalte != 5) {
      EXPECT_EQ(a.vDatum().Tag, 0);
    }
    if (f.spalte != 7) {
      EXPECT_EQ(a.zDatum().Tag, 0);
    }
    EXPECT_EQ(u.bestand.ArtikelIn(5).bytes, Artikel{}.bytes);  // frischer Endesatz
    // Der neue Artikel steht auf der Cursorzeile, die leere Zeile darunter.
    EXPECT_EQ(z.Zeile, 4);
    EXPECT_EQ(z.Zeilen[5], 5);
  }
}

TEST(TasteBearbeiten, FeldWirdCyanUndBeginntLeer) {
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "Teekanne", 5, 9, D(1, 1, 2026), {}, {}, "R1")});
  SkriptTastatur& t = u.tastatur;
  Listenzustand z = Zustand();
  TabelleZeichnen(u.p, z);
  t.Enter().Pruefen([&] {
    EXPECT_EQ(u.Zeile(6, 6, 22), std::string(22, ' '));
    for (int sp = 6; sp <= 27; ++sp) EXPECT_EQ(u.ZelleAn(sp, 6), (Zelle{' ', 15, 3, false})) << sp;
    EXPECT_EQ(u.konsole.CursorSpalte(), 6);
    EXPECT_EQ(u.konsole.CursorZeile(), 6);
  });
  t.Text("X").Enter();
  TasteBearbeiten(u.p, z);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.bestand.ArtikelIn(1).Bezeichnung(), CP437("X"));  // der alte Text wird nicht angeboten
  EXPECT_EQ(z.Taste, taste::Enter);
}

TEST(TasteBearbeiten, NummerNurWennFreiUndNichtNull) {
  struct Fall {
    const char* name;
    const char* eingabe;
    int soll;
  } faelle[] = {
      {"leer", "", 5},       {"null", "0", 5},          {"führende Null", "007", 7},
      {"vergeben", "6", 5},  {"die eigene", "5", 5},    {"frei", "999", 999},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Umgebung u;
    KundinMit(u, {ArtikelMit(5, "a"), ArtikelMit(6, "b")});
    Listenzustand z = Zustand();
    z.Spalte = 1;
    u.tastatur.Enter().Text(f.eingabe).Enter();
    Bedienen(u, z);
    EXPECT_EQ(u.bestand.ArtikelIn(1).Nr(), f.soll);
    EXPECT_EQ(u.bestand.ArtikelIn(2).Nr(), 6);
  }
}

TEST(TasteBearbeiten, PreiseUnterTausend) {
  struct Fall {
    const char* name;
    const char* eingabe;
    long double soll;
  } faelle[] = {
      {"999.99", "999.99", Gespeichert(999.99L)},
      {"1000", "1000", 0},
      {"sechs Ziffern", "123456", 0},
      {"leer", "", 0},
      {"Punkt am Ende", "12.", 12},
      {"Punkt vorn", ".5", 0.5},
      {"zwei Punkte", "1.2.3", 0},
      {"siebte Stelle geht verloren", "1234567", 0},
      {"Komma", "3,25", 3.25},
  };
  for (int spalte : {4, 6}) {
    for (const auto& f : faelle) {
      SCOPED_TRACE(std::string(f.name) + (spalte == 4 ? " ePreis" : " vPreis"));
      Umgebung u;
      KundinMit(u, {ArtikelMit(1, "a", 55, 66)});
      Listenzustand z = Zustand();
      z.Spalte = static_cast<std::uint8_t>(spalte);
      u.tastatur.Enter().Text(f.eingabe).Enter();
      Bedienen(u, z);
      const Artikel& a = u.bestand.ArtikelIn(1);
      EXPECT_EQ(spalte == 4 ? a.ePreis() : a.vPreis(), f.soll);
      EXPECT_EQ(spalte == 4 ? a.vPreis() : a.ePreis(), spalte == 4 ? 66 : 55);
    }
  }
  // 999.99 füllt die Zelle genau, ein Preis 0 steht hellrot.
  Umgebung u;
  KundinMit(u, {ArtikelMit(1, "a", 55, 66), ArtikelMit(2, "b")});
  Listenzustand z = Zustand();
  z.Spalte = 4;
  Tabellenkopf(u.p, 'b');
  u.tastatur.Enter().Text("999.99").Enter().Runter();
  Bedienen(u, z);
  EXPECT_EQ(u.Zeile(6, 39, 8), "║999.99║");
  u.tastatur.Hoch().Enter().Text("1000").Enter().Runter();
  Bedienen(u, z);
  EXPECT_EQ(u.Zeile(6, 40, 6), "  0.00");
  EXPECT_EQ(u.ZelleAn(42, 6).vg, 12);
}

TEST(TasteBearbeiten, DatumNurWennGueltig) {
  struct Fall {
    const char* name;
    const char* eingabe;
    Datum soll;
  } faelle[] = {
      {"gültig", "5.6.2027", D(5, 6, 2027)},
      {"Tag 32", "32.1.2027", D(9, 9, 2025)},
      {"ohne Jahr", "1.1.", D(9, 9, 2025)},
      {"leer", "", D(9, 9, 2025)},
  };
  for (int spalte : {3, 5, 7}) {
    for (const auto& f : faelle) {
      SCOPED_TRACE(std::string(f.name) + " in Spalte " + std::to_string(spalte));
      Umgebung u;
      KundinMit(u, {ArtikelMit(1, "a", 1, 2, D(9, 9, 2025), D(9, 9, 2025), D(9, 9, 2025))});
      Listenzustand z = Zustand();
      z.Spalte = static_cast<std::uint8_t>(spalte);
      u.tastatur.Enter().Text(f.eingabe).Enter();
      Bedienen(u, z);
      const Artikel& a = u.bestand.ArtikelIn(1);
      EXPECT_EQ(spalte == 3 ? a.eDatum() : spalte == 5 ? a.vDatum() : a.zDatum(), f.soll);
    }
  }
}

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
  for (const char* tasten : {"_", "#", "v", "V", "z", "Z", "x"}) {
    SCOPED_TRACE(tasten);
    Umgebung u;
    KundinMit(u, {ArtikelMit(1, "a", 1, 2, D(1, 1, 2026), D(2, 2, 2026), D(3, 3, 2026))});
    Listenzustand z = Zustand();
    z.Zeile = 2;
    TabelleZeichnen(u.p, z);
    const std::string vorher = TabellenBytes(u.bestand);
    const Konsole bild = u.konsole;
    Tasten(u.tastatur, tasten);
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
  EXPECT_EQ(u.bestand.ArtikelIn(4).bytes, Artikel{}.bytes);
  EXPECT_EQ(u.Zeile(7, 6, 1), "c");  // der Cursor zeigt den nächsten Artikel
  EXPECT_EQ(z.Zeile, 2);

  // Entf auf dem letzten Artikel: seine Zeile wird die leere Zeile.
  u.tastatur.Entf();
  Bedienen(u, z);
  EXPECT_EQ(u.bestand.ArtikelAnzahl(), 1);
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
  Tasten(u.tastatur, std::string(62, ']'));
  Bedienen(u, z);
  ASSERT_EQ(z.Anfang, 999 - 16);
  ASSERT_EQ(z.Zeile, 18);
  const std::string vorher = TabellenBytes(u.bestand);
  const Konsole bild = u.konsole;
  // Öffnete sich ein Feld, verlangte es weitere Tasten (SkriptLeer).
  u.tastatur.Enter();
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
  ASSERT_GE(zeilen.size(), 2u);
  EXPECT_EQ(zeilen[zeilen.size() - 2], "Ausgezahlte Artikel: 2");
  EXPECT_EQ(zeilen.back(), "Ausgezahlter Betrag: 4.50");
}
