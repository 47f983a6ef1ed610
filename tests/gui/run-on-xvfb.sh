#!/bin/sh
# Runs a test program on an X server of its own (Xvfb, on a display number it chooses itself, so
# another server started at the same moment cannot take it) through Qt's X11 platform, for what
# only a real window system has: the selection that the middle button pastes. Exits 77 (skipped)
# where Xvfb is not installed or does not start.
set -eu
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed (tools/test-packages.txt lists it)"
    exit 77
fi
work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server"; wait "$server" || true; fi; rm -rf "$work"' EXIT
# The server writes the number it took to descriptor 3 once it is ready. It takes connections
# from this machine only.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "skipped: Xvfb does not start here: $(tail -n 3 "$work/xvfb.log")"
        exit 77
    fi
    sleep 0.1
done
unset WAYLAND_DISPLAY XAUTHORITY
DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb timeout 100 "$@"
