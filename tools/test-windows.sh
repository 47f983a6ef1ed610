#!/bin/sh
# The Windows build's suite under Wine, test by test through ctest, on an X server of its own;
# then the zip as a new user meets it (tools/check-windows-zip.sh), its windows measured against
# the Linux program's.
# Usage: test-windows.sh <build folder> [ctest arguments...]
#
# Each test program runs through tools/wine-test.sh (the build's CMAKE_CROSSCOMPILING_EMULATOR)
# in the prefix <build folder>/wine, so nothing of the user's own ~/.wine is used or changed. The
# prefix is kept between runs while it is what this Wine and this runner would make now; one made
# by another version of Wine, by another user or with other settings is made anew. With ctest
# arguments (one test, say) only the suite runs.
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

# What the prefix was made by: a prefix of another Wine is upgraded by Wine itself on first use,
# slowly and not always headless, so it is made anew instead.
stamp="$(wine --version 2>/dev/null); user $(id -u); $(sha256sum <"$here/wine-test.sh" | cut -c1-16)"
if [ -d "$prefix" ] && [ "$(cat "$prefix/.tinctor-stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "Wine prefix $prefix is stale: made anew"
    rm -rf "$prefix"
fi
# The prefix is made once, before the tests, so no test waits for it.
started="$(date +%s)"
sh "$here/wine-test.sh" "$prefix" cmd /c exit 0
printf '%s\n' "$stamp" >"$prefix/.tinctor-stamp"
echo "Wine prefix ready in $(($(date +%s) - started)) s"
# The tests run in the build's environment: Wine hands it to each program.
ctest --test-dir "$build" --output-on-failure "$@"

if [ "$#" -eq 0 ]; then
    zip="$(ls "$build"/tinctor-*-win64.zip)"
    # The Linux program of the same tree, from the build that lent the cross-build its tools:
    # the Windows program's windows are measured against its.
    host="$(sed -n 's/^TINCTOR_HOST_TOOLS:PATH=//p' "$build/CMakeCache.txt")"
    cmake --build "$host" --target tinctor >/dev/null
    started="$(date +%s)"
    sh "$here/check-windows-zip.sh" "$zip" "$build/zip-check" "$host/tinctor"
    echo "The zip checked in $(($(date +%s) - started)) s"
fi
