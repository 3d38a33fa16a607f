// Die werfende Fehlerbehandlung der Tests.
#include "support/abbruch.h"

#include <utility>

// Turns a FehlerAbbruch into an exception; the base builds its message from o before ort moves it
// away.
AbbruchAusgeloest::AbbruchAusgeloest(int c, std::string o)
    : std::runtime_error("FehlerAbbruch " + std::to_string(c) + " at " + o), code(c), ort(std::move(o)) {}

void AbbruchWerfen(int code, const Cp437Text& ort) { throw AbbruchAusgeloest(code, ort.Bytes()); }
