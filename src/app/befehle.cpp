// Die Befehle: Befehlszeile lesen, den Datenordner lesen, CSV oder
// Archiv schreiben, Fehler als eine Zeile melden.
#include "app/befehle.h"

#include <string_view>

#include "app/befehlsfehler.h"
#include "app/export.h"
#include "app/sichern.h"
#include "plattform/ausgabe.h"
#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "plattform/ersetzung.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/senke.h"
#include "plattform/zieldatei.h"
#include "regeln/datum.h"
#include "regeln/zeitraum.h"
#include "store/bestandsabzug.h"

#ifndef BESTAND_VERSION
#define BESTAND_VERSION "?"
#endif

namespace {

Befehl Falsch(std::string fehler) {
  Befehl b;
  b.art = Befehlsart::Falsch;
  b.fehler = std::move(fehler);
  return b;
}

// Ein Datum wie im Datumsfeld: ein Komma zählt als Punkt.
bool DatumLesen(std::string text, Datum& d) {
  for (char& c : text)
    if (c == ',') c = '.';
  // Nur Ziffern und Punkte gelten; alles andere wird "?" und scheitert.
  return DatumAusText(CP437(text), d);
}

// export ART [VON BIS] [-o DATEI], die Option an beliebiger Stelle.
Befehl ExportLesen(const std::vector<std::string>& a) {
  Befehl b;
  std::vector<std::string> werte;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "-o") {
      if (b.inDatei) return Falsch("-o ist doppelt angegeben.");
      if (i + 1 >= a.size() || a[i + 1].empty()) return Falsch("nach -o fehlt der Dateiname.");
      b.inDatei = true;
      b.ausgabe = a[++i];
    } else if (a[i].size() > 1 && a[i][0] == '-') {
      return Falsch("unbekannte Option „" + a[i] + "“.");
    } else {
      werte.push_back(a[i]);
    }
  }
  if (werte.empty()) return Falsch("export braucht kunden, artikel oder abrechnung.");
  const std::string& art = werte[0];
  const std::size_t erwartet = art == "abrechnung" ? 3 : 1;
  if (art == "kunden") b.art = Befehlsart::ExportKunden;
  else if (art == "artikel") b.art = Befehlsart::ExportArtikel;
  else if (art == "abrechnung") b.art = Befehlsart::ExportAbrechnung;
  else return Falsch("unbekannte Ausfuhr „" + art + "“.");
  if (werte.size() != erwartet)
    return Falsch(erwartet == 3 ? "export abrechnung braucht VON und BIS." : "zu viele Argumente.");
  if (b.art == Befehlsart::ExportAbrechnung) {
    if (!DatumLesen(werte[1], b.von)) return Falsch("„" + werte[1] + "“ ist kein gültiges Datum (T.M.JJJJ).");
    if (!DatumLesen(werte[2], b.bis)) return Falsch("„" + werte[2] + "“ ist kein gültiges Datum (T.M.JJJJ).");
    if (!ZeitraumGueltig(b.von, b.bis)) return Falsch("Der angegebene Zeitraum ist ungültig.");
  }
  return b;
}

int Melden(const Befehlsumgebung& u, const Befehlsfehler& f) {
  UngeprueftSchreiben(u.err, Fehlerzeile(f) + "\n");
  return f.code;
}

// Schreibt text atomar als ziel über das Dateisystem seines Ordners;
// istOrdner: das Ziel war ein Ordner (auch durch einen Verweis).
Fehlercode InZieldatei(Dateisystem& ordner, const Zielpfad& ziel, std::string_view text, bool& istOrdner) {
  istOrdner = false;
  if (Fehlercode code = ZielordnerOeffnen(ordner)) return code;
  Ersetzung ersetzung(ordner, kZieldatei);
  if (Fehlercode code = ersetzung.Anfangen(ziel.name)) {
    istOrdner = ersetzung.ZielIstOrdner();
    return code;
  }
  if (Fehlercode code = ersetzung.Schreiben(text)) return code;
  return ersetzung.Abschliessen();
}

// Eine Datei, die das Programm im Datenordner benutzt: die eigenen Namen
// und jede Artikeldatei, die ein Kunde nennt.
bool DateiDesDatenordners(std::string_view name, const Bestandsabzug& abzug) {
  if (!ArtikeldateiNameZulaessig(name)) return true;
  for (const Kunde& k : abzug.kunden)
    if (GleichOhneGross(name, k.Artikeldatei().Bytes())) return true;
  return false;
}

// Die Wartevorgaben eines Befehls: sein Hinweis geht als eine Zeile an err.
Wartevorgaben Warten(const Befehlsumgebung& u) {
  Wartevorgaben w = u.warten;
  if (!w.hinweis) {
    const int err = u.err;
    w.hinweis = [err] {
      UngeprueftSchreiben(err, "bestand: Das Programm speichert gerade; der Befehl wartet, bis es fertig ist.\n");
    };
  }
  return w;
}

int Ausfuhr(const Befehl& b, const Befehlsumgebung& u) {
  const std::unique_ptr<Dateisystem> fs = u.dateisystem(u.datenordner);
  Dateien daten(*fs);
  if (const Fehlercode code = daten.Oeffnen()) return Melden(u, {code, "Datenordner", Vorgang::Lesen});
  Bestandsabzug abzug;
  // Die Kundenausfuhr liest nur "Kunden.dat".
  const Abzugsumfang umfang = b.art == Befehlsart::ExportKunden ? Abzugsumfang::Kunden : Abzugsumfang::Bestand;
  int code = StandAbziehen(daten, abzug, umfang, Warten(u));
  if (code != kOk) return Melden(u, Lesefehler(code, abzug));

  std::string csv;
  switch (b.art) {
    case Befehlsart::ExportKunden: csv = KundenCsv(abzug); break;
    case Befehlsart::ExportArtikel: csv = ArtikelCsv(abzug); break;
    default: csv = AbrechnungCsv(abzug, b.von, b.bis); break;
  }
  if (!b.inDatei) {
    DeskriptorSenke aus(u.aus);
    if ((code = aus.Schreiben(csv)) != kOk) return Melden(u, {code, "", Vorgang::Ausgabe});
    return 0;
  }
  const Zielpfad ziel = ZielpfadTeilen(b.ausgabe);
  const std::unique_ptr<Dateisystem> zielordner = u.dateisystem(ziel.ordner);
  // ".", ".." und ein Pfad, der auf "/" endet, sind immer ein Ordner;
  // jeder andere zeigt sich, wenn das Schreiben an ihm scheitert.
  if (ziel.name.empty() || ziel.name == "." || ziel.name == "..")
    return Melden(u, {kZugriffVerweigert, b.ausgabe, Vorgang::Ordner});
  if (ZielordnerIst(*zielordner, *fs) && DateiDesDatenordners(ziel.name, abzug))
    return Melden(u, {kZugriffVerweigert, b.ausgabe, Vorgang::Schutz});
  bool ordner = false;
  if (const Fehlercode c = InZieldatei(*zielordner, ziel, csv, ordner))
    return Melden(u, {c, b.ausgabe, ordner ? Vorgang::Ordner : Vorgang::Schreiben});
  return 0;
}

}  // namespace

Befehl BefehlLesen(const std::vector<std::string>& a) {
  if (a.empty()) return Befehl{};
  Befehl b;
  // Wer Hilfe will, bekommt sie, was auch dahinter steht.
  if (a[0] == "-h" || a[0] == "--help") {
    b.art = Befehlsart::Hilfe;
    return b;
  }
  if (a[0] == "--version") {
    if (a.size() > 1) return Falsch("--version steht allein; überzählig: „" + a[1] + "“.");
    b.art = Befehlsart::Version;
    return b;
  }
  if (a[0] == "export") return ExportLesen(a);
  if (a[0] == "sichern") {
    if (a.size() != 2 || a[1].empty()) return Falsch("sichern braucht genau einen ZIELORDNER.");
    b.art = Befehlsart::Sichern;
    b.zielordner = a[1];
    return b;
  }
  return Falsch("unbekannter Befehl „" + a[0] + "“.");
}

std::string Aufruftext() {
  return "Aufruf:\n"
         "  bestand                                     das Programm im aktuellen Ordner (Terminal)\n"
         "  bestand export kunden [-o DATEI]            alle Kunden als CSV\n"
         "  bestand export artikel [-o DATEI]           alle Artikel aller Kunden als CSV\n"
         "  bestand export abrechnung VON BIS [-o DATEI]\n"
         "                                              die Zeilen der Abrechnung VON bis BIS (T.M.JJJJ)\n"
         "  bestand sichern ZIELORDNER                  Sicherung als bestand-JJJJMMTT-hhmmss.tar.gz\n"
         "                                              (-2, -3 … nach einer Sicherung derselben Sekunde)\n"
         "  bestand --help | -h                         dieser Text\n"
         "  bestand --version                           die Version\n"
         "Die Befehle lesen den Datenordner (den aktuellen Ordner) nur und laufen auch,\n"
         "während das Programm an der Kasse läuft. Ohne -o geht die CSV-Datei auf die\n"
         "Standardausgabe.\n";
}

std::unique_ptr<Dateisystem> OrdnerDateisystemFuer(const std::string& ordner) {
  return std::make_unique<OrdnerDateisystem>(ordner);
}

int BefehlAusfuehren(const Befehl& b, const Befehlsumgebung& u) {
  switch (b.art) {
    case Befehlsart::Programm:
    case Befehlsart::Falsch:
      UngeprueftSchreiben(u.err, "bestand: " + b.fehler + "\n" + Aufruftext());
      return kFalscherAufruf;
    case Befehlsart::Hilfe:
      UngeprueftSchreiben(u.aus, Aufruftext());
      return 0;
    case Befehlsart::Version:
      UngeprueftSchreiben(u.aus, "bestand " BESTAND_VERSION "\n");
      return 0;
    case Befehlsart::Sichern: {
      const std::unique_ptr<Dateisystem> fs = u.dateisystem(u.datenordner);
      Dateien daten(*fs);
      if (const Fehlercode code = daten.Oeffnen()) return Melden(u, {code, "Datenordner", Vorgang::Lesen});
      const std::unique_ptr<Dateisystem> ziel = u.dateisystem(b.zielordner);
      if (ZielordnerIst(*ziel, *fs)) {
        UngeprueftSchreiben(u.err, Fehlerzeile({kFalscherAufruf, b.zielordner, Vorgang::Datenordner}) + "\n");
        return kFalscherAufruf;
      }
      std::string pfad;
      Befehlsfehler f;
      if (Sichern(daten, *ziel, b.zielordner, u.jetzt, Warten(u), pfad, f) != kOk) return Melden(u, f);
      // Das Archiv bleibt; wer den Pfad nicht bekam, erfährt es auf stderr.
      DeskriptorSenke aus(u.aus);
      if (const Fehlercode code = aus.Schreiben(pfad + "\n")) return Melden(u, {code, pfad, Vorgang::Ausgabe});
      return 0;
    }
    default:
      return Ausfuhr(b, u);
  }
}
