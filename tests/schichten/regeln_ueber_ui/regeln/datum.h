// Beispiel für die Schichtprüfung: eine Regel bindet ein Eingabefeld ein,
// was verboten ist (ui liegt über regeln).
#pragma once

#include "ui/felder.h"
