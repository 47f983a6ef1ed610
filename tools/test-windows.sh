#!/bin/sh
# The Windows build's suite under Wine, test by test through ctest, on an X server of its own.
# Usage: test-windows.sh <build folder> [ctest arguments...]
#
# Each test program runs through tools/wine-test.sh (the build's CMAKE_CROSSCOMPILING_EMULATOR)
# in the prefix <build folder>/wine, so nothing of the user's own ~/.wine is used or changed.
set -eu
build="$(cd "$1" && pwd)"
shift
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$build/wine"

# A display number no other server holds, chosen by Xvfb itself.
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
xvfb=$!
display="$(head -n1 <"$fifo")"
rm -f "$fifo"
export DISPLAY=":$display"
stop() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT INT TERM

# The prefix is made once, before the tests, so no test waits for it.
started="$(date +%s)"
sh "$here/wine-test.sh" "$prefix" cmd /c exit 0
echo "Wine prefix ready in $(($(date +%s) - started)) s"
# The tests run in the build's environment: Wine hands it to each program.
ctest --test-dir "$build" --output-on-failure "$@"
