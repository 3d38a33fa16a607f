// Der Datenbestand: Kundentabelle (Plätze 1–2001), Artikeltabelle (Plätze
// 1–1000), AktuellerKunde und die Operationen, die Sätze zwischen Dateien
// und Tabellen bewegen. Eine Tabelle endet am ersten Satz mit Nummer 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "store/datensatz.h"

class Dateien;
class Kalender;
class Stapel;

inline constexpr int kMaxKunden = 2000;
inline constexpr int kMaxArtikel = 999;

// Wie viele Sätze zu groesse Bytes eine Datei von laenge Bytes der Tabelle
// gibt: höchstens grenze. Endet sie vor der Grenze mit einem
// unvollständigen Satz, ist das ein Lesefehler; anzahl gilt auch dann.
// Fehlercode.
int SatzAnzahl(std::size_t laenge, std::size_t groesse, int grenze, std::size_t& anzahl);

class Bestand {
 public:
  Bestand(Dateien& dateien, Kalender& kalender);
  ~Bestand();  // verwirft Vorgemerktes, das nie festgeschrieben wurde
  Bestand(const Bestand&) = delete;
  Bestand& operator=(const Bestand&) = delete;

  // Plätze ab 1; Kunde 1..2001, Artikel 1..1000.
  Kunde& KundeIn(int platz);
  const Kunde& KundeIn(int platz) const;
  Artikel& ArtikelIn(int platz);
  const Artikel& ArtikelIn(int platz) const;

  // Platz des Endesatzes (Anzahl + 1).
  int KundenEnde() const;
  int ArtikelEnde() const;
  int KundenAnzahl() const { return KundenEnde() - 1; }
  int ArtikelAnzahl() const { return ArtikelEnde() - 1; }

  // Entfernt den Satz auf platz: jeder spätere rückt, in seiner Folge,
  // einen Platz vor, der Endesatz zuletzt; sein alter Platz wird geleert.
  void KundeEntfernen(int platz);
  void ArtikelEntfernen(int platz);

  // Platz des ersten Kunden mit dieser Nummer, 0 wenn keiner.
  int KundenPlatz(std::int16_t nummer) const;
  int ArtikelPlatz(std::int16_t nr) const;

  std::int16_t AktuellerKunde = 0;

  void DatenNeuLaden();
  void ArtikelFreigeben();
  void KundenLaden();
  void KundenSpeichern();
  // Artikeldateien heißen, wie sie im Satz stehen: CP437 (Kunde::Artikeldatei).
  void ArtikelLaden(const Cp437Text& name);
  void ArtikelSpeichern(const Cp437Text& name);
  // Löscht eine Artikeldatei (Namensprüfung, Auflösung der Schreibweise);
  // ein Fehler endet über FehlerAbbruch.
  void ArtikeldateiLoeschen(const Cp437Text& name);

  // Gesammeltes Speichern (Artikel löschen): ArtikelVormerken schreibt die
  // Artikeltabelle wie ArtikelSpeichern, aber in die Temporärdatei eines
  // Stapels (plattform/stapel.h); belegt er seine Grenze, wird er gleich
  // festgeschrieben, den Rest schreibt VormerkungenFestschreiben fest. Ein
  // Fehler endet über FehlerAbbruch mit "ArtikelSpeichern <Datei>", und
  // zwar, wie beim einzelnen Speichern, mit der ersten Datei, die nicht
  // gespeichert ist: was davor vorgemerkt war, wird erst festgeschrieben.
  // Ebenso vor jedem anderen FehlerAbbruch des Bestands. Jedes andere
  // Speichern oder Löschen schreibt vorher fest, ein Laden, wenn seine
  // Datei vorgemerkt ist: so sieht niemand einen veralteten Stand.
  void ArtikelVormerken(const Cp437Text& name);
  void VormerkungenFestschreiben();
  // Grenze eines Stapels in Bytes (sonst Stapel::kGrenze).
  void StapelGrenzeSetzen(std::size_t bytes);

  // Wie frisch angelegt, ohne die Tabellen neu zu belegen: Vorgemerktes
  // verworfen (wie beim Abbau), beide Tabellen ganz leer, auch hinter dem
  // Endesatz, kein aktueller Kunde, die gewöhnliche Stapelgrenze.
  void Zuruecksetzen();

  std::int16_t FreieKundennummer() const;
  bool KundennummerFrei(std::int16_t n) const;
  std::int16_t FreieArtikelnummer() const;
  bool ArtikelnummerFrei(std::int16_t n) const;

  Datum HeuteDatum() const;
  void SystemdatumSetzen(Datum d);

  Dateien& DateienSchicht() { return dateien_; }

  // Für ihre Lebensdauer gilt alles, was der Bestand speichert und löscht,
  // den Befehlen als ein Speichern (Dateien::EinheitBeginnen): Artikel
  // löschen, Kundennummer ändern, Kunde löschen. Sie sehen den Stand davor
  // oder danach. Scheitert das Sperren, endet es über FehlerAbbruch.
  class Einheit {
   public:
    explicit Einheit(Bestand& bestand);
    ~Einheit();
    Einheit(const Einheit&) = delete;
    Einheit& operator=(const Einheit&) = delete;

   private:
    Bestand& bestand_;
  };

 private:
  // FehlerAbbruch, nachdem Vorgemerktes festgeschrieben ist.
  [[noreturn]] void Abbrechen(int code, const Cp437Text& ort);

  Dateien& dateien_;
  Kalender& kalender_;
  std::unique_ptr<Stapel> stapel_;
  std::vector<Kunde> kunden_;      // 2001 Plätze
  std::vector<Artikel> artikel_;   // 1000 Plätze
};
