#!/bin/sh
# Runs the look test's boxes on an X server of its own (Xvfb, on a display number it chooses
# itself) twice: with Qt's own theme, leaving each box's picture in a folder, then under the GTK
# desktop theme in its dark variant, comparing each box with that picture. Exits 77 (skipped)
# where Xvfb or Qt's GTK theme plugin is not installed (tools/test-packages.txt lists both).
set -eu
. "$(dirname "$0")/../support/xvfb.sh"
test=$1
plugins=$2
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed (tools/test-packages.txt lists it)"
    exit 77
fi
if [ ! -e "$plugins/platformthemes/libqgtk3.so" ]; then
    echo "skipped: Qt's GTK theme is not installed (qt6-gtk-platformtheme, tools/test-packages.txt)"
    exit 77
fi

work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server"; wait "$server" || true; fi; rm -rf "$work"' EXIT
mkdir -p "$work/run"
chmod 700 "$work/run"
export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME \
    XDG_CURRENT_DESKTOP DESKTOP_SESSION
start_xvfb "$work"
export QT_QPA_PLATFORM=xcb

for scale in 1 1.5 2; do
    pictures=$work/boxes-$scale
    mkdir "$pictures"
    echo "scale $scale, Qt's own theme"
    QT_SCALE_FACTOR=$scale TINCTOR_BOX_PICTURES=$pictures "$test" boxesAreClassic \
        boxesLookAlikeOnEveryDesktop
    echo "scale $scale, the dark GTK theme"
    QT_SCALE_FACTOR=$scale TINCTOR_BOX_PICTURES=$pictures QT_QPA_PLATFORMTHEME=gtk3 \
        GTK_THEME=Adwaita:dark "$test" boxesAreClassic boxesLookAlikeOnEveryDesktop
done
