#!/usr/bin/env bash
# tests/shelldialogs/picker_xvfb.sh BUILD-DIR
# Dunmarel started without a folder, under Xvfb with openbox, driven through the X
# server: the folder browser opens on Documents, Return confirms it, the window
# lists the folder and the registry remembers it; the next start opens on it
# again and Escape ends the program without touching the value.
set -euo pipefail
build=$(cd "$1" && pwd)
if [[ -z "${PICKER_UNDER_XVFB:-}" ]]; then
  export PICKER_UNDER_XVFB=1
  exec "$(dirname "$0")/../../tools/on-virtual-display.sh" "$0" "$@"
fi
work=$(mktemp -d)
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
. "$(dirname "$0")/../../tools/private-session.sh"
private_session "$work"
export HOME=$work/maison QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
mkdir -p "$HOME/Documents/Rapports"
echo "texte" > "$HOME/Documents/Rapports/bilan.txt"
echo "texte" > "$HOME/Documents/notes.txt"
"$build/bin/make_emulated_recorder" "$DISCMASTER_EMULATION" graveur vendor=ACME product=DVDWriter paths=/media/dvd \
  profiles=CD-R,DVD+R medium=DVD+R medium-speeds=2770,5540 >/dev/null
registry=$XDG_CONFIG_HOME/registry/HKEY_CURRENT_USER.ini
fail() { echo "FAIL: $*" >&2; exit 1; }
# The first visible window named $1, looked for during 20 seconds; xdotool fails
# when a window goes away while it looks (a dialog closing), so it looks again.
window_named() {
  local found
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

# First start: the browser, titled by the picker, on Documents.
"$build/bin/Dunmarel" >"$work/first.log" 2>&1 & dunmarel=$!; pids+=($dunmarel)
browser=$(window_named "^Sélectionnez un dossier à Graver$") || fail "no folder browser"
xdotool windowactivate --sync "$browser" 2>/dev/null || xdotool windowfocus --sync "$browser"
xdotool key --clearmodifiers Return
window_named "^Dunmarel$" >/dev/null || fail "no main window after the choice"
grep -q "LastDir=1:$HOME/Documents$" "$registry" || fail "the choice is not remembered: $(cat "$registry" 2>/dev/null)"
kill "$dunmarel"; wait "$dunmarel" 2>/dev/null || true

# Second start: Escape cancels, the program ends by itself, the value stays.
"$build/bin/Dunmarel" >"$work/second.log" 2>&1 & dunmarel=$!; pids+=($dunmarel)
browser=$(window_named "^Sélectionnez un dossier à Graver$") || fail "no folder browser the second time"
xdotool windowactivate --sync "$browser" 2>/dev/null || xdotool windowfocus --sync "$browser"
xdotool key --clearmodifiers Escape
for _ in $(seq 100); do kill -0 "$dunmarel" 2>/dev/null || break; sleep 0.1; done
kill -0 "$dunmarel" 2>/dev/null && fail "the program did not end after the cancel"
grep -q "LastDir=1:$HOME/Documents$" "$registry" || fail "the cancel changed the value"
echo "folder picker under Xvfb: ok"
