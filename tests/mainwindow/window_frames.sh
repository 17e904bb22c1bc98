#!/usr/bin/env bash
# tests/mainwindow/window_frames.sh BUILD-DIR
# Runs Dunmarel and Ambrisel under Xvfb with the openbox window manager and looks
# at their windows from outside, through the X server: the client area of each
# main window is the area its design placed its controls in (717 x 507 pixels at
# 96 dpi), the window manager frames it, and the window asks for moving and
# closing only (no minimise, no maximise, no resizing). The new-folder dialog,
# opened from Ambrisel's list page with the pointer, likewise (460 x 166 pixels),
# and Esc closes it.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ "${FRAMES_INSIDE_X:-}" != 1 ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    . "$here/../../tools/private-session.sh"
    private_session "$work"
    "$build/bin/make_emulated_recorder" "$DISCMASTER_EMULATION" graveur vendor=ACME product=DVDWriter \
      paths=/media/dvd profiles=CD-R,DVD+R medium=DVD+R medium-speeds=2770 >/dev/null
    FRAMES_INSIDE_X=1 exec "$here/../../tools/on-virtual-display.sh" "$0" "$build"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

programs=()
trap 'kill "${programs[@]}" 2>/dev/null || true' EXIT

# The visible window of process $1 whose title is $2.
window_of() { timeout 20 xdotool search --all --sync --onlyvisible --pid "$1" --name "^$2\$" | head -n 1; }

# Checks window $1 (called $2): client size $3 x $4, a frame around it, move and close only.
check_window() {
    local window=$1 name=$2 width=$3 height=$4
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] ||
        fail "$name: client area ${WIDTH}x${HEIGHT}, expected ${width}x${height}"
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    [ -n "$extents" ] && [ "$(echo "$extents" | cut -d, -f3 | tr -d ' ')" -gt 0 ] ||
        fail "$name: no title bar from the window manager ($extents)"
    local functions
    functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.*= [^,]*, *\([^,]*\),.*/\1/p')
    [ -n "$functions" ] && [ $((functions & 0x18)) = 0 ] && [ $((functions & 0x20)) != 0 ] ||
        fail "$name: window functions $functions (minimise 0x8 and maximise 0x10 must be off, close 0x20 on)"
    local actions
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    case $actions in *MAXIMIZE* | *RESIZE*) fail "$name: the window manager allows $actions" ;; esac
    case $actions in *CLOSE*) ;; *) fail "$name: no close action in $actions" ;; esac
}

"$build/bin/Dunmarel" "$here/../../tools/demo-folder" &
programs+=($!)
dunmarel=$(window_of "${programs[-1]}" Dunmarel) || fail "Dunmarel shows no window"
[ -n "${dunmarel:-}" ] && check_window "$dunmarel" Dunmarel 717 507

"$build/bin/Ambrisel" &
programs+=($!)
ambrisel=$(window_of "${programs[-1]}" "Ambrisel...") || fail "Ambrisel shows no window"
if [ -n "${ambrisel:-}" ]; then
    check_window "$ambrisel" Ambrisel 717 507
    # "Disque DVD", then ">" to the list page, then "Créer un répertoire" (pixels
    # inside the client area: page at 60,66 plus each button's place).
    xdotool mousemove --window "$ambrisel" 330 150 click 1
    sleep 0.5
    xdotool mousemove --window "$ambrisel" 692 245 click 1
    sleep 0.5
    xdotool mousemove --window "$ambrisel" 594 123 click 1
    dialog=$(window_of "${programs[-1]}" "Créer un répertoire") || fail "no new-folder dialog"
    if [ -n "${dialog:-}" ]; then
        check_window "$dialog" FrmMakeDir 460 166
        xdotool windowactivate --sync "$dialog" key Escape
        for _ in $(seq 50); do
            xdotool search --all --onlyvisible --pid "${programs[-1]}" --name "^Créer un répertoire\$" >/dev/null || break
            sleep 0.1
        done
        xdotool search --all --onlyvisible --pid "${programs[-1]}" --name "^Créer un répertoire\$" >/dev/null &&
            fail "Esc leaves the new-folder dialog open"
    fi
fi

[ "$failures" = 0 ] && echo "every window has its client area and title-bar functions"
exit "$failures"
