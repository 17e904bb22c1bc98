#!/usr/bin/env bash
# tests/mainwindow/screenshot.sh BUILD-DIR [OUTPUT-FOLDER]
# Shows the main window under Xvfb with one emulated blank DVD+R recorder and a
# private settings folder, and saves it after start-up and after a detection
# (startup.png, detected.png; also the options page, options.png, the list and
# burn pages, list.png and burn.png, and the dialogs temp.png, burner.png and
# about.png). A small window manager frames the windows when openbox is installed.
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
demo=$(cd "$here/../../tools/demo-folder" && pwd)
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  if command -v openbox >/dev/null; then openbox & sleep 1; fi
  exec "$@"' screenshot "$build/bin/mainwindow_screenshot" "$out" "$demo"
echo "screenshots in $out"
