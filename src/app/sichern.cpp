// Die Sicherung über libarchive: Packen Stück für Stück in ein atomares
// Ersetzen, Nachlesen und Vergleich mit dem, was gelesen wurde.
#include "app/sichern.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <memory>

#include "plattform/cp437.h"
#include "plattform/dateien.h"
#include "plattform/ersetzung.h"
#include "plattform/kalender.h"
#include "plattform/senke.h"
#include "plattform/zieldatei.h"
#include "store/bestandsabzug.h"

namespace {

// Backs up the customer file and the article files of a data folder as one compressed tar. Sichern
// drives the sequence: check the target folder, read the data, SicherungPacken, write, read back,
// SicherungStimmt; each step runs only if the one before succeeded. Packing and checking walk the
// same pointer list, so its order is the order of the archive entries. The deleters let unique_ptr
// release the libarchive handles on every early return.
struct ArchivSchreibenEnde {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct ArchivLesenEnde {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct EintragEnde {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

la_ssize_t InSenkeSchreiben(archive*, void* ziel, const void* bytes, size_t laenge) {
  const std::string_view stueck(static_cast<const char*>(bytes), laenge);
  if (static_cast<Senke*>(ziel)->Schreiben(stueck) != kOk) return -1;
  return static_cast<la_ssize_t>(laenge);
}

bool DateiPacken(archive* a, const GeleseneDatei& d) {
  std::unique_ptr<archive_entry, EintragEnde> e(archive_entry_new());
  if (!e) return false;
  // Der Name als Bytes, wie er im Ordner steht (ohne Umwandlung des
  // Zeichensatzes).
  archive_entry_copy_pathname(e.get(), d.name.c_str());
  archive_entry_set_filetype(e.get(), AE_IFREG);
  // The mask keeps only the nine permission bits, so file type and set-id bits do not reach the
  // entry.
  archive_entry_set_perm(e.get(), static_cast<mode_t>(d.angaben.rechte & 0777));
  archive_entry_set_uid(e.get(), d.angaben.besitzer);
  archive_entry_set_gid(e.get(), d.angaben.gruppe);
  // The size must be set before the header is written: tar stores it ahead of the data, and
  // libarchive accepts no more bytes than announced.
  archive_entry_set_size(e.get(), static_cast<la_int64_t>(d.bytes.size()));
  archive_entry_set_mtime(e.get(), static_cast<time_t>(d.angaben.geaendert), 0);
  if (archive_write_header(a, e.get()) != ARCHIVE_OK) return false;
  std::size_t geschrieben = 0;
  // One call may take fewer bytes than offered, so the rest is offered again. An empty file skips
  // the loop; n of 0 counts as failure, otherwise the loop would never end.
  while (geschrieben < d.bytes.size()) {
    const la_ssize_t n = archive_write_data(a, d.bytes.data() + geschrieben, d.bytes.size() - geschrieben);
    if (n <= 0) return false;
    geschrieben += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string SicherungsName(std::time_t zeit, int nr) {
  const Ortszeit t = OrtszeitVon(zeit);
  char folge[16] = "";
  if (nr > 1) std::snprintf(folge, sizeof folge, "-%d", nr);
  char name[96];
  std::snprintf(name, sizeof name, "bestand-%04d%02d%02d-%02d%02d%02d%s.tar.gz", t.jahr, t.monat, t.tag,
                t.stunde, t.minute, t.sekunde, folge);
  return name;
}

bool SicherungPacken(const std::vector<const GeleseneDatei*>& dateien, Senke& archiv) {
  std::unique_ptr<archive, ArchivSchreibenEnde> a(archive_write_new());
  if (!a || archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK ||
      archive_write_set_format_ustar(a.get()) != ARCHIVE_OK ||
      // Kein Auffüllen der gepackten Datei auf ganze Blöcke.
      archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
      archive_write_open(a.get(), &archiv, nullptr, InSenkeSchreiben, nullptr) != ARCHIVE_OK)
    return false;
  for (const GeleseneDatei* d : dateien)
    if (!DateiPacken(a.get(), *d)) return false;
  return archive_write_close(a.get()) == ARCHIVE_OK;
}

// Entries and files are walked in step, so a missing, renamed or reordered entry fails at the
// first difference. Permissions, owner and time are not compared.
bool SicherungStimmt(std::string_view archiv, const std::vector<const GeleseneDatei*>& dateien) {
  std::unique_ptr<archive, ArchivLesenEnde> a(archive_read_new());
  if (!a || archive_read_support_filter_gzip(a.get()) != ARCHIVE_OK ||
      archive_read_support_format_tar(a.get()) != ARCHIVE_OK ||
      archive_read_open_memory(a.get(), archiv.data(), archiv.size()) != ARCHIVE_OK)
    return false;
  std::string inhalt;
  char puffer[1 << 16];
  for (const GeleseneDatei* d : dateien) {
    archive_entry* e = nullptr;
    if (archive_read_next_header(a.get(), &e) != ARCHIVE_OK) return false;
    const char* name = archive_entry_pathname(e);
    if (name == nullptr || d->name != name || archive_entry_filetype(e) != AE_IFREG) return false;
    inhalt.clear();
    for (;;) {
      const la_ssize_t n = archive_read_data(a.get(), puffer, sizeof puffer);
      if (n < 0) return false;
      // 0 marks the end of this entry's data, not of the archive; an empty file gets here at once
      // with inhalt empty.
      if (n == 0) break;
      inhalt.append(puffer, static_cast<std::size_t>(n));
    }
    if (inhalt != d->bytes) return false;
  }
  archive_entry* e = nullptr;
  // Only the end of the archive counts as a match; one further entry would return ARCHIVE_OK and
  // so false.
  return archive_read_next_header(a.get(), &e) == ARCHIVE_EOF;
}

int Sichern(Dateien& daten, Dateisystem& ziel, const std::string& zielordner, std::time_t jetzt,
            const Wartevorgaben& warten, std::string& archivpfad, Befehlsfehler& fehler) {
  archivpfad.clear();
  // Der Zielordner zuerst: ein fehlender Stick zeigt sich, bevor gelesen wird.
  if (const Fehlercode code = ZielordnerOeffnen(ziel)) {
    fehler = {code, zielordner, Vorgang::Schreiben};
    return code;
  }
  Bestandsabzug abzug;
  int code = StandAbziehen(daten, abzug, Abzugsumfang::Dateien, warten);
  if (code != kOk) {
    fehler = Lesefehler(code, abzug);
    return code;
  }
  std::vector<const GeleseneDatei*> dateien{&abzug.kundendatei};
  for (const GeleseneDatei& d : abzug.artikeldateien) dateien.push_back(&d);

  // Eine frühere Sicherung derselben Sekunde bleibt: der nächste freie
  // Name, geprüft vor dem Packen und noch einmal beim rename, das nie
  // ersetzt (eine zweite Sicherung kann ihn inzwischen genommen haben).
  int nr = 1;
  Zielpfad pfad{zielordner, SicherungsName(jetzt, nr)};
  const auto scheitern = [&](int c) {
    // Alle Namen der Sekunde vergeben: kein Recht, noch eine anzulegen.
    if (c == kVorhanden) c = kZugriffVerweigert;
    fehler = {c, pfad.Pfad(), Vorgang::Schreiben};
    return c;
  };
  Ersetzung archiv(ziel, kNeueZieldatei);
  code = archiv.Anfangen(pfad.name);
  while (code == kVorhanden && nr < kSicherungsNamen) {
    pfad.name = SicherungsName(jetzt, ++nr);
    code = archiv.Anfangen(pfad.name);
  }
  if (code != kOk) return scheitern(code);
  if (!SicherungPacken(dateien, archiv)) {
    // Scheiterte nicht das Schreiben, dann die Bibliothek.
    return scheitern(archiv.Fehler() != kOk ? archiv.Fehler() : kSchreibfehler);
  }
  code = archiv.Abschliessen();
  while (code == kVorhanden && nr < kSicherungsNamen) {
    pfad.name = SicherungsName(jetzt, ++nr);
    code = archiv.NeuesZiel(pfad.name);
    if (code == kOk) code = archiv.Abschliessen();
  }
  if (code != kOk) return scheitern(code);
  // Was auf dem Datenträger steht, muss wieder genau die gelesenen Dateien
  // ergeben; sonst ist es keine Sicherung und wird entfernt.
  Dateien zurueck(ziel);
  std::string inhalt;
  Dateiangaben angaben;
  if (zurueck.NurLesen(pfad.name, inhalt, angaben) != kOk || !SicherungStimmt(inhalt, dateien)) {
    // Die Meldung gilt dem Vergleich; ein Archiv, das sich nicht entfernen
    // lässt, bleibt stehen.
    (void)ziel.Loeschen(pfad.name);
    fehler = {kSchreibfehler, pfad.Pfad(), Vorgang::Nachlesen};
    return kSchreibfehler;
  }
  archivpfad = pfad.Pfad();
  return kOk;
}
