# Zu aufnehmen.sh: das Programm in einem eigenen tmux-Fenster, Warten auf
# Bildschirme, Tasten und Aufnahmen. Wird von aufnehmen.sh eingelesen,
# nicht aufgerufen.

SOCKET="bestand-doku-$$-$RANDOM"
ARBEIT=""
SITZUNG=""
LAEUFE=0

T() { tmux -L "$SOCKET" -f /dev/null "$@"; }

aufraeumen() {
  T kill-server 2>/dev/null || true
  # Der Server lässt seine Socket-Datei zurück.
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET"
  if [ -n "$ARBEIT" ]; then rm -rf "$ARBEIT"; fi
}

abbruch() {
  echo "aufnehmen.sh: $*" >&2
  echo "--- Bildschirm ---" >&2
  T capture-pane -p -t "$SITZUNG" >&2 2>/dev/null || true
  exit 1
}

# Der Bildschirm als Text, ohne Leerzeichen am Zeilenende.
bild() { T capture-pane -p -t "$SITZUNG" | sed 's/ *$//'; }

zeile() { T capture-pane -p -t "$SITZUNG" -S $(($1 - 1)) -E $(($1 - 1)) | sed 's/ *$//'; }

cursor() {
  local x y
  read -r x y < <(T display-message -p -t "$SITZUNG" '#{cursor_x} #{cursor_y}')
  echo "$((x + 1)) $((y + 1))"
}

# Hintergrundfarbe des Terminals (0–7, -1: Standard) in Zelle (spalte, zeile).
hintergrund() {
  local spalte=$1 text teil params p zellen=0 hg=-1 erstes=1
  local -a teile liste
  text=$(T capture-pane -p -e -t "$SITZUNG" -S $(($2 - 1)) -E $(($2 - 1)))
  IFS=$'\e' read -r -a teile <<< "$text" || true
  for teil in "${teile[@]}"; do
    if [ $erstes = 1 ]; then
      erstes=0
    elif [[ $teil =~ ^\[([0-9\;]*)m ]]; then
      params=${BASH_REMATCH[1]}
      teil=${teil:${#BASH_REMATCH[0]}}
      IFS=';' read -r -a liste <<< "${params:-0}" || true
      for ((p = 0; p < ${#liste[@]}; p++)); do
        case ${liste[p]} in
          0 | 49) hg=-1 ;;
          4[0-7]) hg=$((liste[p] - 40)) ;;
          48) hg=${liste[p + 2]:--1}; p=$((p + 2)) ;;
          38) p=$((p + 2)) ;;
        esac
      done
    fi
    zellen=$((zellen + ${#teil}))
    if [ $zellen -ge "$spalte" ]; then echo "$hg"; return; fi
  done
  echo "$hg"
}

# Wartet, bis die Bedingung (ein Befehl) gilt; höchstens 20 s.
bis() {
  local i
  for ((i = 0; i < 400; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  abbruch "Zeitablauf: $*"
}

text_steht() {  # zeile spalte text
  local z
  z=$(zeile "$1")
  [ "${z:$(($2 - 1)):${#3}}" = "$3" ]
}
cursor_steht() { [ "$(cursor)" = "$1 $2" ]; }
hintergrund_ist() { [ "$(hintergrund "$1" "$2")" = "$3" ]; }
ueberschrift_ist() { [[ $(zeile 2) == *" $1 "* ]]; }
fuss_ist() { [[ $(zeile 25) == *" $1 "* ]]; }

warte_text() { bis text_steht "$@"; }
warte_cursor() { bis cursor_steht "$@"; }
# Ein Menü wartet auf eine Taste, wenn seine Überschrift steht und der
# Cursor hinter dem Schatten des gewählten Knopfs k steht.
menue_bereit() { ueberschrift_ist "$1" && cursor_steht 56 $((2 * $2 + 6)); }
warte_menue() { bis menue_bereit "$@"; }

taste() {
  local k
  for k in "$@"; do
    T send-keys -t "$SITZUNG" "$k"
    # Eine einzelne Esc braucht eine Pause, sonst liest das Programm sie mit
    # der folgenden Taste als eine Folge.
    if [ "$k" = Escape ]; then sleep 0.2; fi
  done
}
tippen() { T send-keys -t "$SITZUNG" -l "$1"; }

# Tippt in ein Feld, sobald der Cursor an seinem Anfang steht (Felder
# verwerfen vorausgetippte Tasten); ohne Enter.
feld() {  # spalte zeile text
  warte_cursor "$1" "$2"
  tippen "$3"
  warte_text "$2" "$1" "$3"
}
feld_enter() { feld "$@"; taste Enter; }

# Von Knopf von nach Knopf nach im Menü mit der Überschrift, dann Enter.
knopf() {  # ueberschrift von nach
  local k=$2
  warte_menue "$1" "$k"
  while [ "$k" -lt "$3" ]; do taste Down; k=$((k + 1)); warte_menue "$1" "$k"; done
  while [ "$k" -gt "$3" ]; do taste Up; k=$((k - 1)); warte_menue "$1" "$k"; done
  taste Enter
}

aufnahme() { bild > "$ZIEL/$1.txt"; }

# Die Uhr des Rechners in einer Aufnahme durch UHR_DATUM ersetzen.
uhr_ersetzen() {
  local datei="$ZIEL/$1.txt"
  sed -i "s/${HEUTE//./\\.}/$UHR_DATUM/g" "$datei"
}

# Die Aufträge des Ersatz-"lp": auftrag-1.txt, auftrag-2.txt, …
warte_auftrag() { bis test -e "$ARBEIT/druck/auftrag-$1.txt"; }

# Startet das Programm im Datenordner; das Fenster bleibt nach seinem Ende
# offen, der Status steht dann in $ARBEIT/status.
starten() {
  local alt=$SITZUNG
  rm -f "$ARBEIT/status"
  LAEUFE=$((LAEUFE + 1))
  SITZUNG="lauf$LAEUFE"
  # Die neue Sitzung zuerst, dann die alte beenden: ein Server ohne
  # Sitzung endete, während schon der nächste Befehl an ihn geht.
  T new-session -d -s "$SITZUNG" -x 80 -y 25 \
    "cd '$1' && env -i HOME='$ARBEIT' LANG=C.UTF-8 TERM=tmux-256color TZ=UTC \
PATH='$ARBEIT/bin:/usr/bin:/bin' '$PROGRAMM'; echo \$? > '$ARBEIT/status'; exec sleep 100000"
  if [ -n "$alt" ]; then T kill-session -t "$alt"; fi
}

warte_ende() {
  bis test -s "$ARBEIT/status"
  [ "$(cat "$ARBEIT/status")" = "$1" ] || abbruch "Status $(cat "$ARBEIT/status") statt $1"
}
