// Beispiel für die Schichtprüfung: ui bindet die App ein, was verboten ist.
#pragma once

#include "app/programm.h"
