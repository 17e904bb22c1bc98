#!/usr/bin/env bash
# tests/mainwindow/screenshot.sh BUILD-DIR [OUTPUT-FOLDER]
# Shows the main window under Xvfb with one emulated blank DVD+R recorder and a
# private settings folder, and saves it after start-up and after a detection
# (startup.png, detected.png; also the options page, options.png, and the list and
# burn pages, list.png and burn.png).
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime DISCMASTER_EMULATION=$work/recorders
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$DISCMASTER_EMULATION"
chmod 700 "$XDG_RUNTIME_DIR"
"$build/bin/make_emulated_recorder" "$DISCMASTER_EMULATION" graveur vendor=ACME product=DVDWriter paths=/media/dvd \
  profiles=CD-R,CD-RW,DVD+R,DVD+RW,DVD+R-DL medium=DVD+R medium-speeds=2770,5540,11080 >/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bin/mainwindow_screenshot" "$out" "$(cd "$here/../../tools/demo-folder" && pwd)"
echo "screenshots in $out"
