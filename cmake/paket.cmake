# Installation und Debian-Paket (cpack im Bauordner). Das Paket trägt das
# Programm, die Handbuchseite, das Handbuch, die Änderungsliste und den
# Urheberhinweis (paket/). Handbuchseite, Handbuch und Änderungsliste
# gehen mit gzip -9n hinein: ohne Dateinamen und Zeit, jeder Bau gibt
# dieselben Bytes. Die Abhängigkeiten ermittelt dpkg-shlibdeps aus dem
# Programm, so tragen sie die Paketnamen der Distribution, auf der gebaut
# wird.
find_program(BESTAND_GZIP gzip REQUIRED)
set(BESTAND_GEPACKT)
function(bestand_gepackt quelle name)
  set(ziel ${PROJECT_BINARY_DIR}/paket/${name}.gz)
  add_custom_command(OUTPUT ${ziel}
    COMMAND ${BESTAND_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${quelle} > ${ziel}
    DEPENDS ${PROJECT_SOURCE_DIR}/${quelle}
    COMMENT "gzip -9n ${quelle}" VERBATIM)
  set(BESTAND_GEPACKT ${BESTAND_GEPACKT} ${ziel} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/paket)
bestand_gepackt(docs/bestand.1 bestand.1)
bestand_gepackt(docs/Bedienung.md Bedienung.md)
bestand_gepackt(paket/changelog changelog)
add_custom_target(bestand_dokumente ALL DEPENDS ${BESTAND_GEPACKT})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${PROJECT_BINARY_DIR}/paket/bestand.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/paket/Bedienung.md.gz ${PROJECT_BINARY_DIR}/paket/changelog.gz
  paket/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Das Bild der Übersicht, auf das das Handbuch zeigt (neben ihm, wie im Quellbaum).
install(FILES docs/aufnahmen/uebersicht.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/aufnahmen)
# Beim Entfernen der Symbole (cpack, cmake --install --strip) auch die
# Kennung des Übersetzers, die das Programm nicht braucht.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:bestand>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# Die Änderungsliste nennt die Version des Pakets in ihrem obersten Eintrag.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/paket/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/paket/changelog BESTAND_AENDERUNG LIMIT_COUNT 1)
if(NOT BESTAND_AENDERUNG MATCHES "^bestand \\(([^)]*)\\) " OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "paket/changelog: der oberste Eintrag ist nicht „bestand (${PROJECT_VERSION})“")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bestand)
set(CPACK_PACKAGE_CONTACT "Quendelmarkt <laden@quendelmarkt.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bestandsverwaltung für Quendelmarkt (Kommissionsware)")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/paket/beschreibung)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Ohne dpkg-shlibdeps bliebe das Paket ohne Abhängigkeiten: dann keins.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/paket/cpack.cmake)
include(CPack)
