# BESTAND_SANITIZE: AddressSanitizer und UBSan für jedes Ziel, und in jedes
# Programm des Baus (das Programm selbst, Tests, Werkzeuge) die Vorgaben
# aus pruefer_vorgaben.cpp. Eingebunden vor dem ersten Ziel; am Ende der
# obersten CMakeLists.txt bindet bestand_pruefer_vorgaben_binden() sie an.
if(BESTAND_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_library(bestand_pruefervorgaben OBJECT ${CMAKE_CURRENT_LIST_DIR}/pruefer_vorgaben.cpp)
endif()

# Jedes Programm unter <ordner> und dessen Unterordnern bekommt die Vorgaben.
function(bestand_pruefer_vorgaben_binden ordner)
  if(NOT BESTAND_SANITIZE)
    return()
  endif()
  get_property(ziele DIRECTORY ${ordner} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(ziel IN LISTS ziele)
    get_target_property(art ${ziel} TYPE)
    if(art STREQUAL "EXECUTABLE")
      target_link_libraries(${ziel} PRIVATE bestand_pruefervorgaben)
    endif()
  endforeach()
  get_property(unterordner DIRECTORY ${ordner} PROPERTY SUBDIRECTORIES)
  foreach(unter IN LISTS unterordner)
    bestand_pruefer_vorgaben_binden(${unter})
  endforeach()
endfunction()

# Ein Ziel ohne die Sanitizer: eine Bibliothek, die ein Test vor fremde
# Programme lädt (LD_PRELOAD, auch vor die Shell), darf deren Laufzeit
# nicht verlangen.
function(bestand_ohne_pruefer ziel)
  if(NOT BESTAND_SANITIZE)
    return()
  endif()
  foreach(eigenschaft COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(werte ${ziel} ${eigenschaft})
    if(werte)
      list(FILTER werte EXCLUDE REGEX "^-f(no-)?sanitize")
      set_target_properties(${ziel} PROPERTIES ${eigenschaft} "${werte}")
    endif()
  endforeach()
endfunction()
