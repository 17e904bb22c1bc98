#!/usr/bin/env bash
# tools/demo.sh BUILD-DIR: starts Dunmarel on tools/demo-folder with one emulated
# recorder holding a blank DVD+R, in private settings and recorder folders that
# are removed when the program ends. Called by "./build.sh run".
#
# Without a display (DISPLAY empty) the program runs on a virtual X server
# (Xvfb, with the openbox window manager): a screenshot shows it, and the
# virtual display stays until the program ends or Ctrl+C stops the demo.
set -euo pipefail
build=$(cd "${1:?usage: tools/demo.sh BUILD-DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dunmarel-demo.XXXXXX")
helpers=()
cleanup() {
  local pid
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
. "$here/private-session.sh"
private_session "$work"
if [ ! -x "$build/bin/make_emulated_recorder" ]; then
  echo "The recorder maker is not built (tests switched off?): $build/bin/make_emulated_recorder" >&2
  exit 1
fi
"$build/bin/make_emulated_recorder" "$DISCMASTER_EMULATION" graveur vendor=DEMO product=DVD-Graveur \
  paths=/media/demo-dvd profiles=CD-R,CD-RW,DVD+R,DVD+RW,DVD+R-DL medium=DVD+R medium-speeds=2770,5540,11080 >/dev/null
echo "Emulated recorder: $DISCMASTER_EMULATION/graveur (blank DVD+R); settings: $XDG_CONFIG_HOME"

if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bin/Dunmarel" "$here/demo-folder" -n "Disque de démonstration"
fi

# waits up to $1 seconds for a command to succeed.
within() {
  local until=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

for tool in Xvfb openbox xdotool scrot xprop; do
  command -v "$tool" >/dev/null || { echo "No display, and $tool to make one is missing (see packages.txt)." >&2; exit 1; }
done
source "$here/virtual-display.sh"
start_virtual_display "$work" || exit 1
helpers+=("${VIRTUAL_DISPLAY_PIDS[@]}")
export QT_QPA_PLATFORM=xcb

"$build/bin/Dunmarel" "$here/demo-folder" -n "Disque de démonstration" &
dunmarel=$!
helpers=("$dunmarel" "${helpers[@]}")
screenshot=$build/demo-screenshot.png
if within 30 sh -c "xdotool search --onlyvisible --pid $dunmarel --name Dunmarel | grep -q ."; then
  sleep 1 # the window paints itself once shown
  scrot --overwrite "$screenshot"
  echo "Dunmarel runs on the virtual display $DISPLAY (there is no screen here)."
  echo "Screenshot: $screenshot"
  echo "Another one: DISPLAY=$DISPLAY scrot shot.png"
  echo "Drive it with xdotool, e.g.: DISPLAY=$DISPLAY xdotool search --name Dunmarel"
else
  echo "Dunmarel showed no window within 30 seconds." >&2
fi
echo "Stop: Ctrl+C here (or close the program's window); the demo's folders go with it."
wait "$dunmarel"
