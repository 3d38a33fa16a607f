# Härtung des ausgelieferten Programms, wie sie ein Debian-Paket erwartet:
# geprüfte Puffer (_FORTIFY_SOURCE), Stapelschutz, RELRO mit sofortigem
# Binden, lageunabhängiges Programm (PIE). Nur in den optimierten Bauarten
# (_FORTIFY_SOURCE wirkt nur mit Optimierung) und nicht unter den
# Sanitizern oder beim Fuzzing, die ihre eigenen Prüfungen mitbringen.
option(BESTAND_HAERTEN "Programm härten (Fortify, Stapelschutz, RELRO, PIE)" ON)
if(NOT BESTAND_HAERTEN OR BESTAND_SANITIZE OR BESTAND_FUZZ)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)
set(optimiert "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
# Setzt der Übersetzer _FORTIFY_SOURCE schon selbst, gilt ohne Warnung
# über die doppelte Definition dieselbe Stufe.
add_compile_options("$<${optimiert}:-U_FORTIFY_SOURCE>" "$<${optimiert}:-D_FORTIFY_SOURCE=2>")
foreach(schalter -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "BESTAND_KANN${schalter}" ergebnis)
  check_cxx_compiler_flag(${schalter} ${ergebnis})
  if(${ergebnis})
    add_compile_options("$<${optimiert}:${schalter}>")
  endif()
endforeach()
add_link_options("$<${optimiert}:-Wl,-z,relro>" "$<${optimiert}:-Wl,-z,now>")
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
