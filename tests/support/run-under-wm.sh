#!/bin/sh
# run-under-wm.sh [--no-wm] PROGRAM [ARGS...]
# Runs PROGRAM on a private virtual X display whose window manager frames
# the windows, as a desktop does; the offscreen platform knows every frame
# at once and cannot show what a frame added later does. With --no-wm the
# display has no window manager: windows stand exactly where and at the
# size the program asks. Exits 77 (the test is skipped) when Xvfb or
# openbox is not installed.
wm=openbox
if [ "$1" = "--no-wm" ]; then
    wm=none
    shift
fi
command -v Xvfb >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 || {
    echo "Xvfb or openbox is not installed: skipped"
    exit 77
}
dir=$(mktemp -d) || exit 1
xpid=""
wpid=""
trap '[ -n "$wpid" ] && kill "$wpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
# Xvfb picks a free display itself and names it. On a machine busy with a
# parallel test run it can take many seconds to; one that gives up says why
# on its error output, which is shown.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>"$dir/xvfb.err" &
xpid=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 600 ] && kill -0 "$xpid" 2>/dev/null; do
    sleep 0.1
    tries=$((tries + 1))
done
[ -s "$dir/display" ] || {
    if kill -0 "$xpid" 2>/dev/null; then
        echo "Xvfb did not start within 60 s"
    else
        echo "Xvfb did not start"
    fi
    cat "$dir/xvfb.err"
    exit 1
}
display=":$(head -n 1 "$dir/display")"
if [ "$wm" = openbox ]; then
    DISPLAY=$display openbox >/dev/null 2>&1 &
    wpid=$!
    sleep 1
fi
DISPLAY=$display QT_QPA_PLATFORM=xcb VRK_TEST_WM=$wm "$@"
