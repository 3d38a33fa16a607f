// Die Fehlerausgabe stderr: ob sie auf das Terminal führt, in dem das
// Programm läuft. Dann steht eine Meldung schon auf dem Bildschirm, und
// eine Kopie auf stderr stünde dort ein zweites Mal.
#pragma once

// true, wenn beide Kanäle Terminals sind und auf dasselbe Gerät führen
// (auch über /dev/tty, das Steuerterminal). Eine Datei, ein Rohr oder ein
// anderes Terminal: false, ebenso ein ungültiger Kanal.
bool DasselbeTerminal(int kanal, int terminal);

// true, wenn stderr das Terminal von stdin oder stdout ist.
bool FehlerausgabeIstDerBildschirm();
