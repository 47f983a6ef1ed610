#!/bin/sh
# Runs atspi_client.py on the program given: a game folder and the path file in a home folder of
# its own, an X server of its own (Xvfb, on a display number it chooses itself, so another server
# started at the same moment cannot take it) and a D-Bus session of its own, so nothing of the
# machine's desktop is touched. Exits 77 (skipped) where a tool it needs is not installed.
set -eu
. "$(dirname "$0")/../../support/xvfb.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (tools/test-packages.txt lists it)"
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is not installed (tools/test-packages.txt lists it)"
    exit 77
fi

work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server"; wait "$server"; fi; rm -rf "$work"' EXIT
home=$work/home
game=$home/game
mkdir -p "$game" "$home/config/tinctor" "$work/run"
chmod 700 "$work/run"
i=1
while [ "$i" -le 35 ]; do
    printf 'line%d\r\n' "$i"
    i=$((i + 1))
done >"$game/war2.ini"
# One saved name: red "Dan", white "!"; the display and code fields of 11 bytes, the count.
printf '\256Dan\273!     \003Dan\004!     6 ' >"$game/war2name.dat"
printf '%s\r\n' "$game" >"$home/config/tinctor/war2path.dat"

export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$work/run"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XAUTHORITY
start_xvfb "$work"
timeout 100 dbus-run-session -- /usr/bin/python3 "$here/atspi_client.py" "$program" "$game"
