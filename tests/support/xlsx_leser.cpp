// Der fremde Leser der XLSX-Dateien als Prozess.
#include "support/xlsx_leser.h"

#include <cstdio>

std::string XlsxGelesen(const std::filesystem::path& datei, std::string_view schalter) {
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // The quotes keep paths with spaces in one piece; 2>&1 brings the reader's error messages into
  // the same pipe.
  const std::string befehl = python + " '" BESTAND_QUELLEN "/tests/support/xlsx_lesen.py' '" + datei.string() + "' " +
                             std::string(schalter) + " 2>&1";
  std::FILE* rohr = ::popen(befehl.c_str(), "r");
  if (rohr == nullptr) return "popen gescheitert";
  std::string text;
  char puffer[4096];
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0;) text.append(puffer, n);
  const int status = ::pclose(rohr);
  // status is the raw wait status from pclose, not the exit code: on Linux, exit code 1 appears as
  // 256.
  return status == 0 ? text : "Status " + std::to_string(status) + ":\n" + text;
}
