// Die Dateischicht: der einzige Ort, der das Dateisystem berührt. Alle
// Namen sind bloße Dateinamen im Datenordner und werden relativ zu dessen
// Verzeichnis-Handle geöffnet. Jede Operation gibt einen Fehlercode zurück
// (0 = in Ordnung; sonst 2, 3, 4, 5, 100, 101 wie beim Programmabbruch).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Fehlercodes der Dateischicht.
inline constexpr int kOk = 0;
inline constexpr int kNichtGefunden = 2;      // ENOENT
inline constexpr int kPfadNichtGefunden = 3;  // ENOTDIR, ENAMETOOLONG, ELOOP, unzulässiger Name
inline constexpr int kZuVieleDateien = 4;     // EMFILE, ENFILE
inline constexpr int kZugriffVerweigert = 5;  // EACCES, EPERM, EISDIR, EROFS, sonstige
inline constexpr int kLesefehler = 100;       // unvollständiger Satz
inline constexpr int kSchreibfehler = 101;    // ENOSPC, EDQUOT, EFBIG, kurzes Schreiben

// errno eines Öffnens oder Anlegens → Fehlercode.
int FehlercodeOeffnen(int err);
// errno eines Schreibens → Fehlercode.
int FehlercodeSchreiben(int err);

// Ein bloßer Dateiname: nicht leer, kein "/" oder "\", kein NUL, nicht "."
// oder "..".
bool BloserName(std::string_view name);
// Zusätzlich keiner der eigenen Dateinamen ("Kunden.dat", "rechen.dat",
// "LPT1", in jeder Schreibweise): so darf ein Artikeldatei-Name aus
// "Kunden.dat" heißen.
bool ArtikeldateiNameZulaessig(std::string_view name);

class Dateien {
 public:
  // ordner: der Datenordner ("." im Programm, ein Temp-Ordner im Test).
  explicit Dateien(std::string ordner);
  virtual ~Dateien();
  Dateien(const Dateien&) = delete;
  Dateien& operator=(const Dateien&) = delete;

  // Öffnet das Verzeichnis-Handle; Fehlercode.
  int Oeffnen();
  // Beratende Sperre (flock) auf den Ordner selbst; false, wenn schon ein
  // anderes Programm im selben Ordner läuft.
  bool Sperren();
  // Entfernt übrig gebliebene eigene Temporärdateien (nur unter der Sperre).
  void TemporaereAufraeumen();

  // Tatsächlicher Name im Ordner: der genaue Name, wenn er existiert, sonst
  // die eine Datei, die sich nur in der Groß-/Kleinschreibung unterscheidet,
  // sonst der genaue Name (für eine neue Datei).
  std::string Aufloesen(std::string_view name);

  // true, wenn eine Datei (kein Verzeichnis) dieses Namens existiert.
  virtual bool Existiert(std::string_view name);
  // Legt eine leere Datei an (existierende bleiben); Fehlercode.
  virtual int LeerAnlegen(std::string_view name);
  // Liest die ganze Datei (mit Öffnungs-Wiederholungen); Fehlercode.
  virtual int Lesen(std::string_view name, std::string& inhalt);
  // Ersetzt die Datei atomar: Temporärdatei im selben Ordner, fsync,
  // Rechte der alten Datei, rename, fsync des Ordners. Bei einem Fehler
  // bleibt die alte Datei unverändert und die Temporärdatei wird entfernt.
  virtual int Schreiben(std::string_view name, std::string_view inhalt);
  // Liest höchstens kapazitaet Bytes der Datei dieses genauen Namens nach
  // ziel, ohne Wiederholung und ohne Anlegen; Fehlercode (2: fehlt).
  virtual int LesenIn(std::string_view name, char* ziel, std::size_t kapazitaet, std::size_t& gelesen);
  // Löscht die Datei; Fehlercode (2, wenn sie fehlt).
  virtual int Loeschen(std::string_view name);
  // Hängt Bytes an (legt die Datei bei Bedarf an); für "LPT1" und
  // "rechen.dat".
  virtual int Anhaengen(std::string_view name, std::string_view bytes);

  // Die Arbeitsdatei der Abrechnung ("rechen.dat"): offen vom Anlegen bis
  // zum Schließen, höchstens eine zur Zeit. Anlegen ersetzt eine vorhandene
  // Datei durch eine leere; Anfuegen schreibt alle Bytes oder nimmt einen
  // geschriebenen Teil zurück, so dass eine Wiederholung nichts doppelt
  // schreibt. Fehlercode. (Umsetzung in store/arbeitsdatei.cpp.)
  virtual int ArbeitsdateiAnlegen(std::string_view name);
  virtual int ArbeitsdateiAnfuegen(std::string_view bytes);
  virtual int ArbeitsdateiSchliessen();

  const std::string& Ordner() const { return ordner_; }
  int Handle() const { return fd_; }

 private:
  // Öffnet das Verzeichnis-Handle bei Bedarf; Fehlercode.
  int Bereit();
  // Namen aller Einträge des Ordners (ohne "." und "..").
  std::vector<std::string> Eintraege();
  // fsync des Ordners nach rename, Anlegen oder Löschen; Fehlercode.
  int OrdnerSichern();

  std::string ordner_;
  int fd_ = -1;
  bool gesperrt_ = false;

  // Die offene Arbeitsdatei; schließt sich mit dem Objekt.
  struct Arbeitsdatei {
    int fd = -1;
    long long laenge = 0;
    ~Arbeitsdatei();
  };
  Arbeitsdatei arbeit_;
};

// Anfang der Namen eigener Temporärdateien im Datenordner.
inline constexpr std::string_view kTempPraefix = ".bestand-tmp-";
