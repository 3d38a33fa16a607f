// Der Ordner für Zwischendateien: mkdtemp, Lesen in Stücken, Aufräumen.
#include "plattform/arbeitsordner.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

// Ties a temporary directory to the object's lifetime: Anlegen creates it and keeps its path in
// pfad_, Einspeisen streams one file from it into a Senke, and the destructor removes the contents
// and then the directory. While pfad_ is empty there is nothing to remove.
Arbeitsordner::~Arbeitsordner() {
  if (pfad_.empty()) return;
  // Erst alles darin (die Bibliothek legt nur Dateien an), dann den Ordner.
  if (DIR* d = opendir(pfad_.c_str())) {
    // Names are collected before the first unlink, so the directory does not change while readdir
    // is walking it.
    std::vector<std::string> namen;
    while (const dirent* e = readdir(d)) {
      const std::string_view n = e->d_name;
      if (n != "." && n != "..") namen.emplace_back(n);
    }
    closedir(d);
    for (const std::string& n : namen) unlink(Datei(n).c_str());
  }
  rmdir(pfad_.c_str());
}

Fehlercode Arbeitsordner::Anlegen() {
  const char* tmp = std::getenv("TMPDIR");
  std::string muster = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  muster += "/bestand-XXXXXX";
  // mkdtemp replaces the six X in place and therefore needs a writable, null-terminated buffer.
  std::vector<char> name(muster.begin(), muster.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return FehlercodeOeffnen(errno);
  pfad_ = name.data();
  return kOk;
}

Fehlercode Arbeitsordner::Einspeisen(std::string_view name, Senke& senke) const {
  const int fd = open(Datei(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FehlercodeOeffnen(errno);
  std::vector<char> stueck(1 << 16);
  Fehlercode code = kOk;
  for (;;) {
    const ssize_t n = read(fd, stueck.data(), stueck.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      code = kLesefehler;
      break;
    }
    if (n == 0) break;
    // An error from senke stops the loop and is returned after fd is closed.
    if ((code = senke.Schreiben(std::string_view(stueck.data(), static_cast<std::size_t>(n)))) != kOk) break;
  }
  close(fd);
  return code;
}
