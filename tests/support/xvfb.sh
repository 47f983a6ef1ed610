# Sourced by the tests that need a real window system. start_xvfb WORK starts an X server of the
# test's own (Xvfb, on a display number it chooses itself, so another server started at the same
# moment cannot take it), which takes connections from this machine only; sets server to its
# process and exports DISPLAY. Exits 77 (skipped) where it does not start. The caller kills
# "$server" when it is done.
start_xvfb() {
    # The server writes the number it took to descriptor 3 once it is ready.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    server=$!
    tries=0
    while [ ! -s "$1/display" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
            echo "skipped: Xvfb does not start here: $(tail -n 3 "$1/xvfb.log")"
            exit 77
        fi
        sleep 0.1
    done
    DISPLAY=:$(cat "$1/display")
    export DISPLAY
}
