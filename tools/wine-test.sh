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
# Wine keeps the system's QT_ variables from Windows programs, so a Windows Qt never takes a
# Linux Qt's settings; it hands WINEQT_X over as QT_X. The test's own (QT_QPA_PLATFORM, for
# one) go over that way. Without a console Qt Test would write to the debugger's log only.
# Offscreen, Qt reads fonts from a folder: the Liberation fonts the suite lays the windows out in.
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/liberation2}"
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$variable=\"\$$variable\""
done
export WINEQT_FORCE_STDERR_LOGGING=1
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait
fi
exec wine "$@" </dev/null
