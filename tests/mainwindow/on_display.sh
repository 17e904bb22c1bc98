#!/bin/sh
# Runs a test program on a virtual X screen of its own, with a small window
# manager, so that what crosses processes through the X server can be seen:
#   on_display.sh program [arguments...]
set -u
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
while [ ! -s "$work/display" ] && kill -0 "$server" 2>/dev/null; do
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log" >&2
    rm -rf "$work"
    exit 1
fi
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The window manager is ready once it names itself on the root window.
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$manager" 2>/dev/null; then
        echo "the window manager did not start" >&2
        kill "$server"
        rm -rf "$work"
        exit 1
    fi
    sleep 0.05
done
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$manager" "$server" 2>/dev/null
wait 2>/dev/null
rm -rf "$work"
exit $status
