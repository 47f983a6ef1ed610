#!/bin/sh
# Checks the Debian package in the given build folder (default build-package): the desktop entry
# and the AppStream metainfo it holds validate, lintian finds nothing to say, and the package
# holds what an installed Tinctor needs.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-package}

deb=$(ls -t "$build"/tinctor_*.deb | head -n 1)
ddeb=$(ls -t "$build"/tinctor-dbgsym_*.ddeb | head -n 1)
echo "Checking $deb and $ddeb"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/org.example.Tinctor.desktop"
appstreamcli validate --no-net --explain "$unpacked/usr/share/metainfo/org.example.Tinctor.metainfo.xml"
# The release the metainfo names is the changelog's newest entry, on the day it is written.
version=$(dpkg-parsechangelog -l packaging/changelog -S Version 2>/dev/null)
# shellcheck disable=SC2046 # "Tue, 22 Dec 2026 18:00:00 +0000": the day, month and year
set -- $(dpkg-parsechangelog -l packaging/changelog -S Date 2>/dev/null)
release_day=$(date -u -d "$2 $3 $4" +%Y-%m-%d)
if ! grep -q "<release version=\"$version\" date=\"$release_day\">" \
    "$unpacked/usr/share/metainfo/org.example.Tinctor.metainfo.xml"; then
    echo "the metainfo's newest release is not the changelog's of $release_day" >&2
    exit 1
fi
# Errors, warnings and the informational tags too: the hardening ones (bind-now, fortify) are
# informational.
lintian --allow-root --display-info --fail-on error,warning,info "$deb"
# lintian cannot tell, from the debug package alone, that its documentation link points into
# the program's package, and says so as information.
lintian --allow-root --fail-on error,warning "$ddeb"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
    ./usr/bin/tinctor \
    ./usr/share/applications/org.example.Tinctor.desktop \
    ./usr/share/metainfo/org.example.Tinctor.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.example.Tinctor.svg \
    ./usr/share/icons/hicolor/32x32/apps/org.example.Tinctor.png \
    ./usr/share/icons/hicolor/48x48/apps/org.example.Tinctor.png \
    ./usr/share/icons/hicolor/64x64/apps/org.example.Tinctor.png \
    ./usr/share/icons/hicolor/128x128/apps/org.example.Tinctor.png \
    ./usr/share/icons/hicolor/256x256/apps/org.example.Tinctor.png \
    ./usr/share/man/man1/tinctor.1.gz \
    ./usr/share/doc/tinctor/changelog.gz \
    ./usr/share/doc/tinctor/copyright
do
    if ! printf '%s\n' "$listing" | grep -qx "$path"; then
        echo "missing from the package: $path" >&2
        exit 1
    fi
done
if ! dpkg-deb -c "$ddeb" | awk '{print $6}' | grep -q '^\./usr/lib/debug/\.build-id/.*\.debug$'; then
    echo "the debug package holds no debug symbols" >&2
    exit 1
fi
# Debug symbols are data, not programs.
if dpkg-deb -c "$ddeb" | grep '\.debug$' | grep -qv '^-rw-r--r-- '; then
    echo "a debug file in the debug package is not of mode 0644" >&2
    exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# libqt6gui6 holds the X11 platform plugin too.
for lib in libqt6widgets6 libqt6gui6 fonts-liberation2; do
    case "$depends" in
    *"$lib"*) ;;
    *) echo "the package does not depend on $lib" >&2; exit 1 ;;
    esac
done
# Debian 12 has no other plugin there that the program would use.
case "$depends" in
*qt6-qpa-plugins*) echo "the package depends on qt6-qpa-plugins" >&2; exit 1 ;;
esac
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
case "$recommends" in
*qt6-wayland*) ;;
*) echo "the package does not recommend qt6-wayland, which a Wayland session needs" >&2; exit 1 ;;
esac
# The artwork is rendered when the program is built; at run time it needs no SVG library.
case "$depends" in
*libqt6svg6*) echo "the package depends on libqt6svg6" >&2; exit 1 ;;
esac
echo "package ok"
