// Die Tasten der Artikelliste: Cursor bewegen und blättern, Artikel anlegen,
// Zellen bearbeiten, als verkauft oder ausgezahlt markieren, löschen, drucken.
#pragma once

struct Programm;
struct Listenzustand;

// Liest eine Taste (bei einer Sondertaste auch ihren Scancode) und führt sie
// aus; danach hält z.Taste das zuletzt gelesene Byte. Verlangt, dass
// TabelleZeichnen die Zeilen des Listenzustands gefüllt hat.
void TasteBearbeiten(Programm& p, Listenzustand& z);
