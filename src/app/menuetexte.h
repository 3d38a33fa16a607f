// Die 29 Texte aller Menüknöpfe (CP437), Nummern 1–29.
#pragma once

#include <string>

const std::string& Menuetext(int nummer);
