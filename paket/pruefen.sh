#!/bin/sh
# Das Debian-Paket, gebaut wie in der README (build-paket, ohne Tests,
# cpack), geprüft: lintian ohne Fehler und Warnung; ausgepackt in einen
# Temp-Ordner (nie installiert) läuft das Programm, die Handbuchseite
# lässt sich ohne Warnung setzen, das Handbuch ist das der Quellen, und
# jede Bibliothek, die das Programm lädt, steht mit ihrem Paket in Depends.
set -e
QUELLEN=$(cd "$(dirname "$0")/.." && pwd)
. "$QUELLEN/werkzeug.sh"
pakete_pruefen programm "lintian:lintian" "dpkg-shlibdeps:dpkg-dev" "file:file" "man:man-db"
BAU="$QUELLEN/build-paket"
cmake -S "$QUELLEN" -B "$BAU" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBESTAND_TESTS=OFF >/dev/null || exit 1
cmake --build "$BAU" -j"$JOBS" || exit 1
rm -f "$BAU"/bestand_*.deb
(cd "$BAU" && cpack >cpack.log 2>&1) || { cat "$BAU/cpack.log" >&2; exit 1; }
set -- "$BAU"/bestand_*.deb
[ $# = 1 ] && [ -f "$1" ] || { echo "Paket: cpack hat kein einzelnes Paket gebaut" >&2; exit 1; }
PAKET=$1

fehler() { echo "Paket: $*" >&2; exit 1; }
echo "lintian ${PAKET#"$QUELLEN"/}"
lintian --fail-on error,warning "$PAKET" || fehler "lintian meldet Fehler oder Warnungen"

AUSGEPACKT=$(mktemp -d)
trap 'rm -rf "$AUSGEPACKT"' EXIT
dpkg-deb -x "$PAKET" "$AUSGEPACKT"
PROGRAMM="$AUSGEPACKT/usr/bin/bestand"

VERSION=$(dpkg-deb -f "$PAKET" Version)
GEMELDET=$("$PROGRAMM" --version) || fehler "bestand --version endet mit $?"
[ "$GEMELDET" = "bestand $VERSION" ] || fehler "bestand --version: „$GEMELDET“ statt „bestand $VERSION“"

SEITE="$AUSGEPACKT/usr/share/man/man1/bestand.1.gz"
GESETZT=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$SEITE" 2>"$AUSGEPACKT/man.err") ||
  fehler "man -l endet mit $?: $(cat "$AUSGEPACKT/man.err")"
[ ! -s "$AUSGEPACKT/man.err" ] || fehler "man -l warnt: $(cat "$AUSGEPACKT/man.err")"
printf '%s\n' "$GESETZT" | grep -q '^BESCHREIBUNG' || fehler "man -l setzt die Seite ohne Abschnitt BESCHREIBUNG"

cmp -s "$AUSGEPACKT/usr/share/doc/bestand/aufnahmen/uebersicht.png" "$QUELLEN/docs/aufnahmen/uebersicht.png" ||
  fehler "das Bild der Übersicht fehlt unter /usr/share/doc/bestand/aufnahmen"
gzip -dc "$AUSGEPACKT/usr/share/doc/bestand/Bedienung.md.gz" | cmp -s - "$QUELLEN/docs/Bedienung.md" ||
  fehler "/usr/share/doc/bestand/Bedienung.md.gz ist nicht docs/Bedienung.md"

ABHAENGIG=$(dpkg-deb -f "$PAKET" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
for BIBLIOTHEK in $(objdump -p "$PROGRAMM" | awk '$1 == "NEEDED" { print $2 }'); do
  LIEFERT=$(dpkg -S "*/$BIBLIOTHEK" 2>/dev/null | sed 's/[:,].*//' | sort -u)
  [ -n "$LIEFERT" ] || fehler "kein Paket liefert $BIBLIOTHEK"
  printf '%s\n' "$LIEFERT" | grep -qxF "$ABHAENGIG" ||
    fehler "Depends nennt keins der Pakete von $BIBLIOTHEK ($(echo $LIEFERT))"
done
echo "Paket geprüft: ${PAKET#"$QUELLEN"/}"
