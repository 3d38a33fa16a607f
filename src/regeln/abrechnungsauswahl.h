// Welche Artikel in die Abrechnung eines Zeitraums gehören und in welcher
// Folge: die Regeln, nach denen der Bildschirm seine Durchläufe macht und
// die Ausfuhr einmal gelesene Artikel ordnet.
#pragma once

#include <cstddef>
#include <vector>

#include "regeln/zeitraum.h"
#include "store/datensatz.h"

// Der Verkaufstag eines Artikels als Tageszahl; 0 für einen unverkauften.
long double Verkaufstag(const Artikel& a);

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

// Die drei Summen der Abrechnung, Posten für Posten in ihrer Folge
// aufaddiert (Real48 auf long double erweitert); der Gewinn ist die
// Differenz der ungerundeten Summen, gerundet wird erst beim Schreiben.
struct Abrechnungssummen {
  long zahl = 0;
  long double einnahmen = 0;  // Σ vPreis
  long double ausgaben = 0;   // Σ ePreis, der Anteil der Kunden
  void Hinzu(const Artikel& a) {
    ++zahl;
    einnahmen += a.vPreis();
    ausgaben += a.ePreis();
  }
  long double Gewinn() const { return einnahmen - ausgaben; }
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
