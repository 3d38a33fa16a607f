// Die 29 Texte aller Menüknöpfe, Nummern 1–29.
#pragma once

#include <span>
#include <string>

#include "plattform/cp437.h"

std::span<const Cp437Text> Menuetexte();
