#!/bin/sh
# Start-up and memory of the Windows program under Wine, against the stock program of the
# benchmarks cross-built the same way (bench/windows): bench/wholestart.cpp times both, from exec
# until the splash is mapped and painted, and from a click on it until the main window is, and
# reads the peak of their resident memory, on an X server of its own, in alternating pairs of
# runs. Both run in a prefix of their own with one Wine server kept up for all runs, on the same
# game folder (reached through Wine's drive Z:), in the fonts this machine gives Wine; the stock
# program is drawn by the same font engine the program chooses for itself.
# Usage: wine-bench.sh <Windows build> <bench build> [pairs of runs]
set -eu
win="$(cd "$1" && pwd)"
bench="$(cd "$2" && pwd)"
pairs="${3:-11}"
work="$win/wine-bench"
prefix="$work/prefix"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
wine wineboot --init </dev/null >/dev/null 2>&1
wineserver --wait
# One server for every run, as on a desktop where Wine is already up.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT INT TERM
roaming="$prefix/drive_c/users/$(id -un)/AppData/Roaming/Tinctor"

# wholestart keeps the game folder in the Linux program's path file; the Windows program's is
# made from it, as Wine names that folder.
cat >"$work/tinctor" <<WRAPPER
#!/bin/sh
game="\$(tr -d '\\r' <"\$XDG_CONFIG_HOME/tinctor/war2path.dat" | tail -n1)"
mkdir -p "$roaming"
printf 'Z:%s\\r\\n' "\$(printf '%s' "\$game" | tr / '\\\\\\\\')" >"$roaming/war2path.dat"
exec wine "$win/tinctor.exe"
WRAPPER
cat >"$work/stockprogram" <<WRAPPER
#!/bin/sh
exec wine "$win/bench/windows/tinctor_stockprogram.exe" \\
    -platform windows:fontengine=freetype:dpiawareness=2 "\$@"
WRAPPER
chmod +x "$work/tinctor" "$work/stockprogram"
"$bench/bench/tinctor_wholestart" "$work/tinctor" "$work/stockprogram" "$pairs"
