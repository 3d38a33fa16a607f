// Der eine Weg, in einem Test FehlerAbbruch zu erwarten: unter der
// werfenden Behandlung (Umgebung, LagerTest oder AbbruchWerfen) muss der
// Ablauf mit genau diesem Code und Ort enden. Wo der Prozess wirklich enden
// muss (Dateigröße begrenzt, Signale), bleibt es beim Kindprozess.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "support/abbruch.h"

template <class Ablauf>
void ErwarteAbbruch(int code, std::string_view ort, Ablauf&& ablauf) {
  try {
    std::forward<Ablauf>(ablauf)();
  } catch (const AbbruchAusgeloest& a) {
    EXPECT_EQ(a.code, code) << "Ort " << a.ort;
    EXPECT_EQ(a.ort, ort);
    return;
  }
  ADD_FAILURE() << "kein FehlerAbbruch, erwartet " << code << " at " << ort;
}
