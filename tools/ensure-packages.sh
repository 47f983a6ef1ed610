#!/bin/sh
# Makes sure the Debian packages in the given lists (default: build-packages.txt) are installed.
# As root it installs the missing ones; otherwise it prints the one command to run and fails.
set -eu
dir="$(dirname "$0")"
[ "$#" -gt 0 ] || set -- build-packages.txt
missing=""
for list in "$@"; do
    for pkg in $(grep -v '^#' "$dir/$list"); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
    done
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update </dev/null
    apt-get install -y --no-install-recommends $missing </dev/null
else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install$missing" >&2
    exit 1
fi
