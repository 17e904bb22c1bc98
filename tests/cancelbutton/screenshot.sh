#!/bin/sh
# Shows the cancel window on a virtual X screen with the openbox window manager and
# saves a picture of the whole screen, taken from outside the program: the
# rounded window should sit 4 pixels inside the bottom-right corner, its button and
# caption wholly inside it, with no frame or title bar.
#   tests/cancelbutton/screenshot.sh [build folder] [picture.png]
set -eu
build=${1:-build}
build=$(cd "$build" && pwd)
picture=${2:-cancelbutton.png}
case $picture in /*) ;; *) picture=$(pwd)/$picture ;; esac
if [ "${SCREENSHOT_INSIDE_X:-}" != 1 ]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime SCREENSHOT_INSIDE_X=1 QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 800x600x24" "$0" "$build" "$picture"
    echo "$picture"
    exit 0
fi
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$build/bin/System/Haltrix.sys" &
program=$!
xdotool search --sync --onlyvisible --pid "$program" >/dev/null
sleep 1
"$build/bin/grab_screen" "$picture"
kill "$program" "$wm"
