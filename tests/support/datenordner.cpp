// Der Datenordner der Tests: echt unter einem Pfad oder im Speicher.
#include "support/datenordner.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "plattform/dateien.h"
#include "plattform/dateisystem.h"
#include "support/speicher_dateisystem.h"

namespace {

// Implements one folder interface for tests in two ways: with streams and std::filesystem below a
// real path, or through an in-memory file system held by reference. Methods that write, delete or
// rename first pass their names through one shared check, which throws for names that BloserName
// rejects; reading and looking up skip it. A failed read or removal surfaces as an exception.
void NameVerlangen(const char* wer, const std::string& name) {
  if (!BloserName(name)) throw std::runtime_error(std::string(wer) + ": kein bloßer Name: " + name);
}

}  // namespace

// ---- Pfadordner ----

void Pfadordner::Schreiben(const std::string& name, std::string_view bytes) const {
  NameVerlangen("Datenordner::Schreiben", name);
  std::ofstream f(pfad_ / name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("Datenordner::Schreiben " + name);
}

std::string Pfadordner::Lesen(const std::string& name) const {
  std::ifstream f(pfad_ / name, std::ios::binary);
  if (!f) throw std::runtime_error("Datenordner::Lesen " + name);
  // The stream-buffer iterator takes raw bytes, whitespace included; {} is the end iterator. An
  // empty file therefore gives an empty string, while one that can't be opened has already thrown.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool Pfadordner::Existiert(const std::string& name) const {
  std::error_code fehler;
  // Asks about the entry itself instead of following a link. With the error_code overload a failed
  // query doesn't throw; it yields a status that exists() turns into false.
  return std::filesystem::exists(std::filesystem::symlink_status(pfad_ / name, fehler));
}

std::vector<std::string> Pfadordner::Namen() const {
  std::vector<std::string> n;
  for (auto& e : std::filesystem::directory_iterator(pfad_)) n.push_back(e.path().filename().string());
  // directory_iterator promises no order, so sorting is what keeps the result comparable between
  // runs.
  std::sort(n.begin(), n.end());
  return n;
}

void Pfadordner::Loeschen(const std::string& name) const {
  NameVerlangen("Datenordner::Loeschen", name);
  // remove() returns false when there was nothing to delete, so a missing file counts as a failure
  // too.
  if (!std::filesystem::remove(pfad_ / name)) throw std::runtime_error("Datenordner::Loeschen " + name);
}

void Pfadordner::Umbenennen(const std::string& alt, const std::string& neu) const {
  NameVerlangen("Datenordner::Umbenennen", alt);
  NameVerlangen("Datenordner::Umbenennen", neu);
  std::filesystem::rename(pfad_ / alt, pfad_ / neu);
}

// ---- Speicherordner ----

void Speicherordner::Schreiben(const std::string& name, std::string_view bytes) const {
  NameVerlangen("Datenordner::Schreiben", name);
  fs_.Ablegen(name, bytes);
}

std::string Speicherordner::Lesen(const std::string& name) const {
  const std::string* inhalt = fs_.Inhalt(name);
  if (inhalt == nullptr) throw std::runtime_error("Datenordner::Lesen " + name);
  return *inhalt;
}

bool Speicherordner::Existiert(const std::string& name) const { return fs_.Inhalt(name) != nullptr; }

std::vector<std::string> Speicherordner::Namen() const {
  std::vector<std::string> n;
  // No sort as in Pfadordner: an Ordnerabbild is a std::map and is walked in key order.
  for (const auto& [name, inhalt] : fs_.Abbild()) n.push_back(name);
  return n;
}

Ordnerabbild Speicherordner::Abbild() const { return fs_.Abbild(); }

void Speicherordner::Loeschen(const std::string& name) const {
  NameVerlangen("Datenordner::Loeschen", name);
  if (fs_.Loeschen(name) != kOk) throw std::runtime_error("Datenordner::Loeschen " + name);
}

void Speicherordner::Umbenennen(const std::string& alt, const std::string& neu) const {
  NameVerlangen("Datenordner::Umbenennen", alt);
  NameVerlangen("Datenordner::Umbenennen", neu);
  if (fs_.Umbenennen(alt, neu) != kOk) throw std::runtime_error("Datenordner::Umbenennen " + alt);
}

const std::filesystem::path& Speicherordner::Pfad() const {
  // A logic_error, unlike the runtime_error of failed file access: the test itself chose the wrong
  // kind of folder. Name() calls Pfad() and so throws as well.
  throw std::logic_error("der Datenordner liegt im Speicher: ohne Pfad (Aufbau().EchterOrdner())");
}
