// Bedienschritte der Terminaltests: Menüs und Knöpfe abwarten und wählen,
// Felder füllen, Datumsprüfung, Kundenwahl und Artikelliste; dazu ein
// Datenordner, ausführbare Skripte und ein Ersatz-"lp".
//
// Die Schritte prüfen mit ASSERT_*: wer danach nicht weiterbedienen will,
// ruft sie in ASSERT_NO_FATAL_FAILURE auf.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/datensatz.h"
#include "support/tmux.h"
#include "support/umgebung.h"

// Terminalfarben: cyan der gewählte Knopf und das offene Feld, braun die
// übrigen Knöpfe und die Cursorzelle der Tabelle.
inline constexpr int kCyan = 6;
inline constexpr int kBraun = 3;

inline constexpr std::chrono::milliseconds kWartezeit = std::chrono::seconds(10);

inline const std::string kDatumFrage = "Ist dieses Datum korrekt? : ";
inline const std::string kHauptmenue = "H A U P T M E N Ü";
inline const std::string kKundenmenue = "K U N D E N M E N Ü";
inline const std::string kArtikelmenue = "A R T I K E L M E N Ü";
inline const std::string kNormaleListe = "Liste editieren Ein-u.Verkauf";
inline const std::string kAlleArtikel = "Liste aller Artikel  ESC to Exit";
// Zeile 2 des Hauptmenüs, genau 79 Zeichen.
inline const std::string kHauptmenueZeile = std::string(30, '*') + " " + kHauptmenue + " " + std::string(30, '*');

// ---- Bildschirm ----

// Steht die Überschrift in Zeile 2 (zwischen Leerzeichen)?
bool UeberschriftIst(Tmux& t, const std::string& ueberschrift);
// Ist Knopf k (Zeile 2k + 6) gewählt, also cyan (Spalten 24 und 26), auf
// einem Terminal ohne Farben invers?
bool KnopfGewaehlt(Tmux& t, int knopf);
// Wartet, bis die Zelle diesen Hintergrund hat; false nach der Wartezeit.
bool Hintergrund(Tmux& t, int spalte, int zeile, int farbe, std::chrono::milliseconds dauer = kWartezeit);

// ---- Menüs ----

// Ein Menü wartet auf eine Taste: Überschrift da, Knopf k gewählt und der
// Cursor hinter dessen Schatten.
void MenueAbwarten(Tmux& t, const std::string& ueberschrift, int knopf,
                   std::chrono::milliseconds dauer = kWartezeit);
// Eine Pfeiltaste ("Up", "Down") im Menü; danach ist Knopf nach gewählt.
void KnopfWechseln(Tmux& t, const std::string& ueberschrift, const std::string& taste, int nach);
// Von Knopf von Schritt für Schritt (ab- oder aufwärts) zu Knopf nach und
// mit Enter wählen.
void KnopfWaehlen(Tmux& t, const std::string& ueberschrift, int von, int nach);

// ---- Felder ----

// Wartet, bis der Cursor an (spalte, zeile) steht: Felder verwerfen, was
// vorher getippt wurde.
void CursorAbwarten(Tmux& t, int spalte, int zeile);
// Tippt text, sobald der Cursor am Anfang des Felds steht, wartet auf das
// Echo und schließt mit Enter.
void Eingeben(Tmux& t, const std::string& text, int spalte, int zeile);

// ---- Abläufe ----

// Die Frage der Datumsprüfung abwarten und mit Enter bestätigen.
void DatumBestaetigen(Tmux& t);
// Das Hauptmenü steht: Überschrift, erster und letzter Knopf.
void HauptmenueAbwarten(Tmux& t);
// Nach dem Start: Datum bestätigen, bis das Hauptmenü steht.
void BisZumHauptmenue(Tmux& t);
// Nach dem Start: bis ins Kundenmenü, Knopf 1 gewählt.
void BisZumKundenmenue(Tmux& t);

// Im Kundenmenü (Knopf von gewählt) "Kunde nach Nummer auswählen"; danach
// wartet das Feld der Kundennummer.
void BisZurKundennummer(Tmux& t, int von = 1);
// Ebenso und die Nummer eingeben; danach steht wieder das Kundenmenü,
// Knopf 2 gewählt. Die Fußzeile prüft der Test.
void KundeNachNummer(Tmux& t, const std::string& nummer, int von = 1);

// Vom Hauptmenü (Knopf von gewählt): Artikelmenü, normale Liste, alle
// Artikel; danach steht die Liste, der Cursor auf der ersten Bezeichnung.
void ArtikellisteOeffnen(Tmux& t, int von = 1);
// Vom Hauptmenü (Knopf 1): den Kunden nach Nummer wählen, seine Fußzeile
// abwarten, zurück und seine Artikelliste öffnen.
void ArtikellisteVon(Tmux& t, const std::string& nummer, const std::string& fusszeile);
// In der Liste auf der leeren Zeile z (Cursor braun auf der Bezeichnung):
// Enter öffnet das Feld (cyan), die Bezeichnung samt Echo, Enter.
void BezeichnungEingeben(Tmux& t, int zeile, const std::string& bezeichnung);

// ---- Ende ----

// Das Programm endet mit diesem Status (128 + n nach Signal n).
void EndeAbwarten(Tmux& t, int status);
// Die Terminaleinstellungen sind wieder wie vor dem Start.
void TerminalWieVorher(Tmux& t);
// Esc im Hauptmenü: Ende mit Status 0.
void MitEscBeenden(Tmux& t);
// Esc aus einem Untermenü ins Hauptmenü (Knopf 1), dann Esc: Ende mit 0.
void ZurueckUndBeenden(Tmux& t);
// Schickt dem Programm das Signal.
void SignalSenden(Tmux& t, int signal);

// ---- Dateien ----

// Kunden.dat aus kunden, dazu je Eintrag die Artikeldatei
// "<Kundennummer>.dat"; andere Artikeldateien entstehen nicht.
void BestandAnlegen(const TempOrdner& ordner, const std::vector<Kunde>& kunden,
                    const std::vector<std::pair<int, std::vector<Artikel>>>& artikel = {});
// Die beiden Kunden der Listentests: Hans Vorher (3), Erika Muster (7).
std::vector<Kunde> HansUndErika();
// Ein ausführbares Shell-Skript name im Ordner.
void SkriptAnlegen(const TempOrdner& ordner, const std::string& name, const std::string& rumpf);
// Ein Ersatz-"lp" im Ordner werkzeug (vorn in den PATH): jeder Auftrag
// ersetzt die Datei druck, anhaengen: er kommt hinten an. Er entsteht
// erst daneben und wird dann umbenannt; wer auf die Datei wartet, liest
// nie einen halben Auftrag.
void ErsatzLp(const TempOrdner& werkzeug, const std::filesystem::path& druck, bool anhaengen = false);
// Inhalt einer Datei, leer, wenn es sie nicht gibt.
std::string DateiLesen(const std::filesystem::path& pfad);

// ---- Datum ----

// Das heutige Datum der Uhr, wie das Programm es liest.
Datum Heute();
// "TT.MM.JJJJ" mit Leerzeichen statt führender Nullen (Tabellen, Titelzeile).
std::string SollDatumZelle(Datum d);
// "T.M.JJJJ" ohne Auffüllen (Ausdrucke).
std::string SollDatumKurz(Datum d);
