#!/bin/sh
# Shows the cancel window on a virtual X screen with openbox and saves a picture of
# the whole screen, taken from outside the program by the tests' own tool: the
# rounded window should sit 4 pixels inside the bottom-right corner, its button
# and caption wholly inside it, with no frame or title bar.
#   tests/cancelbutton/screenshot.sh [build folder] [picture.png]
set -eu
build=$(cd "${1:-build}" && pwd)
picture=${2:-cancelbutton.png}
case $picture in /*) ;; *) picture=$(pwd)/$picture ;; esac
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime "$(dirname "$0")/../../tools/on-virtual-display.sh" sh -c '
    "$1/bin/System/Haltrix.sys" & window=$!
    timeout 10 xdotool search --sync --onlyvisible --pid "$window" >/dev/null || echo "no cancel window" >&2
    sleep 1 # lets the window draw itself
    "$1/bin/grab_screen" "$2"
    kill "$window"' screenshot "$build" "$picture"
echo "$picture"
