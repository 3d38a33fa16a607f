// Beispiel für die Schichtprüfung: die App darf alles darunter einbinden.
#pragma once

#include "ui/rahmen.h"
