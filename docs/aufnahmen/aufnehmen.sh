#!/bin/bash
# Nimmt die Bildschirme des Handbuchs docs/Bedienung.md mit dem echten
# Programm auf: ein Rundgang durch alle Bildschirme in einem eigenen tmux
# (80 × 25, UTF-8) auf einem festen Bestand, den dieses Skript selbst
# schreibt, mit dem festen Datum 1.12.2026 aus der Datumsprüfung. Jede
# Aufnahme ist der Text des Fensters (ohne Farben, ohne Leerzeichen am
# Zeilenende); die Ausdrucke gehen an ein Ersatz-"lp" im Temp-Ordner, das
# jeden Auftrag in eine eigene Datei legt, nie an einen Drucker.
#
#   aufnehmen.sh PROGRAMM ZIEL        alle Aufnahmen nach ZIEL
#   aufnehmen.sh --erneuern PROGRAMM  nach docs/aufnahmen, dann --einsetzen
#   aufnehmen.sh --einsetzen          docs/aufnahmen/*.txt in Bedienung.md
#   aufnehmen.sh --pruefen PROGRAMM   neu aufnehmen und mit docs/aufnahmen
#                                     und Bedienung.md vergleichen (Status 1
#                                     bei einem Unterschied)
#
# In Bedienung.md steht vor jeder Aufnahme eine Zeile
# "<!-- aufnahme NAME -->", gefolgt von einem Codeblock mit dem Inhalt von
# docs/aufnahmen/NAME.txt; --einsetzen schreibt diese Blöcke neu.
set -euo pipefail
export LC_ALL=C.UTF-8

HIER=$(cd "$(dirname "$0")" && pwd)
HANDBUCH=$(dirname "$HIER")/Bedienung.md

# Das Datum, das die Uhr des Rechners in den beiden Aufnahmen der
# Datumsprüfung zeigt (die echte Uhr wird dort durch dieses ersetzt), und
# das Datum, das der Rundgang eingibt.
UHR_DATUM="30.11.2026"
TAG=1 MONAT=12 JAHR=2026

# ---- Bedienung.md: Aufnahmen einsetzen ----

# Schreibt nach stdout das Handbuch $1, in dem jeder Block nach einer Marke
# durch die Datei $2/NAME.txt ersetzt ist.
einsetzen_nach() {
  local handbuch=$1 ordner=$2
  awk -v ordner="$ordner" '
    function fehler(text) { print "aufnehmen.sh: " text > "/dev/stderr"; exit 1 }
    /^<!-- aufnahme [a-z0-9-]+ -->$/ {
      print
      name = $3
      datei = ordner "/" name ".txt"
      if ((getline zeile) <= 0 || zeile != "```text") fehler(name ": nach der Marke fehlt ```text")
      print zeile
      gelesen = 0
      while ((getline inhalt < datei) > 0) { print inhalt; gelesen = 1 }
      close(datei)
      if (!gelesen) fehler(name ": keine Aufnahme " datei)
      # Den alten Block bis zu seinem Ende überspringen.
      while ((getline zeile) > 0 && zeile != "```") {}
      if (zeile != "```") fehler(name ": Block ohne Ende")
      print zeile
      next
    }
    { print }
  ' "$handbuch"
}

einsetzen() {
  local neu
  neu=$(mktemp "${TMPDIR:-/tmp}/bedienung-XXXXXX")
  if ! einsetzen_nach "$HANDBUCH" "$HIER" > "$neu"; then
    rm -f "$neu"
    exit 1
  fi
  # Überschreiben statt Umbenennen: die Datei behält ihre Rechte.
  cat "$neu" > "$HANDBUCH"
  rm -f "$neu"
}

# Der feste Bestand (bestand_schreiben) und die Bedienung im tmux-Fenster.
. "$HIER/bestand.sh"
. "$HIER/tmux.sh"

# ---- Der Rundgang ----

HAUPT="H A U P T M E N Ü"
KUNDEN="K U N D E N M E N Ü"
ARTIKEL="A R T I K E L M E N Ü"
BEARBEITEN="Kunde bearbeiten"

# Ein neuer Artikel auf der leeren Zeile (Bildschirmzeile z) der normalen
# Liste: Bezeichnung, Einkaufspreis, Verkaufspreis, Lagerort. Jedes Feld
# ist offen, wenn seine Zelle cyan ist.
neuer_artikel() {  # z bezeichnung ePreis vPreis wo
  local z=$1 spalte text
  taste Enter
  bis hintergrund_ist 6 "$z" 6
  tippen "$2"
  taste Enter
  for spalte in 40 58 76; do
    case $spalte in 40) text=$3 ;; 58) text=$4 ;; 76) text=$5 ;; esac
    taste Right Right Enter
    bis hintergrund_ist $spalte "$z" 6
    tippen "$text"
    taste Enter
  done
  # Fertig, wenn die Zelle des Lagerorts wieder der braune Cursor ist.
  bis hintergrund_ist 76 "$z" 3
}

rundgang() {
  local daten="$ARBEIT/daten"
  mkdir -p "$daten"
  (cd "$daten" && bestand_schreiben)
  HEUTE=$(printf '%2d.%2d.%4d' $(TZ=UTC date +'%-d %-m %Y'))
  local heute_vorher=$HEUTE
  starten "$daten"

  # Datumsprüfung: NEIN, dann das feste Datum.
  warte_text 10 4 "Ist dieses Datum korrekt? : "
  aufnahme datum
  taste Right Enter
  feld_enter 10 5 "$TAG"
  feld_enter 10 7 "$MONAT"
  feld 10 9 "$JAHR"
  aufnahme datum-neu
  HEUTE=$(printf '%2d.%2d.%4d' $(TZ=UTC date +'%-d %-m %Y'))
  [ "$HEUTE" = "$heute_vorher" ] || abbruch "Datumswechsel während der Aufnahme; bitte wiederholen"
  uhr_ersetzen datum
  uhr_ersetzen datum-neu
  taste Enter

  warte_menue "$HAUPT" 1
  aufnahme hauptmenue

  # Artikelmenü ohne gewählten Kunden.
  knopf "$HAUPT" 1 2
  warte_text 5 1 "Sie sollten erst einen Kunden auswählen!"
  aufnahme kein-kunde
  taste Enter

  # Kundenmenü; Kunde nach Name.
  knopf "$HAUPT" 2 1
  warte_menue "$KUNDEN" 1
  aufnahme kundenmenue
  knopf "$KUNDEN" 1 1
  feld_enter 37 4 "M"
  warte_text 7 2 "Müller Jürgen"
  aufnahme kunde-name
  taste Enter
  warte_menue "$KUNDEN" 1
  bis fuss_ist "Kunde: Jürgen Müller   2"

  knopf "$KUNDEN" 1 6
  warte_text 18 1 "DRÜCKEN SIE EINE TASTE UM ZUM KUNDENMENÜ ZURÜCKZUKEHREN!"
  aufnahme kundendaten
  taste Enter

  # Neuer Kunde; dann bearbeiten.
  knopf "$KUNDEN" 6 3
  feld_enter 17 5 "Käthe"
  feld_enter 17 7 "Schäfer"
  feld_enter 17 9 "Mühlenweg 8"
  feld_enter 17 11 "12345 Quendel"
  feld 17 13 "0123 98765"
  aufnahme neuer-kunde
  taste Enter
  warte_menue "$KUNDEN" 3
  bis fuss_ist "Kunde: Käthe Schäfer   5"

  knopf "$KUNDEN" 3 4
  warte_menue "$BEARBEITEN" 1
  aufnahme kunde-bearbeiten
  taste Enter
  feld_enter 17 5 "Käthe"
  feld 17 7 "Schäfer-Groß"
  aufnahme name-aendern
  taste Enter
  knopf "$BEARBEITEN" 1 2
  feld_enter 17 9 "Mühlenweg 8a"
  feld 17 11 "12345 Quendel"
  aufnahme adresse-aendern
  taste Enter
  knopf "$BEARBEITEN" 2 3
  feld 17 13 "0123 98760"
  aufnahme telefon-aendern
  taste Enter
  knopf "$BEARBEITEN" 3 4
  feld 17 15 "2"
  aufnahme kundennummer-aendern
  taste Enter
  warte_text 19 1 "Neuer Versuch?"
  aufnahme kundennummer-vergeben
  taste Right Enter
  warte_menue "$BEARBEITEN" 4
  taste Escape
  warte_menue "$KUNDEN" 4
  taste Escape

  # Artikel der neuen Kundin in der normalen Liste; Ausdruck.
  knopf "$HAUPT" 1 2
  warte_menue "$ARTIKEL" 1
  aufnahme artikelmenue
  taste Enter
  warte_menue "Liste editieren Ein-u.Verkauf" 1
  aufnahme listenauswahl
  taste Enter
  bis ueberschrift_ist "Liste aller Artikel  ESC to Exit"
  neuer_artikel 6 "Nähmaschine" "40" "85" "W1"
  taste Down Left Left Left Left Left Left
  neuer_artikel 7 "Kaffeeservice" "12" "25" "V3"
  taste Down Left Left Left Left Left Left
  neuer_artikel 8 "Tischdecke" "3,50" "8" "W2"
  aufnahme liste-normal
  tippen d
  warte_auftrag 1
  taste Escape
  warte_menue "Liste editieren Ein-u.Verkauf" 1
  taste Escape
  warte_menue "$ARTIKEL" 1
  taste Escape

  # Tageskasse: ein Verkauf zum Preis, einer mit neuem Preis, eine falsche
  # Artikelnummer.
  knopf "$HAUPT" 2 3
  feld_enter 17 5 "1"
  feld_enter 17 7 "3"
  warte_text 10 1 "Preis: 55.00 DM   Ist dies korrekt?"
  aufnahme kasse-preis
  taste Enter
  warte_text 18 1 "Wollen Sie einen weiteren Artikel als verkauft deklarieren?"
  taste Enter
  feld_enter 17 5 "5"
  feld_enter 17 7 "2"
  warte_text 10 1 "Preis: 25.00 DM   Ist dies korrekt?"
  taste Right Enter
  warte_cursor 17 15
  tippen "22,5"
  warte_text 15 17 "22.5"
  aufnahme kasse-neuer-preis
  taste Enter
  warte_text 18 1 "Wollen Sie einen weiteren Artikel als verkauft deklarieren?"
  aufnahme kasse-weiter
  taste Enter
  feld_enter 17 5 "2"
  feld_enter 17 7 "9"
  warte_text 10 1 "Diesen Artikel gibt es nicht!"
  warte_text 18 1 "Wollen Sie einen weiteren Artikel als verkauft deklarieren?"
  aufnahme kasse-fehlt
  taste Right Enter

  # Kunde nach Nummer (erst eine, die es nicht gibt); Auszahlung.
  knopf "$HAUPT" 3 1
  knopf "$KUNDEN" 1 2
  feld 17 15 "7"
  aufnahme kunde-nummer
  taste Enter
  warte_text 19 1 "Neuer Versuch?"
  aufnahme kunde-nummer-fehlt
  taste Enter
  feld_enter 17 15 "1"
  warte_menue "$KUNDEN" 2
  bis fuss_ist "Kunde: Anna Berg   1"
  knopf "$KUNDEN" 2 7
  warte_text 9 1 "oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen."
  aufnahme auszahlen
  taste Enter
  bis ueberschrift_ist "Liste aller Artikel  ESC to Exit"
  warte_text 6 6 "Stehlampe Messing"
  aufnahme liste-einkauf
  tippen d
  warte_auftrag 2
  taste Escape
  warte_menue "$KUNDEN" 7
  taste Escape

  # Verkaufliste mit den verkauften Artikeln.
  knopf "$HAUPT" 1 2
  knopf "$ARTIKEL" 1 3
  knopf "Liste editieren Verkauf" 1 3
  bis ueberschrift_ist "Liste verkaufter Artikel  ESC to Exit"
  warte_text 6 6 "Stehlampe Messing"
  aufnahme liste-verkauf
  taste Escape
  warte_menue "Liste editieren Verkauf" 3
  taste Escape
  warte_menue "$ARTIKEL" 3
  taste Escape

  # Abrechnung für November: erst ein ungültiger Zeitraum.
  knopf "$HAUPT" 2 5
  feld_enter 8 6 "30.11.2026"
  feld_enter 8 8 "1.11.2026"
  warte_text 12 1 "Der angegebene Zeitraum ist ungültig."
  aufnahme abrechnung-ungueltig
  taste Enter
  feld_enter 8 6 "1.11.2026"
  feld 8 8 "30.11.2026"
  aufnahme abrechnung-zeitraum
  taste Enter
  warte_text 10 1 "Schalten Sie nun ihren Drucker ein!"
  aufnahme abrechnung-drucker
  taste Enter
  warte_auftrag 3
  warte_menue "$HAUPT" 5

  # Artikel löschen bis zum 30.11.2026.
  knopf "$HAUPT" 5 4
  feld_enter 10 7 "30"
  feld_enter 10 9 "11"
  feld_enter 10 11 "2026"
  warte_text 19 1 "Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren."
  aufnahme artikel-loeschen
  taste Enter

  # Kunde 6 löschen.
  knopf "$HAUPT" 4 1
  knopf "$KUNDEN" 1 2
  feld_enter 17 15 "6"
  warte_menue "$KUNDEN" 2
  bis fuss_ist "Kunde: Hans Mahler   6"
  knopf "$KUNDEN" 2 5
  warte_text 7 1 "unwiederuflich gelöscht werden soll?"
  aufnahme kunde-loeschen
  taste Right Enter
  warte_menue "$KUNDEN" 5
  bis fuss_ist "Kunde: kein Kunde ausgewählt!"
  taste Escape
  warte_menue "$HAUPT" 1
  taste Escape
  warte_ende 0

  local n name
  n=1
  for name in druck-liste druck-auszahlung druck-abrechnung; do
    sed 's/ *$//' "$ARBEIT/druck/auftrag-$n.txt" > "$ZIEL/$name.txt"
    n=$((n + 1))
  done
  [ ! -e "$ARBEIT/druck/auftrag-4.txt" ] || abbruch "mehr Druckaufträge als erwartet"

  # Ein Programmabbruch: eine "Kunden.dat" mit einem unvollständigen Satz.
  local kaputt="$ARBEIT/kaputt"
  mkdir -p "$kaputt"
  head -c 425 "$daten/Kunden.dat" > "$kaputt/Kunden.dat"
  printf 'x' >> "$kaputt/Kunden.dat"
  starten "$kaputt"
  warte_ende 100
  aufnahme laufzeitfehler
}

ersatz_lp() {
  mkdir -p "$ARBEIT/bin" "$ARBEIT/druck"
  cat > "$ARBEIT/bin/lp" <<LP
#!/bin/sh
# Ersatz für den Druckbefehl: jeder Auftrag in eine eigene Datei.
n=1
while [ -e "$ARBEIT/druck/auftrag-\$n.txt" ]; do n=\$((n + 1)); done
cat > "$ARBEIT/druck/neu" && mv "$ARBEIT/druck/neu" "$ARBEIT/druck/auftrag-\$n.txt"
LP
  chmod 755 "$ARBEIT/bin/lp"
}

aufnehmen() {  # programm ziel
  PROGRAMM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  [ -x "$PROGRAMM" ] || { echo "aufnehmen.sh: kein Programm $1" >&2; exit 2; }
  mkdir -p "$2"
  ZIEL=$(cd "$2" && pwd)
  ARBEIT=$(mktemp -d "${TMPDIR:-/tmp}/bestand-aufnahmen-XXXXXX")
  trap aufraeumen EXIT
  ersatz_lp
  rm -f "$ZIEL"/*.txt
  rundgang
}

case "${1:-}" in
  --einsetzen)
    einsetzen
    ;;
  --erneuern)
    [ $# = 2 ] || { echo "Aufruf: $0 --erneuern PROGRAMM" >&2; exit 2; }
    (aufnehmen "$2" "$HIER")
    einsetzen
    ;;
  --pruefen)
    [ $# = 2 ] || { echo "Aufruf: $0 --pruefen PROGRAMM" >&2; exit 2; }
    neu=$(mktemp -d "${TMPDIR:-/tmp}/bestand-pruefen-XXXXXX")
    trap 'rm -rf "$neu"' EXIT
    (aufnehmen "$2" "$neu/aufnahmen")
    status=0
    diff -r -x '*.sh' "$HIER" "$neu/aufnahmen" || status=1
    einsetzen_nach "$HANDBUCH" "$HIER" > "$neu/Bedienung.md"
    diff "$HANDBUCH" "$neu/Bedienung.md" || status=1
    if [ $status = 0 ]; then echo "Aufnahmen und Handbuch stimmen."; fi
    exit $status
    ;;
  -*|"")
    sed -n '10,16p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
  *)
    [ $# = 2 ] || { echo "Aufruf: $0 PROGRAMM ZIEL" >&2; exit 2; }
    aufnehmen "$1" "$2"
    ;;
esac
