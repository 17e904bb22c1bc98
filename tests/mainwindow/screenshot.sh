#!/usr/bin/env bash
# tests/mainwindow/screenshot.sh BUILD-DIR [OUTPUT-FOLDER]
# Shoots, under Xvfb with the openbox window manager, the main window of Dunmarel
# (on the demo folder) and of Ambrisel on each page, the new-folder dialog, the
# staging-folder, recorder and about dialogs, a message box, and the cancel
# window (tests/cancelbutton/screenshot.sh), with one emulated blank DVD+R
# recorder and a private settings folder. The pictures show
# the window manager's frames: every control must lie inside its window.
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ "${SCREENSHOT_INSIDE_X:-}" != 1 ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    . "$here/../../tools/private-session.sh"
    private_session "$work"
    "$build/bin/make_emulated_recorder" "$DISCMASTER_EMULATION" graveur vendor=ACME product=DVDWriter \
      paths=/media/dvd profiles=CD-R,CD-RW,DVD+R,DVD+RW,DVD+R-DL medium=DVD+R medium-speeds=2770,5540,11080 >/dev/null
    SCREENSHOT_INSIDE_X=1 "$here/../../tools/on-virtual-display.sh" "$0" "$build" "$out"
    "$here/../cancelbutton/screenshot.sh" "$build" "$out/cancel.png" >/dev/null
    echo "screenshots in $out"
    exit 0
fi

"$build/bin/mainwindow_screenshot" Dunmarel "$out" "$(cd "$here/../../tools/demo-folder" && pwd)"
"$build/bin/mainwindow_screenshot" Ambrisel "$out"
