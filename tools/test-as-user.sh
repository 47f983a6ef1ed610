#!/bin/sh
# Runs a built suite once more as a user who is not root, so the cases that root's rights would
# make pass by themselves (a read-only file or folder, another user's file) are tried for real.
# Usage: test-as-user.sh <build folder> [user]; run as root. The user must be able to reach the
# tree: every folder above it that this user cannot enter is opened for entering (o+x) for the
# run and closed again afterwards.
set -eu
build=$(cd "$1" && pwd)
user=${2:-nobody}
[ "$(id -u)" -eq 0 ] || { echo "test-as-user.sh: run it as root" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)

opened=""
restore() {
    for dir in $opened; do chmod o-x "$dir"; done
    chown -R 0:0 "$build/Testing"
    [ -z "${home:-}" ] || rm -rf "$home"
}
trap restore EXIT INT TERM

for tree in "$top" "$build"; do
    dir=$tree
    while [ "$dir" != "/" ]; do
        if ! runuser -u "$user" -- test -x "$dir"; then
            chmod o+x "$dir"
            opened="$opened $dir"
        fi
        dir=$(dirname "$dir")
    done
done

# A home and a temporary folder of the user's own, and ctest's log; no desktop session.
home=$(mktemp -d)
chown "$user" "$home"
mkdir -p "$build/Testing"
chown -R "$user" "$build/Testing"
runuser -u "$user" -- env -i PATH="$PATH" HOME="$home" TMPDIR="$home" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
