#!/bin/sh
# Zeit und höchster Speicher jeder Ausfuhr (CSV und XLSX, mit dem
# Verhältnis der beiden), der Übersicht und der Sicherung als ganzer
# Prozess (GNU time -v), auf erzeugten Beständen:
# 2000 Kunden × 100 und × 999 Artikel. Grenze des Speichers: die Größe der
# Datendateien + 64 MiB. Aufruf: bench/ausfuhr_speicher.sh BAUORDNER
# (mit bestand und bench/bestand_generator darin); braucht das Paket time.
set -eu
bau=$(cd "${1:?Aufruf: $0 BAUORDNER}" && pwd)
[ -x /usr/bin/time ] || { echo "GNU time fehlt (Paket time)." >&2; exit 1; }
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT INT TERM

messen() {  # name befehl…: eine Zeile "name  Sekunden  MiB"
  name=$1; shift
  /usr/bin/time -v -o "$arbeit/zeit" "$@" >/dev/null
  sek=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$arbeit/zeit" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$arbeit/zeit")
  printf '  %-34s %7.2f s %8.1f MiB\n' "$name" "$sek" "$(echo "$kib" | awk '{ print $1 / 1024 }')"
  echo "$kib" >"$arbeit/kib"
}

for artikel in 100 999; do
  daten="$arbeit/daten-$artikel"; ziel="$arbeit/ziel"
  mkdir -p "$daten" "$ziel"
  "$bau/bench/bestand_generator" "$daten" 2000 "$artikel" 365 1 >/dev/null
  bytes=$(du -sb "$daten" | cut -f1)
  grenze=$((bytes / 1024 + 64 * 1024))
  echo "2000 × $artikel: Daten $((bytes / 1048576)) MiB, Grenze $((grenze / 1024)) MiB"
  hoechst=0
  cd "$daten"
  for fall in "kunden" "artikel" "abrechnung 1.1.2026 31.12.2026" "konten 31.12.2026" "liegezeit 31.12.2026"; do
    art=${fall%% *}
    # shellcheck disable=SC2086
    for endung in csv xlsx; do
      messen "export $art $endung" "$bau/bestand" export $fall -o "$ziel/$art.$endung"
      [ "$(cat "$arbeit/kib")" -gt "$hoechst" ] && hoechst=$(cat "$arbeit/kib")
      eval "sek_$endung=\$sek"
    done
    # shellcheck disable=SC2154
    echo "$sek_csv $sek_xlsx" | awk '{ printf "  %-34s %7.1f ×\n", "XLSX / CSV", ($1 > 0 ? $2 / $1 : 0) }'
  done
  messen "bericht" "$bau/bestand" bericht 1.1.2026 31.12.2026 -o "$ziel/bericht.html"
  [ "$(cat "$arbeit/kib")" -gt "$hoechst" ] && hoechst=$(cat "$arbeit/kib")
  messen "sichern" "$bau/bestand" sichern "$ziel"
  [ "$(cat "$arbeit/kib")" -gt "$hoechst" ] && hoechst=$(cat "$arbeit/kib")
  cd - >/dev/null
  rm -rf "$daten" "$ziel"
  if [ "$hoechst" -gt "$grenze" ]; then echo "  höchster Speicher $((hoechst / 1024)) MiB über der Grenze"; exit 1; fi
done
