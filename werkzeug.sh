# Gemeinsame Schritte von ./starten, ./pruefen und tests/fuzz/laufen.sh:
# fehlende Pakete nachinstallieren (als root) oder benennen, bauen über die
# Voreinstellungen aus CMakePresets.json.

# In CI (CI=true) fehlt nichts: was ./pruefen braucht, wird installiert, und
# fehlt es danach noch, scheitert der Lauf, statt eine Stufe auszulassen.
in_ci() { [ "${CI:-}" = true ]; }

# Ob clang++ mit seiner Fuzz-Bibliothek und den Sanitizern bindet.
fuzz_bibliothek_da() {
  command -v clang++ >/dev/null 2>&1 || return 1
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
  if clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
    rm -rf "$probe"; return 0
  fi
  rm -rf "$probe"; return 1
}

# Die fehlenden Pakete einer Art, durch Leerzeichen getrennt:
#   programm – was das Programm zum Bauen braucht (./starten);
#   tests    – dazu für die Tests: GoogleTest, tmux, openpyxl, mkfs.ext4;
#   werkzeuge – clang++ mit Fuzz-Bibliothek, die Benchmark-Bibliothek, GNU time,
#               Chromium für den Test der Übersicht im Browser.
fehlende_pakete() {
  case $1 in
    programm)
      for paar in "cmake:cmake" "g++:g++" "pkg-config:pkg-config"; do
        command -v "${paar%%:*}" >/dev/null 2>&1 || printf ' %s' "${paar##*:}"
      done
      [ -e /usr/include/ncursesw/ncurses.h ] || [ -e /usr/include/ncurses.h ] || printf ' libncurses-dev'
      [ -e /usr/include/archive.h ] || printf ' libarchive-dev'
      # Deflate und CRC-32 der XLSX-Dateien.
      [ -e /usr/include/zlib.h ] || printf ' zlib1g-dev' ;;
    tests)
      [ -e /usr/include/gtest/gtest.h ] || printf ' libgtest-dev'
      # Der fremde Leser der XLSX-Dateien im Test: openpyxl der Distribution.
      [ -d /usr/lib/python3/dist-packages/openpyxl ] || printf ' python3-openpyxl'
      command -v tmux >/dev/null 2>&1 || printf ' tmux'
      # Der Stromausfall auf einer echten Platte: ext4-Abbilder (als root).
      [ -x /sbin/mkfs.ext4 ] || [ -x /usr/sbin/mkfs.ext4 ] || printf ' e2fsprogs' ;;
    werkzeuge)
      command -v clang++ >/dev/null 2>&1 || printf ' clang'
      fuzz_bibliothek_da || printf ' libclang-rt-dev'
      [ -e /usr/include/benchmark/benchmark.h ] || printf ' libbenchmark-dev'
      # GNU time für bench/ausfuhr_speicher.sh (höchster Speicher je Befehl).
      [ -x /usr/bin/time ] || printf ' time'
      command -v chromium >/dev/null 2>&1 || printf ' chromium' ;;
  esac
}

installieren() {
  echo "Installiere:$*"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}

# pakete_pruefen programm | alles [befehl:paket …]
# Was fehlt, installiert root selbst; sonst werden die Pakete genannt. Ohne
# das Nötige (programm; bei alles auch tests; die weiteren Befehle, etwa für
# das Paket) endet der Aufruf mit 1. Die Werkzeuge (nur bei alles) braucht
# nur CI zwingend; sonst fehlen ihre Stufen mit einem Hinweis (MIT_CLANG,
# MIT_FUZZ, MIT_BENCH sagen, was da ist).
pakete_pruefen() {
  art=$1; shift
  noetig=$(fehlende_pakete programm)
  for paar in "$@"; do
    command -v "${paar%%:*}" >/dev/null 2>&1 || noetig="$noetig ${paar##*:}"
  done
  werkzeuge=""
  if [ "$art" = alles ]; then
    noetig="$noetig$(fehlende_pakete tests)"
    werkzeuge=$(fehlende_pakete werkzeuge)
  fi
  if [ -n "$noetig$werkzeuge" ]; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
      # shellcheck disable=SC2086
      installieren $noetig $werkzeuge || {
        echo "Installation fehlgeschlagen:$noetig$werkzeuge" >&2
        if [ -n "$noetig" ] || in_ci; then exit 1; fi; }
    elif [ -n "$noetig" ] || in_ci; then
      echo "Bitte installieren Sie diese Pakete:$noetig$werkzeuge" >&2
      echo "  sudo apt-get install$noetig$werkzeuge" >&2
      exit 1
    fi
  fi
  MIT_CLANG=0; MIT_FUZZ=0; MIT_BENCH=0
  [ "$art" = alles ] || return 0
  command -v clang++ >/dev/null 2>&1 && MIT_CLANG=1
  fuzz_bibliothek_da && MIT_FUZZ=1
  [ -e /usr/include/benchmark/benchmark.h ] && MIT_BENCH=1
  fehlt=$(fehlende_pakete werkzeuge)
  if [ -n "$fehlt" ]; then
    if in_ci; then
      echo "In CI fehlt nach der Installation noch:$fehlt" >&2
      exit 1
    fi
    echo "Hinweis: es fehlt$fehlt (sudo apt-get install$fehlt); die Stufen dafür werden übersprungen." >&2
  fi
  return 0
}

# Ein Locale mit Dezimalkomma für den Test, der zeigt, dass Beträge nie dem
# Locale folgen: als root wird de_DE.UTF-8 erzeugt (Paket locales), sonst
# nur genannt; ohne das Locale überspringt der Test seinen deutschen Teil.
locale_pruefen() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\{0,1\}8' && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Hinweis: kein Locale de_DE.UTF-8; BetragText.UnabhaengigVomLocale prüft nur das C-Locale." >&2
    echo "  Als root richtet ./pruefen es ein (Paket locales, dann locale-gen)." >&2
    return 0
  fi
  if [ ! -e /usr/share/i18n/locales/de_DE ] || ! command -v localedef >/dev/null 2>&1; then
    if ! command -v apt-get >/dev/null 2>&1; then
      echo "Hinweis: kein Locale de_DE.UTF-8 und kein apt-get, es einzurichten." >&2
      return 0
    fi
    installieren locales || {
      echo "Hinweis: Paket locales nicht installiert; der Locale-Test prüft nur das C-Locale." >&2
      return 0; }
  fi
  echo "Erzeuge das Locale de_DE.UTF-8"
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null 2>&1; then
    # Eingetragen, damit es auch ein späteres locale-gen behält.
    { grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen ||
        sed -i 's/^# *de_DE\.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
      grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
      locale-gen >/dev/null 2>&1; } || true
  else
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
  fi
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\{0,1\}8' ||
    echo "Hinweis: de_DE.UTF-8 ließ sich nicht erzeugen; der Locale-Test prüft nur das C-Locale." >&2
}

JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Nach einer Voreinstellung (CMakePresets.json) einrichten, bauen, testen:
#   voreinstellung_einrichten <Name> [cmake-Optionen …]
#   voreinstellung_bauen <Name> [Ziel …]   (ohne Ziel: die der Voreinstellung)
#   voreinstellung_testen <Name> [ctest-Optionen …]
voreinstellung_einrichten() {
  name=$1; shift
  (cd "$QUELLEN" && cmake --preset "$name" "$@" >/dev/null) || exit 1
}

voreinstellung_bauen() {
  name=$1; shift
  if [ $# -gt 0 ]; then
    (cd "$QUELLEN" && cmake --build --preset "$name" -j"$JOBS" --target "$@") || exit 1
  else
    (cd "$QUELLEN" && cmake --build --preset "$name" -j"$JOBS") || exit 1
  fi
}

voreinstellung_testen() {
  name=$1; shift
  (cd "$QUELLEN" && ctest --preset "$name" -j"$JOBS" "$@") || exit 1
}
