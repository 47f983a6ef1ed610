#!/bin/sh
# Builds the static Qt for Windows that `make windows` links against, once, and prints its prefix.
#
# The source is Debian's own qt6-base, the same version as the host's Qt (whose moc, rcc and uic
# the cross-build uses), fetched with apt-get source through a source list of our own made from the
# machine's: the system's lists are read, never changed. The result is kept outside the tree, in
# $XDG_CACHE_HOME/tinctor/ (~/.cache/tinctor/), in a folder named after the version and a digest of
# the options and the toolchain, so the next build finds it and a change of options builds anew.
#
# Usage: tools/windows-qt.sh [JOBS]     (JOBS defaults to the number of cores)
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${1:-$(nproc)}"
toolchain="$here/../cmake/mingw-w64-x86_64.cmake"

version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
upstream="${version%%+*}"

# Only what Tinctor and its tests use: Core, Gui, Widgets, Test, the Windows and offscreen
# platforms. Every module and feature the program does without is off, which is most of the time
# a cold build would otherwise spend. The Windows tablet support needs src/3rdparty/wintab, which
# Debian's source does not carry; Direct2D stays on, as the Windows platform's font database needs it.
options="-static -release -prefix @PREFIX@ -xplatform win32-g++
 -qt-host-path /usr -nomake examples -nomake tests -nomake benchmarks
 -no-opengl -no-dbus -no-icu -no-openssl -no-feature-vulkan
 -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
 -no-feature-concurrent -no-feature-tabletevent
 -no-feature-imageformat_bmp -no-feature-imageformat_ppm -no-feature-imageformat_xbm
 -no-gif -no-ico -no-libjpeg -qt-libpng -qt-zlib -qt-pcre -qt-harfbuzz -qt-freetype
 -no-feature-sessionmanager -no-feature-testlib_selfcover
 -no-feature-sharedmemory -no-feature-systemsemaphore"
key="$(printf '%s\n' "$options" | cat - "$toolchain" | sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tinctor"
prefix="$cache/qt-$upstream-win64-static-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/qt-$upstream-work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" \
    "$work/src" "$prefix"
# The toolchain the Qt is built with goes with it: the tree it came from may be gone by the next
# build, and Qt's own toolchain file refers to it.
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"

# The machine's package sources, as source sources.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
{
    [ -f /etc/apt/sources.list ] && sed -n 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$f"
    done
} >"$work/apt/sources.list" 2>/dev/null || true
apt_own() {
    apt-get -o Dir::Etc::SourceList="$work/apt/sources.list" \
        -o Dir::Etc::SourceParts="$work/apt/sources.list.d" \
        -o Dir::State::Lists="$work/apt/lists" \
        -o Dir::Cache="$work/apt/cache" "$@" </dev/null
}
echo "windows-qt: fetching the source of qt6-base $version" >&2
apt_own -q update >&2
(cd "$work/src" && apt_own -q source "qt6-base=$version") >&2
src="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
[ -n "$src" ] || { echo "windows-qt: no source unpacked in $work/src" >&2; exit 1; }

echo "windows-qt: configuring in $work/build" >&2
mkdir -p "$work/build"
started="$(date +%s)"
# shellcheck disable=SC2086 # the options are words
(cd "$work/build" && "$src/configure" $(printf '%s' "$options" | sed "s|@PREFIX@|$prefix|") \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1 \
    || { tail -n 60 "$work/configure.log" >&2; exit 1; }
echo "windows-qt: building with $jobs jobs" >&2
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 \
    || { grep -B2 -A20 -m3 'FAILED\|error:' "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 \
    || { tail -n 40 "$work/install.log" >&2; exit 1; }
echo "windows-qt: built in $(($(date +%s) - started)) s" >&2
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
