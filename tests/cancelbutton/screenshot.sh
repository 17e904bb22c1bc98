#!/bin/sh
# Shows the cancel window on a virtual X screen and saves a picture of the whole
# screen: the rounded window should sit 4 pixels inside the bottom-right corner.
#   tests/cancelbutton/screenshot.sh [build folder] [picture.png]
set -eu
build=${1:-build}
picture=${2:-cancelbutton.png}
case $picture in /*) ;; *) picture=$(pwd)/$picture ;; esac
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb CANCELBUTTON_SCREENSHOT=$picture \
    xvfb-run -a -s "-screen 0 800x600x24 -wr" "$build/bin/System/Haltrix.sys"
echo "$picture"
