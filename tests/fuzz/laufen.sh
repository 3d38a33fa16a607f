#!/bin/sh
# Baut die Fuzz-Ziele mit clang und lässt jedes eine begrenzte Zeit laufen:
#   tests/fuzz/laufen.sh <Sekunden je Ziel> [Ziel …]   (Ziele: lader tasten bestand)
# Neue Eingaben landen im Arbeitskorpus des Bauordners, nicht im Repository;
# ein Befund liegt danach unter <Bauordner>/befunde/. Ohne clang mit der
# Fuzz-Bibliothek wird übersprungen (Rückgabe 0, mit Meldung).
# Umgebung: BESTAND_FUZZBAU (Bauordner, Vorgabe build-fuzz), JOBS.
set -e
SEKUNDEN=${1:?Aufruf: laufen.sh <Sekunden je Ziel> [Ziel …]}
shift
ZIELE=${*:-lader tasten bestand}
QUELLEN=$(cd "$(dirname "$0")/../.." && pwd)
BAU=${BESTAND_FUZZBAU:-$QUELLEN/build-fuzz}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "Fuzzing übersprungen: clang++ fehlt (apt-get install clang)."
  exit 0
fi
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  rm -rf "$probe"
  echo "Fuzzing übersprungen: clang++ ohne Fuzz-Bibliothek."
  exit 0
fi
rm -rf "$probe"

cmake -S "$QUELLEN" -B "$BAU" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBESTAND_FUZZ=ON -DBESTAND_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
for ziel in $ZIELE; do
  cmake --build "$BAU" -j"$JOBS" --target "fuzz_$ziel" >/dev/null
done

mkdir -p "$BAU/befunde"
fehler=0
for ziel in $ZIELE; do
  arbeit="$BAU/korpus-$ziel"
  mkdir -p "$arbeit"
  case $ziel in
    bestand) laenge=16384 ;;
    lader) laenge=8192 ;;
    *) laenge=4096 ;;
  esac
  protokoll="$BAU/fuzz-$ziel.log"
  # Erstes Korpus: das Arbeitskorpus (nimmt Neues auf); zweites: die
  # Startkorpora aus dem Repository (nur gelesen).
  if (cd "$BAU/befunde" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$BAU/tests/fuzz/fuzz_$ziel" -max_total_time="$SEKUNDEN" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$laenge" -print_final_stats=1 -artifact_prefix="$BAU/befunde/$ziel-" \
        "$arbeit" "$QUELLEN/tests/fuzz/korpus/$ziel") >"$protokoll" 2>&1; then
    ausfuehrungen=$(sed -n 's/^stat::number_of_executed_units: *//p' "$protokoll")
    echo "Fuzzing $ziel: ${SEKUNDEN} s, $ausfuehrungen Ausführungen, ohne Befund."
  else
    echo "Fuzzing $ziel: BEFUND, siehe $protokoll und $BAU/befunde/" >&2
    tail -n 40 "$protokoll" >&2
    fehler=1
  fi
done
exit $fehler
