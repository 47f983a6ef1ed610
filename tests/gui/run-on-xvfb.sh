#!/bin/sh
# Runs a test program on an X server of its own (Xvfb, on a display number it chooses itself, so
# another server started at the same moment cannot take it) through Qt's X11 platform, for what
# only a real window system has: the selection that the middle button pastes. Exits 77 (skipped)
# where Xvfb is not installed or does not start.
set -eu
. "$(dirname "$0")/../support/xvfb.sh"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed (tools/test-packages.txt lists it)"
    exit 77
fi
work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server"; wait "$server" || true; fi; rm -rf "$work"' EXIT
start_xvfb "$work"
unset WAYLAND_DISPLAY XAUTHORITY
QT_QPA_PLATFORM=xcb timeout 100 "$@"
