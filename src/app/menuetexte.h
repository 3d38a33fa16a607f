// Die 29 Texte aller Menüknöpfe (CP437), Nummern 1–29.
#pragma once

#include <span>
#include <string>

std::span<const std::string> Menuetexte();
