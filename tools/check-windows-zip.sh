#!/bin/sh
# The Windows zip as a new user meets it, under Wine on the X server in $DISPLAY: unpacked into a
# fresh prefix that has the game in C:\WAR2, the first start asks for the game folder and keeps
# the answer in the user's application data; the next start shows the main window, and Save writes
# line 22 of C:\WAR2\WAR2.INI byte for byte, as Windows's own GetPrivateProfileString reads it
# back (tools/ini-name.c). The windows are found by their titles and driven by the keyboard, as a
# user could, after a click that gives each the focus (there is no window manager).
# Usage: check-windows-zip.sh <zip> <work folder>
set -eu
zip="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$work/prefix"
say() { printf 'check-windows-zip: %s\n' "$*"; }
fail() {
    say "FAILED: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# No Qt setting of this machine's may reach the program, as none would on Windows.
for variable in $(env | sed -n 's/^\(\(WINE\)\{0,1\}QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    unset "$variable"
done
stop() { wineserver -k 2>/dev/null || true; }
trap stop EXIT INT TERM
mkdir -p "$prefix"
wine wineboot --init </dev/null >/dev/null 2>&1
wineserver --wait
drive="$prefix/drive_c"
(cd "$drive" && unzip -q "$zip")
program="$(cd "$drive" && ls -d tinctor-*/tinctor.exe)"
[ -n "$program" ] || fail "no tinctor.exe in the zip"
x86_64-w64-mingw32-gcc -O2 -o "$work/ini-name.exe" "$here/ini-name.c"

# The game's war2.ini: a section of the check's own, whose one name key is on line 22.
ini_line() {
    case "$1" in
    1) printf '[Tinctor check]' ;;
    22) printf 'name=%s' "$2" ;;
    *) printf 'setting%d=%d' "$1" "$1" ;;
    esac
    printf '\r\n'
}
war2_ini() {
    n=1
    while [ "$n" -le 35 ]; do
        ini_line "$n" "$1"
        n=$((n + 1))
    done
}
mkdir -p "$drive/WAR2"
war2_ini Old >"$drive/WAR2/WAR2.INI"

# The window of that title, once it is up (at most a minute).
await() {
    tries=0
    while :; do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
        [ -n "$id" ] && break
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || fail "no window \"$1\" came up"
        sleep 0.1
    done
    echo "$id"
}
# A click at the window's top left corner, on nothing that reacts, takes the focus to it; then
# the keys.
keys() {
    window="$1"
    shift
    xdotool mousemove --window "$window" 4 4 click 1
    sleep 0.3
    xdotool "$@"
    sleep 0.3
}
# The program started last has ended (within half a minute).
ended() {
    tries=0
    while kill -0 "$running" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || fail "$1"
        sleep 0.1
    done
}

# --version and --help in a command prompt: cmd.exe on a console of its own (a terminal made by
# script(1)), which the windowed program must attach to, as it has none. Wine draws the console
# with the terminal's control sequences, spaces as cursor moves among them; the words are read.
in_console() {
    script -qec "wine cmd /c 'C:\\$(echo "$program" | tr / '\\\\')' $1" "$work/console.log" \
        </dev/null >/dev/null || fail "tinctor.exe $1 failed in cmd.exe"
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console.log" | tr -d ' \r\n'
}
version="$(basename "$zip" | sed 's/^tinctor-\(.*\)-win64\.zip$/\1/')"
case "$(in_console --version)" in
*"tinctor$version"*) ;;
*) fail "--version printed nothing in cmd.exe's console" ;;
esac
case "$(in_console --help)" in
*"Usage:tinctor[options]"*"-v,--version"*) ;;
*) fail "--help printed nothing in cmd.exe's console" ;;
esac
say "--version and --help print in cmd.exe's console"

say "first start"
wine "C:\\$program" </dev/null >"$work/first.log" 2>&1 &
running=$!
keys "$(await Tinctor)" key space                   # the freeware notice
keys "$(await Path)" key Tab space                  # the folder the program offers
keys "$(await 'Seting Path')" key space              # restart
ended "the first start did not end after the path was set"
kept="$(find "$drive/users" -path '*/AppData/Roaming/Tinctor/war2path.dat')"
[ -n "$kept" ] || fail "no war2path.dat in the user's application data"
printf 'C:\\WAR2\r\n' >"$work/path.expected"
tr 'a-z' 'A-Z' <"$kept" | cmp -s - "$work/path.expected" ||
    fail "war2path.dat holds $(od -c "$kept" | head -n2)"
[ ! -e "$drive/war2path.dat" ] || fail "the path was kept in the root of drive C"
say "the answer is kept in $(echo "$kept" | sed "s|^$drive|C:|; s|/|\\\\|g")"

say "next start"
wine "C:\\$program" </dev/null >"$work/next.log" 2>&1 &
running=$!
# Only a click on the splash brings the main window up, with the focus in the name box.
xdotool mousemove --window "$(await Splash)" 200 100 click 1
main="$(await 'Tinctor\.  V  [0-9.]*')"
# A, b, the red colour (Alt+R), c; then Save (Alt+S).
keys "$main" type --delay 80 Ab
xdotool key alt+r
xdotool type --delay 80 c
xdotool key alt+s
keys "$(await Save)" key space                      # "Your War2.ini has been updated..."
keys "$main" key alt+x
ended "Exit did not end the program"

expected="$work/expected.ini"
war2_ini "$(printf 'Ab\003c')" >"$expected"
cmp "$expected" "$drive/WAR2/WAR2.INI" ||
    fail "war2.ini is not the file with line 22 saved: $(od -c "$drive/WAR2/WAR2.INI" | head)"
read_back="$(wine "$work/ini-name.exe" 'C:\WAR2\WAR2.INI' 'Tinctor check' </dev/null | tr -d '\r')"
[ "$read_back" = "41620363" ] || fail "GetPrivateProfileString reads the name as $read_back"
say "Save wrote line 22 as GetPrivateProfileString reads it: name=Ab<3>c ($read_back)"
say "passed"
