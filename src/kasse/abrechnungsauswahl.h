// Welche Artikel in die Abrechnung eines Zeitraums gehören und in welcher
// Folge: die Regeln, nach denen der Bildschirm seine Durchläufe macht und
// die Ausfuhr einmal gelesene Artikel ordnet.
#pragma once

#include <cstddef>
#include <vector>

#include "store/datensatz.h"

// Ein Datum als Zahl zum Vergleichen: Tag + 32 × Monat + 416 × Jahr.
long double Tageszahl(Datum d);

// Der Verkaufstag eines Artikels als Tageszahl; 0 für einen unverkauften.
long double Verkaufstag(const Artikel& a);

// Ein Zeitraum ist gültig, wenn sein Ende nicht vor seinem Anfang liegt
// (ein Tag allein ist einer).
bool ZeitraumGueltig(Datum von, Datum bis);

// Der Zeitraum als Tageszahlen; von ist ein gültiges Datum (Tageszahl > 0).
class Abrechnungszeitraum {
 public:
  Abrechnungszeitraum(Datum von, Datum bis);
  // Der Stichtag des ersten Durchlaufs.
  long double Anfang() const { return anfang_; }
  // Ein Verkaufstag gehört dazu, wenn er gesetzt ist und zwischen Anfang
  // und Ende liegt, beide eingeschlossen; für den Bildschirm zugleich die
  // Frage, ob ein Stichtag noch einen Durchlauf bekommt.
  bool Enthaelt(long double tag) const { return tag != 0 && tag >= anfang_ && tag <= ende_; }

 private:
  long double anfang_;
  long double ende_;
};

// Ein Durchlauf über alle Artikel: er listet die des Stichtags und findet
// den nächsten Verkaufstag danach (0: keiner).
class Durchlauf {
 public:
  explicit Durchlauf(long double stichtag) : stichtag_(stichtag) {}
  // true, wenn der Artikel am Stichtag verkauft wurde; sonst merkt ein
  // späterer Verkaufstag sich als nächster Stichtag vor.
  bool Listet(const Artikel& a);
  long double NaechsterStichtag() const { return naechster_; }

 private:
  long double stichtag_;
  long double naechster_ = 0;
};

// Ein Posten der Abrechnung: Index des Kunden und des Artikels in seiner
// Liste.
struct Abrechnungsposten {
  std::size_t kunde;
  std::size_t artikel;
};

// Die Posten des Zeitraums aus den Artikeln aller Kunden (in der Folge von
// "Kunden.dat", jeder in der Folge seiner Datei), in der Folge der
// Durchläufe: nach Verkaufstag, an einem Tag nach der Folge der Kunden,
// bei einem Kunden nach der Folge seiner Datei.
std::vector<Abrechnungsposten> AbrechnungsFolge(const std::vector<std::vector<Artikel>>& artikelJeKunde,
                                                const Abrechnungszeitraum& zeitraum);
