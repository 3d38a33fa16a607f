// Die Vorgaben von AddressSanitizer, LeakSanitizer und UBSan für jedes
// Programm eines Baus mit BESTAND_SANITIZE (cmake/pruefer.cmake bindet sie
// ein). Sie gelten auch, wo ein Test die Umgebung leert (tmux, env -i);
// ASAN_OPTIONS und UBSAN_OPTIONS ändern einzelne Werte.
//
// Ein Befund endet mit 86: keiner der Rückgabewerte des Programms (0, 1,
// 2–5, 64, 100, 101, 205, 128 + Signal), sodass kein Test einen Befund für
// ein erwartetes Ende hält. Speicherlecks am Programmende sind ein Befund.
// Die Plattentests laden eine Bibliothek vor (LD_PRELOAD, wirkungsloses
// fsync) und damit vor die Laufzeit der Sanitizer: das ist gewollt, keine
// falsche Bindung, und beendet das Programm darum nicht.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:exitcode=86:verify_asan_link_order=0";
}
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1:exitcode=86";
}
