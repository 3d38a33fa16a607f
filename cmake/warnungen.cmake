# Die Warnungen für unseren Code. Eingebunden vor dem ersten Ziel, gelten
# sie für jedes Ziel darunter: Bibliotheken, Programm, Tests, Benchmarks,
# Fuzz-Ziele. Fremde Kopfdateien (GoogleTest, benchmark, curses) kommen als
# System-Includes und bleiben stumm.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion)
# Bekannt: g++ 12 meldet bei -O3 (Release) für "x" + temporärer String eine
# Überlappung, die es nicht gibt (-Wrestrict); ein einzelnes Zeichen davor
# steht darum als 'x' + …, längere Texte hängt man an (append).

# Jede Warnung ist ein Fehler; ./pruefen und CI setzen es ausdrücklich.
# Wer mit einem neueren Übersetzer baut (etwa für ein Paket), schaltet es
# ab: -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF oder --compile-no-warning-as-error.
set(CMAKE_COMPILE_WARNING_AS_ERROR ON CACHE BOOL "Warnungen als Fehler behandeln")
