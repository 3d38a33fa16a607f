# Gemeinsame Schritte der beiden Befehle der Schnellstarts: fehlende
# Pakete nachinstallieren (als root) oder benennen, dann bauen.

pakete_pruefen() {
  fehlend=""
  for paar in "cmake:cmake" "g++:g++" "pkg-config:pkg-config" "tmux:tmux"; do
    befehl=${paar%%:*}; paket=${paar##*:}
    command -v "$befehl" >/dev/null 2>&1 || fehlend="$fehlend $paket"
  done
  [ -e /usr/include/ncursesw/ncurses.h ] || [ -e /usr/include/ncurses.h ] || fehlend="$fehlend libncurses-dev"
  [ -e /usr/include/gtest/gtest.h ] || fehlend="$fehlend libgtest-dev"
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

# Bauen: bauen <Ordner> [cmake-Optionen …]
bauen() {
  ordner=$1; shift
  cmake -S "$QUELLEN" -B "$ordner" "$@" >/dev/null || exit 1
  cmake --build "$ordner" -j"$(nproc 2>/dev/null || echo 2)" || exit 1
}
