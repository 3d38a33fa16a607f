// Das Dateisystem eines Ordners (des Datenordners, des Ziels eines
// Befehls): die einfachen Schritte, aus denen die Dateischicht
// (plattform/dateien.h, plattform/ersetzung.h) Laden, atomares Ersetzen,
// Löschen und die Sperre baut. Die echte Umsetzung ist OrdnerDateisystem;
// ein Test setzt eine eigene dazwischen und ersetzt jeden Schritt einzeln.
//
// Jeder Name ist ein bloßer Name im Ordner (geprüft hat ihn der Aufrufer).
// Ein Handle ist eine Zahl ab 0, die die Umsetzung vergibt; es gilt vom
// Öffnen bis zum Schließen. Jede Operation gibt einen Fehlercode aus der
// Tabelle unten zurück (kOk: gelungen); was sie im Fehlerfall hinterlässt,
// steht bei ihr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Das Ergebnis jedes Schritts, der scheitern kann: kOk oder einer der
// Codes unten, dieselben Zahlen, die der Programmabbruch und der Status
// eines Befehls zeigen. Wer einen bekommt, muss ihn ansehen; als Zahl geht
// er an Meldungen weiter, aus einer Zahl entsteht er nur ausdrücklich.
class [[nodiscard]] Fehlercode {
 public:
  constexpr Fehlercode() = default;  // kOk
  constexpr explicit Fehlercode(int code) : code_(code) {}
  constexpr operator int() const { return code_; }

 private:
  int code_ = 0;
};

inline constexpr Fehlercode kOk{0};
inline constexpr Fehlercode kNichtGefunden{2};      // ENOENT
inline constexpr Fehlercode kPfadNichtGefunden{3};  // ENOTDIR, ENAMETOOLONG, ELOOP, unzulässiger Name
inline constexpr Fehlercode kZuVieleDateien{4};     // EMFILE, ENFILE
inline constexpr Fehlercode kZugriffVerweigert{5};  // EACCES, EPERM, EISDIR, EROFS, sonstige
inline constexpr Fehlercode kLesefehler{100};       // unvollständiger Satz, Lesen gescheitert
inline constexpr Fehlercode kSchreibfehler{101};    // ENOSPC, EDQUOT, EFBIG, kurzes Schreiben
// EEXIST beim Umbenennen ohne Ersetzen: der Name ist schon vergeben. Nur
// ein Hinweis an den Aufrufer, der einen anderen Namen wählt; als Status
// oder in einer Meldung erscheint er nie.
inline constexpr Fehlercode kVorhanden{80};

// errno eines Öffnens, Anlegens, Umbenennens oder Löschens → Fehlercode.
Fehlercode FehlercodeOeffnen(int err);
// errno eines Schreibens, Sicherns oder Schließens → Fehlercode.
Fehlercode FehlercodeSchreiben(int err);

// Anfang der Namen eigener Temporärdateien im Datenordner.
inline constexpr std::string_view kTempPraefix = ".bestand-tmp-";

// Wozu eine Datei geöffnet wird. Eine Datendatei ("Kunden.dat", die
// Artikeldateien, "rechen.dat", die Temporärdateien) ist eine gewöhnliche
// Datei: jede Art außer kAnhaengen folgt keinem Verweis (ein Verweis: 3),
// öffnet ohne zu warten und prüft, was sie geöffnet hat, bevor ein Byte
// gelesen oder geschrieben wird; ein Rohr, Gerät, Socket oder Ordner an
// ihrer Stelle ist 5.
enum class Oeffnung {
  kLesen,        // vorhandene Datei lesen
  kLeerAnlegen,  // leer anlegen, wenn sie fehlt, sonst unberührt lassen;
                 // nur lesend
  kAnhaengen,    // der Drucker "LPT1": schreiben ans Ende; folgt Verweisen,
                 // jede Dateiart; legt nur eine fehlende Datei selbst an,
                 // nie das Ziel eines verwaisten Verweises (3). Wartet nie:
                 // ein Rohr ohne Leser ist 5, ein Gerät, das nichts mehr
                 // annimmt, lässt das Schreiben scheitern (101)
  kErsetzen,     // anlegen oder auf Länge 0 kürzen, dann schreiben
  kPruefen,      // nur prüfen, ob die vorhandene Datei beschrieben werden
                 // darf: schreibend geöffnet, nichts verändert
};

enum class Verweis { kFolgen, kNichtFolgen };

// Was Status über einen Namen weiß.
struct Dateiangaben {
  bool ordner = false;
  bool gewoehnlich = false;  // eine gewöhnliche Datei (kein Ordner, Verweis, Gerät)
  bool verweis = false;      // ein Verweis (nur ohne Folgen zu sehen)
  std::uint32_t rechte = 0;  // Rechtebits (07777)
  std::uint32_t besitzer = 0;
  std::uint32_t gruppe = 0;
  std::int64_t geaendert = 0;  // Änderungszeit, Sekunden seit 1970
  // Gleiches Gerät und gleicher Knoten: dieselbe Datei, derselbe Ordner.
  std::uint64_t geraet = 0;
  std::uint64_t knoten = 0;
};

// Was ein Befehl über das Speichern des Programms im Ordner weiß
// (SpeicherstandLesen). Zwei gleiche Stände vor und nach einem Lesen, der
// erste ohne laufendes Speichern: dazwischen hat kein Programm gespeichert.
struct Speicherstand {
  bool speichert = false;     // ein Programm speichert gerade
  std::uint64_t zaehler = 0;  // sein letztes begonnenes Speichern; 0: keins
                              // (kein Programm oder noch nichts gespeichert)
  bool operator==(const Speicherstand&) const = default;
};

class Dateisystem {
 public:
  virtual ~Dateisystem() = default;

  // Öffnet den Ordner selbst; ein zweiter Aufruf nach Erfolg tut
  // nichts. Fehlercode des Öffnens (2: kein solcher Ordner); dann gelingt
  // keine andere Operation.
  virtual Fehlercode OrdnerOeffnen() = 0;

  // Öffnet name; handle gilt nur bei kOk. Fehlercode des Öffnens; eine
  // Datei, die nicht geöffnet wurde, ist unverändert (kLeerAnlegen und
  // kAnhaengen legen sie dann auch nicht an).
  virtual Fehlercode Oeffnen(std::string_view name, Oeffnung art, int& handle) = 0;
  // Legt eine neue, leere Datei zum Schreiben an, unter einem frischen
  // Namen, der mit kTempPraefix beginnt; name erhält ihn. Fehlercode des
  // Anlegens; dann entsteht keine Datei.
  virtual Fehlercode TempAnlegen(std::string& name, int& handle) = 0;

  // Liest mit einem Aufruf bis zu hoechstens Bytes nach ziel; gelesen = 0
  // am Dateiende. Fehler: 5 bei einem Ordner, sonst 100; gelesen ist dann 0.
  virtual Fehlercode Lesen(int handle, char* ziel, std::size_t hoechstens, std::size_t& gelesen) = 0;
  // Schreibt alle Bytes an die Schreibstelle. Fehler (FehlercodeSchreiben,
  // 101 auch, wenn kein Byte mehr angenommen wird): ein Teil kann
  // geschrieben sein, die Schreibstelle steht dahinter.
  virtual Fehlercode Schreiben(int handle, std::string_view bytes) = 0;
  // Kürzt die Datei auf laenge Bytes; das nächste Schreiben beginnt dort.
  // Fehler: FehlercodeSchreiben; Länge und Schreibstelle sind dann offen.
  virtual Fehlercode Kuerzen(int handle, std::uint64_t laenge) = 0;
  // Bringt den Inhalt auf den Datenträger (fsync). Ein Dateisystem ohne
  // fsync gilt als gesichert. Fehler: FehlercodeSchreiben; was schon
  // geschrieben war, ist dann vielleicht nicht dauerhaft.
  virtual Fehlercode Sichern(int handle) = 0;
  // Gibt der Datei Besitzer und Rechtebits von vorbild, soweit das
  // Dateisystem es erlaubt; scheitert nie sichtbar.
  virtual void RechteUebernehmen(int handle, const Dateiangaben& vorbild) = 0;
  // Schließt das Handle, auch im Fehlerfall. Fehler: FehlercodeSchreiben
  // (manche Dateisysteme melden einen vollen Datenträger erst hier).
  virtual Fehlercode Schliessen(int handle) = 0;

  // Angaben über name; folgt Verweisen oder nicht. Fehlercode des Öffnens
  // (2: es gibt ihn nicht); angaben sind dann leer.
  virtual Fehlercode Status(std::string_view name, Verweis verweis, Dateiangaben& angaben) = 0;
  // Angaben über den Ordner selbst, wie sein Pfad ihn jetzt nennt (auch
  // ungeöffnet): so erkennt ein Befehl, ob sein Ziel im Datenordner liegt.
  // Fehlercode des Öffnens; angaben sind dann leer.
  virtual Fehlercode OrdnerStatus(Dateiangaben& angaben) = 0;
  // Ob dieser Prozess name beschreiben darf (nach seinen wirksamen Rechten,
  // durch Verweise hindurch), ohne es zu öffnen. Fehlercode des Öffnens.
  virtual Fehlercode Schreibrecht(std::string_view name) = 0;
  // Besitzer, Gruppe und Rechte, die eine neue Datei mit diesen Rechten
  // bekäme: der Prozess als Besitzer, rechte ohne die Bits der umask.
  virtual Dateiangaben NeueAngaben(std::uint32_t rechte) = 0;
  // Benennt alt in neu um; eine Datei neu wird dabei in einem Schritt
  // ersetzt (rename). Fehlercode des Öffnens; beide bleiben dann, wie sie
  // waren.
  virtual Fehlercode Umbenennen(std::string_view alt, std::string_view neu) = 0;
  // Benennt alt in neu um, nur wenn es neu (auch als Verweis) nicht gibt:
  // nie wird dabei eine Datei ersetzt. kVorhanden, wenn neu besteht; sonst
  // Fehlercode des Öffnens. Bei jedem Fehler bleiben beide, wie sie waren.
  virtual Fehlercode UmbenennenOhneErsetzen(std::string_view alt, std::string_view neu) = 0;
  // Entfernt die Datei name (kein Ordner: 5). Fehlercode des Öffnens; die
  // Datei bleibt dann.
  virtual Fehlercode Loeschen(std::string_view name) = 0;
  // Die Namen aller Einträge des Ordners ohne "." und "..", in der Folge
  // des Dateisystems. Fehler: Fehlercode des Öffnens, namen leer.
  virtual Fehlercode Eintraege(std::vector<std::string>& namen) = 0;
  // Macht Anlegen, Umbenennen und Löschen im Ordner dauerhaft (fsync des
  // Ordners; ein Dateisystem ohne das gilt als gesichert). Fehler:
  // FehlercodeSchreiben.
  virtual Fehlercode OrdnerSichern() = 0;
  // Macht den Inhalt jeder Datei des Dateisystems, auf dem der Ordner
  // liegt, dauerhaft, auch geschlossener (syncfs): für den Inhalt wie
  // Sichern auf jeder, in einem Aufruf. Die Einträge des Ordners verspricht
  // es nicht (dafür OrdnerSichern). Fehler: FehlercodeSchreiben; was
  // geschrieben war, ist dann vielleicht nicht dauerhaft.
  virtual Fehlercode DateisystemSichern() = 0;

  // Freier Platz des Dateisystems, auf dem der Ordner liegt, soweit ein
  // Programm ohne Sonderrechte ihn nutzen darf (statvfs: f_bavail ×
  // f_frsize), und die Größe eines Blocks, in dem es Dateien belegt.
  // Fehlercode des Öffnens (etwa ein Dateisystem, das die Abfrage nicht
  // kennt); bytes und block sind dann 0.
  virtual Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block) = 0;

  // Beratende Sperre auf den Ordner (nicht auf eine Datei: Umbenennen
  // ersetzt die Dateien und nähme sie mit). true, wenn dieser Prozess sie
  // hält; false, wenn ein anderes Programm sie hat oder der Ordner nicht
  // offen ist. Sie endet mit dem Dateisystem.
  virtual bool Sperren() = 0;

  // ---- Ganze Stände für die Befehle ----
  // Das Programm zeigt jedes Speichern am Ordner selbst an, mit geteilten
  // Sperren auf Bereichen des Ordners (nicht auf einer Datei, nicht als
  // eigene Datei): sie vergehen mit dem Prozess, hinterlassen nichts und
  // halten es nie auf. Ein Befehl liest sie nur.
  //
  // Ein Speichern beginnt: die Marke "speichert" und ein neuer Zähler,
  // der mit jedem Programmlauf anders beginnt. Fehlercode des Sperrens;
  // dann ist nichts angezeigt. Ein Dateisystem ohne solche Sperren zeigt
  // nichts an und gilt als gelungen.
  [[nodiscard]] virtual Fehlercode SpeichernSperren() = 0;
  // Das Speichern ist zu Ende: die Marke fällt, der Zähler bleibt.
  [[nodiscard]] virtual Fehlercode SpeichernFreigeben() = 0;
  // Ein Befehl: erst den Zähler, dann die Marke, ohne zu warten und ohne
  // etwas zu ändern (der Ordner auch ungesperrt). Fehlercode; stand ist
  // dann leer.
  [[nodiscard]] virtual Fehlercode SpeicherstandLesen(Speicherstand& stand) = 0;

  // Die Pause zwischen zwei Versuchen; ein Signal verkürzt sie nicht.
  virtual void Pause(int ms) = 0;
};
