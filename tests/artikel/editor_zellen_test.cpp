// Enter in der Artikeltabelle: Anlegen auf der leeren Zeile, das Feld der
// Zelle und die Grenzen jeder Zelle (Nummer, Preise, Daten).
#include "artikel/editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "artikel_hilfe.h"
#include "support/umgebung.h"

using namespace artikeltest;

namespace {

// Ein Betrag, wie ihn der Satz nach dem Speichern als Real48 hält.
long double Gespeichert(long double x) {
  Artikel a;
  // Real48 cannot hold 999.99 exactly, so the expected value takes the same way through the record
  // and is rounded alike. Values such as 12.5 or 3.25 are exact and can be compared directly.
  a.SetzeePreis(x);
  return a.ePreis();
}

}  // namespace

TEST(TasteBearbeiten, EnterAufDerLeerenZeileLegtAnUndOeffnetDasFeld) {
  const Datum heute = D(22, 12, 2026);
  struct Fall {
    const char* name;
    int spalte;
    const char* eingabe;  // nullptr: es öffnet sich kein Feld
    // A std::function, because the eDatum case captures today's date while the others capture
    // nothing.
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
    // Only nullptr leaves out the text and the closing Enter. An empty string still sends Enter,
    // since the field is open and waits for it: that is the case where the number stays 3.
    if (f.eingabe) u.tastatur.Text(f.eingabe).Enter();
    Bedienen(u, z);
    ASSERT_EQ(u.bestand.ArtikelAnzahl(), 4);
    const Artikel& a = u.bestand.ArtikelIn(4);
    f.pruefen(a);
    // From here on, the fields outside the chosen column are checked for what creation gives them:
    // the lowest free number, today as eDatum, no sale and no payout. The chosen column is left
    // out, as its input may have replaced that value.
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
  // The callback sits between the Enter that opens the field and the first character, the one
  // moment at which the field is open and still empty. Its 22 cells cover columns 6 to 27.
  t.Enter().Pruefen([&] {
    EXPECT_EQ(u.Zeile(6, 6, 22), std::string(22, ' '));
    for (int sp = 6; sp <= 27; ++sp) EXPECT_EQ(u.ZelleAn(sp, 6), (Zelle{' ', 15, 3, false})) << sp;
    EXPECT_EQ(u.konsole.CursorSpalte(), 6);
    EXPECT_EQ(u.konsole.CursorZeile(), 6);
  });
  t.Text("X").Enter();
  // One call uses up the whole script: the open field reads its own keys until Enter closes it.
  TasteBearbeiten(u.p, z);
  EXPECT_EQ(t.Uebrig(), 0u);
  EXPECT_EQ(u.bestand.ArtikelIn(1).Bezeichnung(), CP437("X"));  // der alte Text wird nicht angeboten
  EXPECT_EQ(z.Taste, taste::Enter);
}

// Rejected input leaves the old number 5 in place. Number 6 belongs to the second article, whose
// own number must not change either; "007" is read as 7.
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

// Unlike number and date, a price that is rejected does not keep its old value but becomes 0:
// "1000" turns 55 into 0. Of "1234567" the field takes six characters, and 123456 is still too
// large.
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
      // Both prices start different from 0 and from each other, so a 0 shows that the cell was
      // really overwritten, and a mix-up of the two columns is noticed.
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
  // The second article gives Runter a row to move to, so that the price in row 1 is read without
  // the cursor on it.
  KundinMit(u, {ArtikelMit(1, "a", 55, 66), ArtikelMit(2, "b")});
  Listenzustand z = Zustand();
  z.Spalte = 4;
  // The check below also reads the lines left and right of the cell, in columns 39 and 46, so the
  // table head is drawn first.
  Tabellenkopf(u.p, 'b');
  u.tastatur.Enter().Text("999.99").Enter().Runter();
  Bedienen(u, z);
  EXPECT_EQ(u.Zeile(6, 39, 8), "║999.99║");
  u.tastatur.Hoch().Enter().Text("1000").Enter().Runter();
  Bedienen(u, z);
  EXPECT_EQ(u.Zeile(6, 40, 6), "  0.00");
  // "  0.00" begins in column 40, so column 42 is its first digit; the two blanks before it would
  // say nothing about the text colour.
  EXPECT_EQ(u.ZelleAn(42, 6).vg, 12);
}

// Invalid input keeps the old date 9.9.2025. That includes "1.1.", which is not completed with the
// current year, and an empty field, which does not clear the date.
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
  // Runs the same inputs through eDatum, vDatum and zDatum, as all three cells follow the same
  // rule.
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
