// Die werfende Fehlerbehandlung der Tests.
#include "support/abbruch.h"

#include <utility>

// Turns an abort into an exception; the base class reads o before ort moves from it.
AbbruchAusgeloest::AbbruchAusgeloest(int c, std::string o)
    : std::runtime_error("FehlerAbbruch " + std::to_string(c) + " at " + o), code(c), ort(std::move(o)) {}

void AbbruchWerfen(int code, std::string_view ort) { throw AbbruchAusgeloest(code, std::string(ort)); }
