# Die Schichten der Quellen unter src/, von unten nach oben, und die Regel
# für curses: eingebunden vom Bau (src/CMakeLists.txt), von der
# Schichtprüfung (schichten.cmake) und von den Tests.
#
# Eine Schicht ist eine Bibliothek und bindet die Schicht darunter; ein
# #include darf nur in dieselbe oder eine tiefere Schicht zeigen. Eine neue
# Schicht: ihren Namen an ihre Stelle in der Liste setzen und den Ordner
# src/<name> anlegen; umfasst sie mehrere Ordner, stehen diese in
# BESTAND_ORDNER_<name>.
set(BESTAND_SCHICHTEN plattform store regeln ui bildschirme app)
set(BESTAND_ORDNER_bildschirme kunden artikel kasse)

# Curses bindet allein das Terminal ein: die Dateien plattform/terminal*
# (unter src/, ihre Tests unter tests/). Sie sind eine eigene Bibliothek,
# die nur das Programm und die Terminaltests binden; die Schicht plattform,
# die Einheitstests und der Fuzz-Kern bleiben ohne curses.
set(BESTAND_TERMINAL_MUSTER "plattform/terminal[^/]*")

# Die Ordner einer Schicht: bestand_schicht_ordner(<Variable> <Schicht>).
function(bestand_schicht_ordner variable schicht)
  if(DEFINED BESTAND_ORDNER_${schicht})
    set(${variable} ${BESTAND_ORDNER_${schicht}} PARENT_SCOPE)
  else()
    set(${variable} ${schicht} PARENT_SCOPE)
  endif()
endfunction()
