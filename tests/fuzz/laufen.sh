#!/bin/sh
# Baut die Fuzz-Ziele mit clang (Voreinstellung "fuzz") und lässt jedes eine
# begrenzte Zeit laufen:
#   tests/fuzz/laufen.sh <Sekunden je Ziel> [Ziel …]   (Ziele: lader tasten bestand)
# Neue Eingaben landen im Arbeitskorpus des Bauordners, nicht im Repository;
# ein Befund liegt danach unter <Bauordner>/befunde/. Ohne clang mit der
# Fuzz-Bibliothek wird übersprungen (Rückgabe 0, mit Meldung), in CI
# (CI=true) nicht: dort ist das ein Fehler.
# Umgebung: BESTAND_FUZZBAU (Bauordner, Vorgabe build-fuzz), JOBS.
set -e
SEKUNDEN=${1:?Aufruf: laufen.sh <Sekunden je Ziel> [Ziel …]}
shift
ZIELE=${*:-lader tasten bestand}
QUELLEN=$(cd "$(dirname "$0")/../.." && pwd)
. "$QUELLEN/werkzeug.sh"
BAU=${BESTAND_FUZZBAU:-$QUELLEN/build-fuzz}

if ! fuzz_bibliothek_da; then
  if in_ci; then
    echo "Fuzzing in CI nicht möglich: clang++ mit Fuzz-Bibliothek fehlt (apt-get install clang libclang-rt-dev)." >&2
    exit 1
  fi
  echo "Fuzzing übersprungen: clang++ mit Fuzz-Bibliothek fehlt (apt-get install clang libclang-rt-dev)."
  exit 0
fi

voreinstellung_einrichten fuzz -B "$BAU"
for ziel in $ZIELE; do
  (cd "$QUELLEN" && cmake --build "$BAU" -j"$JOBS" --target "fuzz_$ziel" >/dev/null) || exit 1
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
