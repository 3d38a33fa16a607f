// Der temporäre Ordner der Tests.
#include "support/tempordner.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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
