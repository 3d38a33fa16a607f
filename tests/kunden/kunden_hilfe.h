// Hilfe der Kundentests: "Kunden.dat" von der Platte lesen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/datensatz.h"
#include "support/umgebung.h"

namespace kundentest {

// Die Sätze, die gerade in "Kunden.dat" stehen.
inline std::vector<Kunde> KundenAufPlatte(const Datenordner& ordner) {
  const std::string bytes = ordner.Lesen("Kunden.dat");
  EXPECT_EQ(bytes.size() % Kunde::kGroesse, 0u);
  std::vector<Kunde> kunden(bytes.size() / Kunde::kGroesse);
  for (std::size_t i = 0; i < kunden.size(); ++i)
    std::memcpy(kunden[i].bytes.data(), bytes.data() + i * Kunde::kGroesse, Kunde::kGroesse);
  return kunden;
}

}  // namespace kundentest
