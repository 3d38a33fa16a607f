# Läuft bei cpack vor dem Packen: ohne dpkg-shlibdeps schriebe CPack ein
# Paket ohne Abhängigkeiten, das sich installieren ließe und nicht liefe.
find_program(BESTAND_SHLIBDEPS dpkg-shlibdeps)
if(NOT BESTAND_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps fehlt (Paket dpkg-dev): ohne es kennt das Paket seine Abhängigkeiten nicht")
endif()
