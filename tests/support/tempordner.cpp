// Der temporäre Ordner der Tests.
#include "support/tempordner.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "plattform/dateien.h"

// Creates a folder of its own below the system's temporary directory and removes it with its
// contents on destruction. The methods in between work on entries directly inside pfad_ and keep
// no file open between calls. Schreiben and Lesen report failure by throwing. mkdtemp replaces the
// X characters in vorlage in place, so the string holds the real path only after the call.
TempOrdner::TempOrdner(std::string_view vorsilbe) {
  std::string vorlage = (std::filesystem::temp_directory_path() / (std::string(vorsilbe) + "-XXXXXX")).string();
  if (!::mkdtemp(vorlage.data())) throw std::runtime_error("mkdtemp " + vorlage);
  pfad_ = vorlage;
}

TempOrdner::~TempOrdner() {
  std::error_code fehler;
  // Schreibgeschützte Dateien und Ordner aus Tests wieder freigeben.
  std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, fehler);
  // Einem Verweis nicht folgen: sein Ziel (etwa /dev/null) gehört nicht dem Test.
  for (auto& e : std::filesystem::recursive_directory_iterator(pfad_, fehler))
    if (!e.is_symlink(fehler))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, fehler);
  // Removes links themselves, not what they point to.
  std::filesystem::remove_all(pfad_, fehler);
}

void TempOrdner::Schreiben(const std::string& name, std::string_view bytes) const {
  if (!BloserName(name)) throw std::runtime_error("TempOrdner::Schreiben: kein bloßer Name: " + name);
  std::ofstream f(pfad_ / name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("TempOrdner::Schreiben " + name);
}

std::string TempOrdner::Lesen(const std::string& name) const {
  std::ifstream f(pfad_ / name, std::ios::binary);
  if (!f) throw std::runtime_error("TempOrdner::Lesen " + name);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool TempOrdner::Existiert(const std::string& name) const {
  std::error_code fehler;
  // Looks at the entry without following it, so a link whose target is missing still counts as
  // existing.
  return std::filesystem::exists(std::filesystem::symlink_status(pfad_ / name, fehler));
}

std::vector<std::string> TempOrdner::Namen() const {
  std::vector<std::string> n;
  for (auto& e : std::filesystem::directory_iterator(pfad_)) n.push_back(e.path().filename().string());
  // The directory iterator promises no order; sorting lets tests compare the list directly.
  std::sort(n.begin(), n.end());
  return n;
}
