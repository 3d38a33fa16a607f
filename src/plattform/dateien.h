// Die Dateischicht: prüft jeden Namen und baut aus den Schritten des
// Dateisystems (plattform/dateisystem.h) Laden mit Wiederholungen,
// atomares Speichern (einzeln über plattform/ersetzung.h oder als Stapel,
// plattform/stapel.h), Löschen, Anhängen, die Arbeitsdatei und die Sperre.
// Jede Operation gibt einen Fehlercode zurück (kOk; sonst 2, 3, 4, 5, 100,
// 101 wie beim Programmabbruch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plattform/dateisystem.h"
#include "plattform/ersetzung.h"

// Zwei Dateinamen, die sich nur in der Schreibweise der Buchstaben A–Z
// unterscheiden (so findet das Programm "2.DAT" unter "2.dat").
bool GleichOhneGross(std::string_view a, std::string_view b);
// Ein bloßer Dateiname: nicht leer, kein "/" oder "\", kein NUL, nicht "."
// oder "..".
bool BloserName(std::string_view name);
// Zusätzlich keiner der eigenen Dateinamen ("Kunden.dat", "rechen.dat",
// "LPT1", in jeder Schreibweise): so darf ein Artikeldatei-Name aus
// "Kunden.dat" heißen.
bool ArtikeldateiNameZulaessig(std::string_view name);

class Dateien {
 public:
  // Das Dateisystem muss die Dateischicht überleben.
  explicit Dateien(Dateisystem& dateisystem);
  ~Dateien();  // schließt eine offene Arbeitsdatei
  Dateien(const Dateien&) = delete;
  Dateien& operator=(const Dateien&) = delete;

  // Öffnet den Datenordner (mit Wiederholungen); Fehlercode. Jede andere
  // Operation tut das bei Bedarf selbst.
  Fehlercode Oeffnen();
  // Beratende Sperre auf den Ordner; false, wenn schon ein anderes
  // Programm im selben Ordner läuft.
  bool Sperren();
  // Entfernt übrig gebliebene eigene Temporärdateien (nur unter der Sperre).
  void TemporaereAufraeumen();

  // Ein Speichern, wie die Befehle es sehen: von EinheitBeginnen bis
  // EinheitBeenden sehen sie keinen Zwischenstand, nur den Stand davor oder
  // danach. Schachtelbar: nur die äußerste sperrt und gibt frei. Jedes
  // Speichern und Löschen (auch der Stapel) ist selbst eine. Fehlercode
  // des Sperrens; dann begann keine und EinheitBeenden entfällt.
  Fehlercode EinheitBeginnen();
  void EinheitBeenden();
  // Für einen Befehl: ob und wie oft das Programm speichert
  // (Dateisystem::SpeicherstandLesen); Fehlercode.
  Fehlercode SpeicherstandLesen(Speicherstand& stand);
  // Die Pause zwischen zwei Blicken (Dateisystem::Pause).
  void Pause(int ms) { fs_.Pause(ms); }
  // Prüft, ob der Ordner eine neue Datei annimmt, wie sie jedes Speichern
  // braucht: legt eine Temporärdatei an und entfernt sie wieder. Fehlercode
  // (5: der Ordner verweigert das Anlegen); dann bleibt nichts zurück, was
  // sich entfernen ließ.
  Fehlercode AnlegenPruefen();
  // Freier Platz im Ordner und die Blockgröße (Dateisystem::FreierPlatz);
  // Fehlercode.
  Fehlercode FreierPlatz(std::uint64_t& bytes, std::uint64_t& block);

  // Tatsächlicher Name im Ordner: der genaue Name, wenn er existiert, sonst
  // die eine Datei, die sich nur in der Groß-/Kleinschreibung unterscheidet,
  // sonst der genaue Name (für eine neue Datei).
  std::string Aufloesen(std::string_view name);

  // true, wenn eine Datei (kein Verzeichnis) dieses Namens existiert.
  bool Existiert(std::string_view name);
  // Legt eine leere Datei an (existierende bleiben); Fehlercode.
  Fehlercode LeerAnlegen(std::string_view name);
  // Liest die ganze Datei (mit Öffnungs-Wiederholungen); Fehlercode.
  Fehlercode Lesen(std::string_view name, std::string& inhalt);
  // Liest die Datei genau dieses Namens ganz, für die Befehle neben dem
  // Programm: kein Anlegen, keine Wiederholung (ein fehlender Name kommt
  // nicht von selbst wieder: das Programm ersetzt seine Dateien durch
  // rename), die Angaben der Datei dazu. Fehlercode (2: fehlt, 5: ein
  // Ordner); inhalt und angaben sind dann leer.
  Fehlercode NurLesen(std::string_view name, std::string& inhalt, Dateiangaben& angaben);
  // Lädt eine Datendatei: höchstens kapazitaet Bytes unmittelbar nach ziel.
  // Eine fehlende Datei wird erst leer angelegt; der genaue Name wird
  // einmal versucht, danach mit aufgelöster Schreibweise und
  // Wiederholungen. Fehlercode; ziel ist dann zum Teil überschrieben.
  Fehlercode Laden(std::string_view name, char* ziel, std::size_t kapazitaet, std::size_t& gelesen);
  // Ersetzt die Datei atomar (Ersetzung nach kDatendatei): Temporärdatei
  // im selben Ordner, fsync, Rechte der alten Datei, rename, fsync des
  // Ordners. Bei einem Fehler bleibt die alte Datei unverändert und die
  // Temporärdatei wird entfernt. Die alte Datei muss eine gewöhnliche sein
  // (ein Verweis: 3, ein Ordner, Rohr, Gerät oder Socket: 5); eine mit
  // mehreren harten Verweisen wird durch die neue ersetzt, die anderen
  // Namen behalten den alten Inhalt.
  Fehlercode Schreiben(std::string_view name, std::string_view inhalt);
  // Löscht die Datei; Fehlercode (2, wenn sie fehlt).
  Fehlercode Loeschen(std::string_view name);
  // Hängt Bytes an (legt die Datei bei Bedarf an); für "LPT1" und
  // "rechen.dat".
  Fehlercode Anhaengen(std::string_view name, std::string_view bytes);

  // Die Arbeitsdatei der Abrechnung ("rechen.dat"): offen vom Anlegen bis
  // zum Schließen, höchstens eine zur Zeit. Anlegen ersetzt eine vorhandene
  // Datei durch eine leere; Anfuegen schreibt alle Bytes oder nimmt einen
  // geschriebenen Teil zurück, so dass eine Wiederholung nichts doppelt
  // schreibt. Misslingt das Zurücknehmen, scheitert von da an jedes
  // Anfuegen bis zum nächsten Anlegen (mit dem Code des Zurücknehmens).
  // Fehlercode. (Umsetzung in plattform/arbeitsdatei.cpp.)
  Fehlercode ArbeitsdateiAnlegen(std::string_view name);
  Fehlercode ArbeitsdateiAnfuegen(std::string_view bytes);
  Fehlercode ArbeitsdateiSchliessen();

 private:
  friend class Stapel;

  // Ein Öffnen im Datenordner, bis es gelingt (Wiederholt).
  template <class Versuch>
  Fehlercode MitWiederholung(Versuch versuch) {
    return Wiederholt(fs_, kOeffnenVersuche, versuch);
  }

  // Öffnet den Ordner bei Bedarf; Fehlercode.
  Fehlercode Bereit();
  // Beginnt das Ersetzen von name nach kDatendatei (für Schreiben und den
  // Stapel); Fehlercode.
  Fehlercode ErsetzenAnfangen(Ersetzung& ersetzung, std::string_view name);
  // Schließt ein nur lesend geöffnetes Handle: es hat nichts
  // Ungeschriebenes, was es beim Schließen meldet, ändert nichts.
  void LesendSchliessen(int handle);
  // Liest aus dem offenen handle bis zum Ende oder bis hoechstens Bytes;
  // jedes Stück geht an nimm(zeiger, laenge). Fehlercode.
  template <class Nimm>
  Fehlercode Einlesen(int handle, std::size_t hoechstens, Nimm nimm);

  Dateisystem& fs_;
  bool offen_ = false;
  bool gesperrt_ = false;
  int einheiten_ = 0;             // so tief geschachtelt, 0: keine offen
  int arbeit_ = -1;               // Handle der Arbeitsdatei, -1: keine
  std::uint64_t arbeitLaenge_ = 0;  // so viele Bytes gelten in ihr
  Fehlercode arbeitKaputt_ = kOk;   // das Zurücknehmen misslang: sein Code
};

// Für ihre Lebensdauer eine Einheit (Dateien::EinheitBeginnen); begann sie
// nicht, sagt es Fehler().
class Speichereinheit {
 public:
  explicit Speichereinheit(Dateien& dateien) : dateien_(dateien), fehler_(dateien.EinheitBeginnen()) {}
  ~Speichereinheit() {
    if (fehler_ == kOk) dateien_.EinheitBeenden();
  }
  Speichereinheit(const Speichereinheit&) = delete;
  Speichereinheit& operator=(const Speichereinheit&) = delete;

  Fehlercode Fehler() const { return fehler_; }

 private:
  Dateien& dateien_;
  Fehlercode fehler_;
};
