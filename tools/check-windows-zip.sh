#!/bin/sh
# The Windows zip as a new user meets it, under Wine on the X server in $DISPLAY, in a fresh prefix
# that sees none of this machine's fonts: the zip's entries carry the release's date and the
# program its manifest; the first start finds the game, installed for everyone in a folder named
# beyond any code page (C:\Program Files (x86)\Łódź WAR2), asks to confirm it and keeps the
# answer in the user's application data; the next start finds it again, and Save writes line 22
# of the copy of war2.ini that the system keeps for the user (the game's, in the VirtualStore)
# byte for byte, as Windows's own GetPrivateProfileString reads it back (tools/ini-name.c),
# leaving the protected file as it was. Given the Linux program of the same tree, the main window
# is drawn as heavily as that program draws it, at 96 and at 144 dots per inch
# (tools/window-ink.c). The windows are found by their titles and driven by the keyboard, as a
# user could, after a click that gives each the focus (there is no window manager).
# Usage: check-windows-zip.sh <zip> <work folder> [<the Linux tinctor>]
set -eu
zip="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$2"
linux="${3:-}"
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
# Qt's warnings go to the program's standard error, to be read.
export WINEQT_FORCE_STDERR_LOGGING=1
stop() {
    wineserver -k 2>/dev/null || true
    [ -z "${linux_pid:-}" ] || kill "$linux_pid" 2>/dev/null || true
}
trap stop EXIT INT TERM
# No font of this machine's: what the program shows is drawn in what it carries, or in Wine's own.
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig/>\n' \
    >"$work/no-fonts.conf"
export FONTCONFIG_FILE="$work/no-fonts.conf"
mkdir -p "$prefix"
wine wineboot --init </dev/null >/dev/null 2>&1
wineserver --wait
drive="$prefix/drive_c"
(cd "$drive" && unzip -q "$zip")
program="$(cd "$drive" && ls -d tinctor-*/tinctor.exe)"
[ -n "$program" ] || fail "no tinctor.exe in the zip"
x86_64-w64-mingw32-gcc -O2 -o "$work/ini-name.exe" "$here/ini-name.c" -lshell32

# Every entry dated as packaging/changelog's newest entry, in UTC (a zip has no time zone).
released="$(sed -n 's/^ -- .*>  //p' "$here/../packaging/changelog" | head -n1)"
released="$(date -u -d "$released" '+%Y-%m-%d %H:%M')"
dates="$(TZ=UTC unzip -l "$zip" | awk '$4 ~ /^tinctor-/ { print $2 " " $3 }' | sort -u)"
[ "$dates" = "$released" ] || fail "the zip's entries are dated $dates, not $released"
say "the zip's entries are dated $released, as the changelog's newest entry"

# The manifest: as the invoking user, for Windows 10 and 11, aware of each screen's density,
# with long paths.
for part in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2<' \
    '>true</longPathAware>'; do
    grep -aqF "$part" "$drive/$program" || fail "the program's manifest lacks $part"
done
say "the program's manifest runs it as the user, on Windows 10 and 11, aware of each screen's density, with long paths"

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
# The game installed for everyone, its war2.ini written as a standard user once: the system keeps
# that copy for the user, and the game reads it from then on.
game_name="$(printf '\305\201\303\263d\305\272 WAR2')" # Łódź WAR2, in UTF-8 as Wine names it
game="$drive/Program Files (x86)/$game_name"
user="$(cd "$drive/users" && ls | grep -v '^Public$' | head -n1)"
store="$drive/users/$user/AppData/Local/VirtualStore/Program Files (x86)/$game_name"
mkdir -p "$game" "$store"
war2_ini Old >"$game/WAR2.INI"
war2_ini Copy >"$store/war2.ini"
cp "$game/WAR2.INI" "$work/protected.ini"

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
help="$(in_console --help)"
case "$help" in
*"Usage:tinctor[options]"*"-v,--version"*) ;;
*) fail "--help printed nothing in cmd.exe's console" ;;
esac
# Windows has no X display, no xcb and no Wayland to speak of.
case "$help" in
*xcb* | *ayland* | *Xdisplay* | *-display*) fail "--help speaks of other window systems: $help" ;;
esac
say "--version and --help print in cmd.exe's console, the help of Windows alone"

say "first start"
wine "C:\\$program" </dev/null >"$work/first.log" 2>&1 &
running=$!
keys "$(await Tinctor)" key space                   # the freeware notice
keys "$(await Path)" key Tab space                  # the folder the program offers
keys "$(await 'Seting Path')" key space              # restart
ended "the first start did not end after the path was set"
kept="$(find "$drive/users" -path '*/AppData/Roaming/Tinctor/war2path.dat')"
[ -n "$kept" ] || fail "no war2path.dat in the user's application data"
printf 'C:\\Program Files (x86)\\%s\r\n' "$game_name" >"$work/path.expected"
cmp -s "$kept" "$work/path.expected" || fail "war2path.dat holds $(od -c "$kept" | head -n4)"
[ ! -e "$drive/war2path.dat" ] || fail "the path was kept in the root of drive C"
say "the answer is kept in $(echo "$kept" | sed "s|^$drive|C:|; s|/|\\\\|g")"

say "the game was found, and kept in UTF-8"

# The main window's ink, once it is drawn: the same in two pictures taken a moment apart. The
# last picture is kept as <work>/<name>.xwd.
ink_of() {
    last=
    tries=0
    # The splash goes once the main window is up; until then it lies over it.
    while xdotool search --onlyvisible --name '^Splash$' >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || break
        sleep 0.1
    done
    tries=0
    while :; do
        sleep 0.5
        xwd -id "$1" -nobdrs -out "$work/window.xwd" 2>/dev/null &&
            ink="$("$work/window-ink" "$work/window.xwd")" && [ "$ink" = "$last" ] && break
        last="${ink:-}"
        tries=$((tries + 1))
        [ "$tries" -lt 40 ] || break
    done
    cp "$work/window.xwd" "$work/$2.xwd" 2>/dev/null || true
    echo "${ink:-no picture}"
}
# The ink of About and What's New at the scale given, each opened from the main window by its
# access key and put away again (About by its Back button, What's New by Alt+G).
forms_ink() {
    keys "$1" key alt+a
    about="$(await 'About Tinctor')"
    about_ink="$(ink_of "$about" "$3-about")"
    xdotool mousemove --window "$about" "$(echo "$2" | awk '{ print int(144 * $1) }')" \
        "$(echo "$2" | awk '{ print int(176 * $1) }')" click 1
    keys "$1" key alt+n
    new="$(await 'Whats New \?')"
    new_ink="$(ink_of "$new" "$3-new")"
    keys "$new" key alt+g
    echo "$about_ink/$new_ink"
}
gcc -O2 -o "$work/window-ink" "$here/window-ink.c"
# The Linux program's main window at that density, started on a game folder of its own.
linux_ink() {
    mkdir -p "$work/linux/config/tinctor" "$work/linux/game"
    war2_ini Old >"$work/linux/game/war2.ini"
    printf '%s\r\n' "$work/linux/game" >"$work/linux/config/tinctor/war2path.dat"
    XDG_CONFIG_HOME="$work/linux/config" QT_SCALE_FACTOR="$1" QT_QPA_PLATFORM=xcb \
        env -u FONTCONFIG_FILE "$linux" </dev/null >"$work/linux.log" 2>&1 &
    linux_pid=$!
    xdotool mousemove --window "$(await Splash)" 200 100 click 1
    linux_main="$(await 'Tinctor\.  V  [0-9.]*')"
    ink="$(ink_of "$linux_main" "linux-$1")"
    [ "$1" != 1 ] || ink="$ink $(forms_ink "$linux_main" 1 linux-1)"
    kill "$linux_pid"
    wait "$linux_pid" 2>/dev/null || true
    linux_pid=
    echo "$ink"
}
# The same size and the same ink as the Linux program's, to 2 per cent, and strokes as wide to
# 3 per cent: letters drawn in other fonts, hinted otherwise, or regular in place of bold, are off
# by more (the same fractions can be given for a window of another kind).
same_ink() {
    echo "$1 $2" | awk -v ink="${3:-0.02}" -v stroke="${4:-0.03}" '{
        if ($1 != $4) exit 1
        if ($2 < $5 * (1 - ink) || $2 > $5 * (1 + ink)) exit 1
        if ($3 < $6 * (1 - stroke) || $3 > $6 * (1 + stroke)) exit 1
    }'
}

say "next start"
wine "C:\\$program" </dev/null >"$work/next.log" 2>&1 &
running=$!
# Only a click on the splash brings the main window up, with the focus in the name box.
xdotool mousemove --window "$(await Splash)" 200 100 click 1
main="$(await 'Tinctor\.  V  [0-9.]*')"
windows_ink="$(ink_of "$main" windows-1)"
windows_forms="$(forms_ink "$main" 1 windows-1)"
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
cmp "$expected" "$store/war2.ini" ||
    fail "the game's copy of war2.ini is not the file with line 22 saved: $(od -c "$store/war2.ini" | head)"
cmp -s "$work/protected.ini" "$game/WAR2.INI" || fail "the protected war2.ini was changed"
[ "$(ls -A "$game")" = "WAR2.INI" ] || fail "files were made in the protected folder: $(ls -A "$game")"
[ -f "$store/war2name.dat" ] || fail "no war2name.dat among the system's copies"
store_typed="C:\\users\\$user\\AppData\\Local\\VirtualStore\\Program Files (x86)\\$game_name\\war2.ini"
read_back="$(wine "$work/ini-name.exe" "$store_typed" 'Tinctor check' </dev/null | tr -d '\r')"
[ "$read_back" = "41620363" ] || fail "GetPrivateProfileString reads the name as $read_back"
say "Save wrote line 22 of the game's copy as GetPrivateProfileString reads it: name=Ab<3>c ($read_back); the protected file is as it was"
for log in "$work/first.log" "$work/next.log"; do
    ! grep -i 'DpiAwareness' "$log" || fail "Qt could not set the density awareness"
done

if [ -n "$linux" ]; then
    linux96="$(linux_ink 1)"
    linux_forms="${linux96#* * * }"
    linux96="${linux96%" $linux_forms"}"
    same_ink "$windows_ink" "$linux96" ||
        fail "at 96 dpi the main window ($windows_ink) is not drawn as on Linux ($linux96)"
    say "at 96 dpi the main window is drawn as on Linux: size, dark pixels, strokes x 1000 $windows_ink against $linux96"
    for form in 1 2; do
        windows_form="$(echo "$windows_forms" | cut -d/ -f$form)"
        linux_form="$(echo "$linux_forms" | cut -d/ -f$form)"
        [ "$form" = 1 ] && name=About || name="What's New"
        same_ink "$windows_form" "$linux_form" ||
            fail "at 96 dpi $name ($windows_form) is not drawn as on Linux ($linux_form)"
        say "at 96 dpi $name is drawn as on Linux: $windows_form against $linux_form"
    done
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
        </dev/null >/dev/null 2>&1
    wine "C:\\$program" </dev/null >"$work/dense.log" 2>&1 &
    running=$!
    xdotool mousemove --window "$(await Splash)" 300 150 click 1
    main="$(await 'Tinctor\.  V  [0-9.]*')"
    windows144="$(ink_of "$main" windows-1.5)"
    keys "$main" key alt+x
    ended "Exit did not end the program at 144 dpi"
    linux144="$(linux_ink 1.5)"
    same_ink "$windows144" "$linux144" ||
        fail "at 144 dpi the main window ($windows144) is not drawn as on Linux ($linux144)"
    say "at 144 dpi the main window is drawn as on Linux: $windows144 against $linux144"
fi
say "passed"
