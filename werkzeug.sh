# Gemeinsame Schritte der beiden Befehle der Schnellstarts: fehlende
# Pakete nachinstallieren (als root) oder benennen, dann bauen.

# Weitere Befehle als Argumente "befehl:paket" (etwa für das Paket).
pakete_pruefen() {
  fehlend=""
  for paar in "cmake:cmake" "g++:g++" "pkg-config:pkg-config" "tmux:tmux" "$@"; do
    befehl=${paar%%:*}; paket=${paar##*:}
    command -v "$befehl" >/dev/null 2>&1 || fehlend="$fehlend $paket"
  done
  [ -e /usr/include/ncursesw/ncurses.h ] || [ -e /usr/include/ncurses.h ] || fehlend="$fehlend libncurses-dev"
  [ -e /usr/include/gtest/gtest.h ] || fehlend="$fehlend libgtest-dev"
  [ -e /usr/include/archive.h ] || fehlend="$fehlend libarchive-dev"
  [ -n "$fehlend" ] || return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installiere:$fehlend"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $fehlend >/dev/null || {
        echo "Installation fehlgeschlagen:$fehlend" >&2; exit 1; }
  else
    echo "Bitte installieren Sie diese Pakete:$fehlend" >&2
    echo "  sudo apt-get install$fehlend" >&2
    exit 1
  fi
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
    echo "Installiere: locales"
    { DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales >/dev/null; } || {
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

# Der Browser für den Test der Übersicht (Paket chromium): als root
# nachinstalliert, sonst nur genannt; ohne ihn überspringt der Test sich
# (in CI, CI=true, scheitert er).
browser_pruefen() {
  command -v chromium >/dev/null 2>&1 && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installiere: chromium"
    { DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null; } || {
      echo "Installation fehlgeschlagen: chromium" >&2; exit 1; }
  else
    echo "Hinweis: kein chromium; der Test der Übersicht im Browser wird übersprungen." >&2
    echo "  sudo apt-get install chromium" >&2
  fi
}

# Einrichten: einrichten <Ordner> [cmake-Optionen …]
einrichten() {
  ordner=$1; shift
  cmake -S "$QUELLEN" -B "$ordner" "$@" >/dev/null || exit 1
}

# Bauen: bauen <Ordner> [cmake-Optionen …] (alle Ziele)
bauen() {
  einrichten "$@"
  ziele_bauen "$1"
}

# Nur diese Ziele bauen: ziele_bauen <Ordner> [Ziel …] (ohne Ziel: alle)
ziele_bauen() {
  ordner=$1; shift
  if [ $# -gt 0 ]; then
    cmake --build "$ordner" -j"$(nproc 2>/dev/null || echo 2)" --target "$@" || exit 1
  else
    cmake --build "$ordner" -j"$(nproc 2>/dev/null || echo 2)" || exit 1
  fi
}
