#!/bin/sh
# Runs one Windows program of a cross-build under Wine: ctest's emulator for the Windows build.
# Usage: wine-test.sh <wine prefix> <program.exe> [arguments...]
#
# The prefix is the build's own (build-windows/wine), made on first use; tools/test-windows.sh
# makes it before the suite and gives the X server. Nothing here may wait for a person: the
# installers of Wine's .NET and HTML engines are off, and so is the crash dialogue.
set -eu
prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait
fi
exec wine "$@" </dev/null
