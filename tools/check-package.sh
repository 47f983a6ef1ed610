#!/bin/sh
# Validates the desktop entry and the AppStream metainfo, then checks that the Debian package
# holds what an installed Tinctor needs. The argument is the build folder (build by default).
set -eu
cd "$(dirname "$0")/.."
desktop-file-validate packaging/org.example.Tinctor.desktop
appstreamcli validate --no-net --explain packaging/org.example.Tinctor.metainfo.xml

deb=$(ls -t "${1:-build}"/tinctor_*.deb | head -n 1)
echo "Checking $deb"
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
    ./usr/bin/tinctor \
    ./usr/share/applications/org.example.Tinctor.desktop \
    ./usr/share/metainfo/org.example.Tinctor.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.example.Tinctor.svg \
    ./usr/share/icons/hicolor/32x32/apps/org.example.Tinctor.png \
    ./usr/share/icons/hicolor/64x64/apps/org.example.Tinctor.png \
    ./usr/share/icons/hicolor/128x128/apps/org.example.Tinctor.png
do
    if ! printf '%s\n' "$listing" | grep -qx "$path"; then
        echo "missing from the package: $path" >&2
        exit 1
    fi
done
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
