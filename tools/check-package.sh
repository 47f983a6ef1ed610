#!/bin/sh
# Checks the Debian package in the given build folder (default build-package): the desktop entry
# and the AppStream metainfo validate, lintian finds nothing to say, and the package holds what
# an installed Tinctor needs.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-package}
desktop-file-validate packaging/org.example.Tinctor.desktop
appstreamcli validate --no-net --explain packaging/org.example.Tinctor.metainfo.xml

deb=$(ls -t "$build"/tinctor_*.deb | head -n 1)
ddeb=$(ls -t "$build"/tinctor-dbgsym_*.ddeb | head -n 1)
echo "Checking $deb and $ddeb"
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
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 qt6-qpa-plugins fonts-liberation2; do
    case "$depends" in
    *"$lib"*) ;;
    *) echo "the package does not depend on $lib" >&2; exit 1 ;;
    esac
done
# The artwork is rendered when the program is built; at run time it needs no SVG library.
case "$depends" in
*libqt6svg6*) echo "the package depends on libqt6svg6" >&2; exit 1 ;;
esac
echo "package ok"
