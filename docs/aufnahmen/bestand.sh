# Zu aufnehmen.sh: der feste Bestand der Aufnahmen, Satz für Satz als
# Bytes geschrieben (Textfelder in CP437, Daten, Beträge als Real48).
# Wird von aufnehmen.sh eingelesen, nicht aufgerufen.

# Schreibt die Bytes einer Folge von \xHH nach stdout.
bytes() { printf '%b' "$1"; }

hex() { printf '\\x%02x' "$@"; }

# Ein Textfeld string[N]: Längenbyte, die Zeichen in CP437, Nullen bis N.
textfeld() {
  local n=$1 text=$2 aus="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      ä) aus+='\x84' ;; ö) aus+='\x94' ;; ü) aus+='\x81' ;;
      Ä) aus+='\x8e' ;; Ö) aus+='\x99' ;; Ü) aus+='\x9a' ;; ß) aus+='\xe1' ;;
      *) aus+=$(hex "'$c") ;;
    esac
  done
  hex "${#text}"
  printf '%s' "$aus"
  for ((i = ${#text}; i < n; i++)); do printf '\\x00'; done
}

int16() { hex $(($1 & 255)) $((($1 >> 8) & 255)); }

# Ein Datum "T.M.JJJJ" oder "-" (nicht gesetzt): Tag, Monat, Jahr (16 Bit).
datum() {
  if [ "$1" = - ]; then printf '\\x00\\x00\\x00\\x00'; return; fi
  local t m j
  IFS=. read -r t m j <<< "$1"
  hex "$t" "$m"
  int16 "$j"
}

# Ein Betrag in Pfennigen als Real48: Exponent mit Versatz 129, 39 Bit
# Bruch (gerundet), Vorzeichenbit 0.
real48() {
  local pf=$1 k=0 f
  if [ "$pf" -eq 0 ]; then printf '\\x00\\x00\\x00\\x00\\x00\\x00'; return; fi
  # 2^k <= pf/100 < 2^(k+1)
  while [ "$pf" -ge $((100 << (k + 1))) ]; do k=$((k + 1)); done
  while [ $k -le 0 ] && [ $((pf << -k)) -lt 100 ]; do k=$((k - 1)); done
  f=$((((pf << (39 - k)) + 50) / 100 - (1 << 39)))
  if [ $f -ge $((1 << 39)) ]; then k=$((k + 1)) f=0; fi
  hex $((k + 129)) $((f & 255)) $(((f >> 8) & 255)) $(((f >> 16) & 255)) $(((f >> 24) & 255)) \
    $(((f >> 32) & 127))
}

kunde() {  # nummer vorname name strasse plzort telefon
  local satz
  satz=$(textfeld 30 "$2")$(textfeld 30 "$3")$(textfeld 30 "$4")$(textfeld 30 "$5")$(textfeld 30 "$6")
  satz+=$(int16 "$1")$(textfeld 12 "$1.dat")
  bytes "$satz" >> Kunden.dat
  head -c 255 /dev/zero >> Kunden.dat
  : >> "$1.dat"
}

artikel() {  # kunde nr bezeichnung ePreis-pf vPreis-pf eDatum vDatum zDatum wo
  local satz
  satz=$(textfeld 22 "$3")$(int16 "$2")$(real48 "$4")$(real48 "$5")
  satz+=$(datum "$6")$(datum "$7")$(datum "$8")$(textfeld 4 "$9")
  bytes "$satz" >> "$1.dat"
}

bestand_schreiben() {
  : > Kunden.dat
  kunde 1 "Anna" "Berg" "Lindenweg 3" "12345 Quendel" "0123 45678"
  kunde 2 "Jürgen" "Müller" "Hauptstraße 17" "12347 Quendel-Süd" "0123 23456"
  kunde 3 "Clara" "Dorn" "Am Markt 1" "12345 Quendel" "0123 11223"
  kunde 4 "Erika" "Meister" "Gartenstraße 9" "12349 Oberquendel" "0123 77889"
  kunde 6 "Hans" "Mahler" "Birkenallee 22" "12345 Quendel" "0123 55443"
  artikel 1 1 "Stehlampe Messing" 2400 4500 3.11.2026 12.11.2026 20.11.2026 "A3"
  artikel 1 2 "Blumenvase" 650 1250 3.11.2026 18.11.2026 - "B1"
  artikel 1 3 "Teeservice 12 tlg." 3000 5500 3.11.2026 - - "V2"
  artikel 1 4 "Bilderrahmen" 400 800 10.11.2026 - - "B1"
  artikel 2 1 "Kinderwagen" 4000 7500 5.11.2026 12.11.2026 28.11.2026 "H"
  artikel 2 2 "Bücherregal" 1500 2990 5.11.2026 25.11.2026 - "H"
  artikel 2 3 "Schaukelstuhl" 3500 6000 5.11.2026 - - "H2"
  artikel 3 1 "Wollmantel Gr. 40" 1800 3500 2.11.2026 7.11.2026 14.11.2026 "K1"
  artikel 3 2 "Lederstiefel" 1200 2200 2.11.2026 - - "K2"
  artikel 4 1 "Kaffeemühle" 900 1800 16.11.2026 30.11.2026 - "A1"
  artikel 4 2 "Nähkästchen" 750 1400 16.11.2026 - - "A1"
}
