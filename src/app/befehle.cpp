// Die Befehle: Befehlszeile lesen, den Datenordner lesen, CSV oder
// Archiv schreiben, Fehler als eine Zeile melden.
#include "app/befehle.h"

#include <optional>
#include <string_view>

#include "app/befehlsfehler.h"
#include "app/bericht.h"
#include "app/csv.h"
#include "app/export.h"
#include "app/sichern.h"
#include "app/xlsx.h"
#include "plattform/ausgabe.h"
#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "plattform/ersetzung.h"
#include "plattform/kalender.h"
#include "plattform/ordner_dateisystem.h"
#include "plattform/senke.h"
#include "plattform/zieldatei.h"
#include "regeln/artikelstand.h"
#include "regeln/datum.h"
#include "regeln/zeitraum.h"
#include "store/bestandsabzug.h"

#ifndef BESTAND_VERSION
// Turns the argument list into a Befehl and later executes it, as two separate steps. BefehlLesen
// only looks at the words: a mistake there becomes a Befehl of kind Falsch that carries its
// message. BefehlAusfuehren switches on the kind, returns the process status and passes the three
// exports to Ausfuhr. An export builds its whole CSV text in memory before it writes anything, so
// a failed read leaves the target as it was.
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
  // Works on a copy, so the message in ExportLesen still quotes what was typed: 1,2,2026 is parsed
  // as 1.2.2026 but reported with its commas.
  for (char& c : text)
    if (c == ',') c = '.';
  // Nur Ziffern und Punkte gelten; alles andere wird "?" und scheitert.
  return DatumAusText(CP437(text), d);
}

// Eine Zahl von Tagen: nur Ziffern, mindestens eine; eine zu große
// bleibt groß (kein Artikel liegt so lange).
bool TageLesen(const std::string& text, long& tage) {
  if (text.empty()) return false;
  tage = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (tage < 100000000) tage = tage * 10 + (c - '0');
  }
  return true;
}

// Endet der Name auf ".xlsx", in beliebiger Schreibweise.
bool XlsxName(std::string_view name) {
  constexpr std::string_view kEndung = ".xlsx";
  return name.size() > kEndung.size() && GleichOhneGross(name.substr(name.size() - kEndung.size()), kEndung);
}

// -o DATEI an der Stelle i (i rückt auf den Namen); ein Fehler oder nichts.
std::optional<Befehl> AusgabeLesen(const std::vector<std::string>& a, std::size_t& i, Befehl& b) {
  if (b.inDatei) return Falsch("-o ist doppelt angegeben.");
  if (i + 1 >= a.size() || a[i + 1].empty()) return Falsch("nach -o fehlt der Dateiname.");
  b.inDatei = true;
  b.ausgabe = a[++i];
  return std::nullopt;
}

// Ein Tag, den es im Kalender gibt; ein Fehler oder nichts.
std::optional<Befehl> KalendertagLesen(const std::string& text, Datum& d) {
  if (!DatumLesen(text, d)) return Falsch("„" + text + "“ ist kein gültiges Datum (T.M.JJJJ).");
  if (!KalenderDatum(d)) return Falsch("„" + text + "“ ist kein Tag des Kalenders.");
  return std::nullopt;
}

// export ART [VON BIS | STICHTAG] [-o DATEI] [--format csv|xlsx]
// [--ab TAGE], die Optionen an beliebiger Stelle. --format gilt vor dem
// Namen nach -o.
Befehl ExportLesen(const std::vector<std::string>& a) {
  Befehl b;
  std::vector<std::string> werte;
  std::string format;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "--format") {
      if (!format.empty()) return Falsch("--format ist doppelt angegeben.");
      if (i + 1 >= a.size() || a[i + 1].empty()) return Falsch("nach --format fehlt csv oder xlsx.");
      format = a[++i];
      if (format != "csv" && format != "xlsx") return Falsch("unbekanntes Format „" + format + "“ (csv oder xlsx).");
    } else if (a[i] == "-o") {
      if (auto falsch = AusgabeLesen(a, i, b)) return *falsch;
    } else if (a[i] == "--ab") {
      if (b.ab) return Falsch("--ab ist doppelt angegeben.");
      if (i + 1 >= a.size()) return Falsch("nach --ab fehlt die Zahl der Tage.");
      long tage = 0;
      if (!TageLesen(a[++i], tage)) return Falsch("„" + a[i] + "“ ist keine Zahl von Tagen (nur Ziffern).");
      b.ab = tage;
    } else if (a[i].size() > 1 && a[i][0] == '-') {
      return Falsch("unbekannte Option „" + a[i] + "“.");
    } else {
      werte.push_back(a[i]);
    }
  }
  if (werte.empty()) return Falsch("export braucht kunden, artikel, abrechnung, konten oder liegezeit.");
  const std::string& art = werte[0];
  if (art == "konten" || art == "liegezeit") {
    b.art = art == "konten" ? Befehlsart::ExportKonten : Befehlsart::ExportLiegezeit;
    if (b.ab && b.art != Befehlsart::ExportLiegezeit) return Falsch("--ab gibt es nur bei export liegezeit.");
    if (werte.size() > 2) return Falsch("zu viele Argumente.");
    // Der Stichtag: ein Datum, das es im Kalender gibt; ohne ihn heute.
    if (werte.size() == 2) {
      Datum d;
      if (auto falsch = KalendertagLesen(werte[1], d)) return *falsch;
      b.stichtag = d;
    }
  } else {
    if (b.ab) return Falsch("--ab gibt es nur bei export liegezeit.");
    const std::size_t erwartet = art == "abrechnung" ? 3 : 1;
    if (art == "kunden") b.art = Befehlsart::ExportKunden;
    else if (art == "artikel") b.art = Befehlsart::ExportArtikel;
    else if (art == "abrechnung") b.art = Befehlsart::ExportAbrechnung;
    else return Falsch("unbekannte Ausfuhr „" + art + "“.");
    if (werte.size() != erwartet)
      return Falsch(erwartet == 3 ? "export abrechnung braucht VON und BIS." : "zu viele Argumente.");
  }
  if (b.art == Befehlsart::ExportAbrechnung) {
    if (!DatumLesen(werte[1], b.von)) return Falsch("„" + werte[1] + "“ ist kein gültiges Datum (T.M.JJJJ).");
    if (!DatumLesen(werte[2], b.bis)) return Falsch("„" + werte[2] + "“ ist kein gültiges Datum (T.M.JJJJ).");
    if (!ZeitraumGueltig(b.von, b.bis)) return Falsch("Der angegebene Zeitraum ist ungültig.");
  }
  b.xlsx = format.empty() ? b.inDatei && XlsxName(b.ausgabe) : format == "xlsx";
  // Eine XLSX-Datei ist nichts für ein Terminal oder eine Pipe.
  if (b.xlsx && !b.inDatei) return Falsch("XLSX braucht -o DATEI.");
  return b;
}

// bericht VON BIS [-o DATEI]: beide Tage des Kalenders, VON nicht nach BIS.
Befehl BerichtLesen(const std::vector<std::string>& a) {
  Befehl b;
  b.art = Befehlsart::Bericht;
  std::vector<std::string> werte;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "-o") {
      if (auto falsch = AusgabeLesen(a, i, b)) return *falsch;
    } else if (a[i] == "--format" || a[i].rfind("--format=", 0) == 0) {
      return Falsch("bericht schreibt nur HTML und nimmt kein --format.");
    } else if (a[i].size() > 1 && a[i][0] == '-') {
      return Falsch("unbekannte Option „" + a[i] + "“.");
    } else {
      werte.push_back(a[i]);
    }
  }
  if (werte.size() != 2) return Falsch("bericht braucht VON und BIS.");
  if (auto falsch = KalendertagLesen(werte[0], b.von)) return *falsch;
  if (auto falsch = KalendertagLesen(werte[1], b.bis)) return *falsch;
  if (!ZeitraumGueltig(b.von, b.bis)) return Falsch("Der angegebene Zeitraum ist ungültig.");
  return b;
}

int Melden(const Befehlsumgebung& u, const Befehlsfehler& f) {
  UngeprueftSchreiben(u.err, Fehlerzeile(f) + "\n");
  return f.code;
}

// Schreibt, was inhalt in eine Senke gibt, atomar als ziel über das
// Dateisystem seines Ordners; istOrdner: das Ziel war ein Ordner (auch
// durch einen Verweis).
template <class Inhalt>
Fehlercode InZieldatei(Dateisystem& ordner, const Zielpfad& ziel, Inhalt inhalt, bool& istOrdner) {
  istOrdner = false;
  if (Fehlercode code = ZielordnerOeffnen(ordner)) return code;
  Ersetzung ersetzung(ordner, kZieldatei);
  if (Fehlercode code = ersetzung.Anfangen(ziel.name)) {
    istOrdner = ersetzung.ZielIstOrdner();
    return code;
  }
  if (Fehlercode code = inhalt(ersetzung)) return code;
  return ersetzung.Abschliessen();
}

// Die Tabelle der Ausfuhr in ein Ziel.
Fehlercode TabelleAusgeben(const Befehl& b, const Bestandsabzug& abzug, Tabellenziel& ziel) {
  switch (b.art) {
    case Befehlsart::ExportKunden: return KundenAusfuhr(abzug, ziel);
    case Befehlsart::ExportArtikel: return ArtikelAusfuhr(abzug, ziel);
    case Befehlsart::ExportKonten: return KontenAusfuhr(abzug, *b.stichtag, ziel);
    case Befehlsart::ExportLiegezeit: return LiegezeitAusfuhr(abzug, *b.stichtag, b.ab, ziel);
    default: return AbrechnungAusfuhr(abzug, b.von, b.bis, ziel);
  }
}

// Der Name des (ersten) Blattes einer XLSX-Datei.
std::string_view Blattname(Befehlsart art) {
  switch (art) {
    case Befehlsart::ExportKunden: return "Kunden";
    case Befehlsart::ExportArtikel: return "Artikel";
    case Befehlsart::ExportKonten: return "Konten";
    case Befehlsart::ExportLiegezeit: return "Liegezeit";
    default: return "Abrechnung";
  }
}

// Die Ausfuhr als Datei in eine Senke, in Stücken.
Fehlercode AusfuhrSchreiben(const Befehl& b, const Bestandsabzug& abzug, Senke& senke) {
  // Die Übersicht ist keine Tabelle: eine HTML-Seite fester Größe (je
  // Abschnitt des Zeitraums eine Zeile), in einem Stück.
  if (b.art == Befehlsart::Bericht) return senke.Schreiben(BerichtHtml(abzug, BerichtErrechnen(abzug, b.von, b.bis)));
  if (b.xlsx)
    return XlsxSchreiben([&](Tabellenziel& z) { return TabelleAusgeben(b, abzug, z); }, Blattname(b.art), senke);
  CsvZiel csv(senke);
  if (Fehlercode code = TabelleAusgeben(b, abzug, csv)) return code;
  return csv.Abschliessen();
}

// Eine Datei, die das Programm im Datenordner benutzt: die eigenen Namen
// und jede Artikeldatei, die ein Kunde nennt.
bool DateiDesDatenordners(std::string_view name, const Bestandsabzug& abzug) {
  // True means the export must refuse the name. One that is not permitted as an article file name
  // is refused without looking at the customers.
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

int Ausfuhr(const Befehl& befehl, const Befehlsumgebung& u) {
  // Ohne Stichtag gilt das heutige Datum der Uhr.
  Befehl b = befehl;
  if (!b.stichtag) b.stichtag = Kalender::DatumAm(u.jetzt);
  const std::unique_ptr<Dateisystem> fs = u.dateisystem(u.datenordner);
  Dateien daten(*fs);
  if (const Fehlercode code = daten.Oeffnen()) return Melden(u, {code, "Datenordner", Vorgang::Lesen});
  Bestandsabzug abzug;
  // Die Kundenausfuhr liest nur "Kunden.dat".
  const Abzugsumfang umfang = b.art == Befehlsart::ExportKunden ? Abzugsumfang::Kunden : Abzugsumfang::Bestand;
  int code = StandAbziehen(daten, abzug, umfang, Warten(u));
  if (code != kOk) return Melden(u, Lesefehler(code, abzug));

  if (!b.inDatei) {
    DeskriptorSenke aus(u.aus);
    if ((code = AusfuhrSchreiben(b, abzug, aus)) != kOk) return Melden(u, {code, "", Vorgang::Ausgabe});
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
  if (const Fehlercode c =
          InZieldatei(*zielordner, ziel, [&](Senke& s) { return AusfuhrSchreiben(b, abzug, s); }, ordner))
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
  if (a[0] == "bericht") return BerichtLesen(a);
  if (a[0] == "sichern") {
    if (a.size() != 2 || a[1].empty()) return Falsch("sichern braucht genau einen ZIELORDNER.");
    b.art = Befehlsart::Sichern;
    b.zielordner = a[1];
    return b;
  }
  return Falsch("unbekannter Befehl „" + a[0] + "“.");
}

std::string Aufruftext() {
  // Für ein Terminal von 80 Spalten: keine Zeile länger als 79 Zeichen.
  return "Aufruf:\n"
         "  bestand                           das Programm im aktuellen Ordner (Terminal)\n"
         "  bestand export kunden [-o DATEI]  alle Kunden\n"
         "  bestand export artikel [-o DATEI] alle Artikel aller Kunden\n"
         "  bestand export abrechnung VON BIS [-o DATEI]\n"
         "                                    die Zeilen der Abrechnung VON bis BIS\n"
         "                                    (T.M.JJJJ)\n"
         "  bestand export konten [STICHTAG] [-o DATEI]\n"
         "                                    je Kunde: im Laden, offen (geschuldet),\n"
         "                                    am STICHTAG\n"
         "  bestand export liegezeit [STICHTAG] [--ab TAGE] [-o DATEI]\n"
         "                                    die Artikel im Laden, die am längsten\n"
         "                                    liegen zuerst; mit --ab nur die ab TAGE\n"
         "                                    Tagen (und unbekannte)\n"
         "  bestand export … --format csv|xlsx\n"
         "                                    als CSV (sonst) oder XLSX (auch\n"
         "                                    -o NAME.xlsx)\n"
         "  bestand bericht VON BIS [-o DATEI]\n"
         "                                    die Übersicht VON bis BIS als eine\n"
         "                                    HTML-Seite (Summen, Bilder je Monat,\n"
         "                                    Liegezeit, beste Kunden)\n"
         "  bestand sichern ZIELORDNER        Sicherung als\n"
         "                                    bestand-JJJJMMTT-hhmmss.tar.gz (-2, -3 …\n"
         "                                    nach einer Sicherung derselben Sekunde)\n"
         "  bestand --help | -h               dieser Text\n"
         "  bestand --version                 die Version\n"
         "Die Befehle lesen den Datenordner (den aktuellen Ordner) nur und laufen auch,\n"
         "während das Programm an der Kasse läuft. Ohne -o geht die CSV-Datei (die\n"
         "HTML-Seite) auf die Standardausgabe; XLSX braucht -o. Zum Öffnen in einer\n"
         "Tabellenkalkulation ist XLSX besser: Texte wie 0815, 1,50 oder =… bleiben\n"
         "dort Texte. STICHTAG ist T.M.JJJJ, ohne ihn gilt das heutige Datum.\n";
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
      if (ZielordnerIst(*ziel, *fs)) return Melden(u, {kFalscherAufruf, b.zielordner, Vorgang::Datenordner});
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
