# Sourced by the whole-program runs: a private X server with a window manager,
# private settings and recorder folders, the programs started as a user starts
# them, and a user's hands and eyes on the X server (xdotool clicks and keys,
# screenshots). Nothing here calls into a program: everything goes through X.
#
#   e2e_begin RUN-NAME BIN-FOLDER ARTEFACTS-FOLDER LIMIT-SECONDS
#
# sets BIN, ART (screenshots and logs, kept), WORK (removed at the end) and the
# environment of the programs, and starts the watchdog that ends the run after
# LIMIT-SECONDS. Every wait below is bounded; a run that fails leaves a last
# screenshot "failure" beside the others.
#
# Places are given in twips of the window's client area, as the window's
# layout gives them; the screen runs at 96 dpi, 15 twips a pixel.

set -euo pipefail

readonly TWIPS_PER_PIXEL=15
# Where the main window's pages lie (the tab strip fills the client area).
readonly PAGE_LEFT=900 PAGE_TOP=990

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
STARTED=()
SHOTS=0
RUN_NAME=""

log() { printf '[%s %s] %s\n' "$RUN_NAME" "$(date +%T)" "$*" >&2; }

fail() {
  log "FAILED: $*"
  shot failure || true
  exit 1
}

# xdotool and the X utilities, never longer than a few seconds each.
xdo() { timeout 10 xdotool "$@"; }

need_tools() {
  local tool missing=()
  for tool in Xvfb openbox xdotool xwd scrot xwininfo xprop python3 xorriso 7z isoinfo iconv timeout; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] || fail "missing tools (packages.txt lists their packages): ${missing[*]}"
}

e2e_begin() {
  RUN_NAME=$1
  BIN=$(cd "$2" && pwd)
  ART=$3
  local limit=$4
  rm -rf "$ART"
  mkdir -p "$ART"
  ART=$(cd "$ART" && pwd)
  need_tools
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/e2e-$RUN_NAME.XXXXXX")
  trap e2e_end EXIT
  trap 'fail "the run took longer than its limit"' USR1
  trap 'fail "the run was stopped from outside"' INT TERM
  # The watchdog: a run never outlives its limit, whatever it waits for.
  (
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep "$limit" &
    nap=$!
    wait "$nap" && kill -USR1 $$
  ) >/dev/null 2>&1 &
  WATCHDOG=$!

  source "$E2E_HERE/../../tools/private-session.sh"
  private_session "$WORK"
  mkdir -p "$WORK/home"
  export HOME=$WORK/home
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8
  # The mark of this run's processes.
  export E2E_RUN=$WORK
  unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE || true
  start_display
}

e2e_end() {
  local status=$?
  set +e
  trap - EXIT USR1 INT TERM
  local pid
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    pid=${STARTED[$i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${STARTED[@]}"; do
    timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
  done
  kill "$WATCHDOG" 2>/dev/null || true
  # A cancel window that outlived its program in this run (the run has failed then).
  for pid in $(processes_of "$BIN/System/Haltrix.sys") $(processes_of "$BIN/System/Revokel.sys"); do
    kill "$pid"
  done
  [ -n "${E2E_KEEP:-}" ] && log "work folder kept: $WORK" || rm -rf "$WORK"
  if [ "$status" -eq 0 ]; then
    log "passed; screenshots in $ART"
  else
    log "screenshots and logs in $ART"
  fi
  exit "$status"
}

# Runs a program in the background in the work folder, its output into
# ART/NAME.log; PID is its process id.
start_program() {
  local name=$1
  shift
  (cd "$WORK" && exec "$@") >"$ART/$name.log" 2>&1 &
  PID=$!
  STARTED+=("$PID")
}

start_display() {
  source "$E2E_HERE/../../tools/virtual-display.sh"
  start_virtual_display "$ART" 2>>"$ART/display.log" || { STARTED+=("${VIRTUAL_DISPLAY_PIDS[@]}"); fail "no virtual display (display.log)"; }
  # Ended last, after the programs.
  STARTED=("${VIRTUAL_DISPLAY_PIDS[@]}" "${STARTED[@]}")
  log "display $DISPLAY with openbox"
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local until=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$until" ] || fail "waited ${seconds}s for $what"
    sleep 0.1
  done
}

# Succeeds while the process runs.
running() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }

wait_exit() {
  local pid=$1 seconds=$2 what=$3
  wait_for "$seconds" "$what to end" sh -c "! kill -0 $pid 2>/dev/null || ps -o stat= -p $pid | grep -q '^Z'"
}

# The visible top-level windows of a process, one id a line.
windows_of() { xdo search --all --onlyvisible --pid "$1" --name '' 2>/dev/null || true; }

# wait_window PID SECONDS WHAT [KNOWN-ID...]: a visible window of PID that is
# none of the known ones; its id goes to WINDOW.
wait_window() {
  local pid=$1 seconds=$2 what=$3
  shift 3
  local until=$((SECONDS + seconds)) id known
  while :; do
    for id in $(windows_of "$pid"); do
      for known in "$@"; do [ "$id" = "$known" ] && continue 2; done
      WINDOW=$id
      log "$what: window $id \"$(xdo getwindowname "$id" 2>/dev/null || true)\""
      wait_painted "$id" 10 "$what"
      return 0
    done
    [ "$SECONDS" -lt "$until" ] || fail "waited ${seconds}s for $what"
    sleep 0.1
  done
}

# Other windows of PID than the known ones, one id a line (message boxes, dialogs).
other_windows() {
  local pid=$1 id known
  shift
  for id in $(windows_of "$pid"); do
    for known in "$@"; do [ "$id" = "$known" ] && continue 2; done
    echo "$id"
  done
}

# refuse_questions WHEN PID KNOWN-ID...: fails when the program shows a window
# besides the known ones (a message box that should not come up).
refuse_questions() {
  local when=$1 question
  shift
  question=$(other_windows "$@" | head -n 1)
  [ -z "$question" ] && return 0
  sleep 0.5 # to see what it asks
  shot unexpected-question
  fail "a question came up $when: \"$(xdo getwindowname "$question" 2>/dev/null || true)\""
}

wait_gone() {
  local id=$1 seconds=$2 what=$3
  wait_for "$seconds" "$what to close" sh -c "! xwininfo -id $id 2>/dev/null | grep -q IsViewable"
}

# The centre, in pixels, of a place given in twips.
centre() { echo $(((($1) + ($3) / 2) / TWIPS_PER_PIXEL)) $(((($2) + ($4) / 2) / TWIPS_PER_PIXEL)); }

# click WINDOW LEFT TOP WIDTH HEIGHT: a real click at the centre of that place.
click() {
  local window=$1 x y
  read -r x y < <(centre "$2" "$3" "$4" "$5")
  xdo mousemove --window "$window" "$x" "$y"
  xdo click 1
}

active() { [ "$(xdo getactivewindow 2>/dev/null)" = "$1" ]; }

# Asks the window manager to activate a window, as a click on it does.
activated() {
  active "$1" || xdo windowactivate "$1" 2>/dev/null || true
  active "$1"
}

# Gives a window the keyboard: keys typed then go to it.
activate() {
  wait_for 10 "window $1 to take the keyboard" activated "$1"
}

# keys WINDOW KEY...: keys pressed while WINDOW has the focus.
keys() {
  local window=$1
  shift
  activate "$window"
  xdo key --clearmodifiers "$@"
}

# type_text WINDOW TEXT: typed on the keyboard while WINDOW has the focus.
type_text() {
  activate "$1"
  # A window shown a moment ago paints and places its focus first.
  sleep 0.3
  xdo type --delay 15 -- "$2"
}

# answer WINDOW KEY SECONDS WHAT: a key for a message box or dialog, which must then close.
answer() {
  keys "$1" "$2"
  wait_gone "$1" "$3" "$4"
  # The program leaves the dialog's modal loop after the window has gone; a
  # click before that would reach a window that still refuses its input.
  sleep 0.5
}

# Pixels of a window, in twips of its client area, are light (a text box, a list) or not.
pixels_are() {
  local kind=$1 window=$2
  shift 2
  local points=() x y
  while [ $# -ge 2 ]; do
    points+=($(($1 / TWIPS_PER_PIXEL)) $(($2 / TWIPS_PER_PIXEL)))
    shift 2
  done
  timeout 10 xwd -silent -id "$window" | python3 "$E2E_HERE/xwd.py" "$kind" "${points[@]}"
}

drawn() { timeout 10 xwd -silent -id "$1" | python3 "$E2E_HERE/xwd.py" painted; }

# wait_painted WINDOW SECONDS WHAT: until the window has drawn itself.
wait_painted() { wait_for "$2" "$3 to draw itself" drawn "$1"; }

# wait_light WINDOW SECONDS WHAT LEFT TOP...: until every place shows a light pixel.
wait_light() {
  local window=$1 seconds=$2 what=$3
  shift 3
  wait_for "$seconds" "$what" pixels_are light "$window" "$@"
}

# wait_dark WINDOW SECONDS WHAT LEFT TOP...: until no place shows a light pixel.
wait_dark() {
  local window=$1 seconds=$2 what=$3
  shift 3
  wait_for "$seconds" "$what" pixels_are dark "$window" "$@"
}

# Places (twips in the main window) that are light only while a page is in view:
# the speed list and the disc-type frame of the burn settings, the list of
# items, the log of the burn page, Dunmarel's recorder list on the disc-format page.
page_probe() {
  case $1 in
    settings) echo $((PAGE_LEFT + 7440 + 1035)) $((PAGE_TOP + 3420 + 157)) $((PAGE_LEFT + 2000)) $((PAGE_TOP + 4700)) ;;
    list) echo $((PAGE_LEFT + 4440)) $((PAGE_TOP + 3000)) ;;
    burn) echo $((PAGE_LEFT + 7700)) $((PAGE_TOP + 3500)) ;;
    format) echo $((PAGE_LEFT + 1800 + 3270)) $((PAGE_TOP + 2520 + 217)) ;;
  esac
}

# wait_page WINDOW PAGE SECONDS: until the page is in view.
wait_page() { wait_light "$1" "$3" "the $2 page" $(page_probe "$2"); }

# wait_page_left WINDOW PAGE SECONDS: until the page is out of view.
wait_page_left() { wait_dark "$1" "$3" "the $2 page to leave" $(page_probe "$2"); }

# shot NAME: a screenshot of the whole screen, numbered in the order taken.
shot() {
  [ -n "${DISPLAY:-}" ] || return 0
  SHOTS=$((SHOTS + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$ART" "$SHOTS" "$1")
  # scrot reads the screen as shown (a dump with xwd -root misses some windows' contents).
  timeout 10 scrot --overwrite "$file"
}

# make_recorder NAME SETTING...: an emulated recorder (make_emulated_recorder's settings).
make_recorder() {
  "$BIN/make_emulated_recorder" "$DISCMASTER_EMULATION" "$@" >/dev/null
}

# The process ids of running copies of a program file that this run started
# (their environment holds its mark; other runs may use the same programs).
processes_of() {
  local file pid
  file=$(readlink -f "$1")
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$file" ] || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "E2E_RUN=$WORK" || continue
    ps -o stat= -p "$pid" | grep -q '^Z' || echo "$pid"
  done
  return 0
}

# click_centre WINDOW: a real click in the middle of a window.
click_centre() {
  local WIDTH HEIGHT
  eval "$(xdo getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  xdo mousemove --window "$1" $((WIDTH / 2)) $((HEIGHT / 2))
  xdo click 1
}

# holds_design WINDOW WIDTH HEIGHT WHAT: the window's client area holds the area
# (twips) its design placed its controls in, so that none of them is cut off.
holds_design() {
  local WIDTH HEIGHT
  eval "$(xdo getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  [ "$WIDTH" -ge $(($2 / TWIPS_PER_PIXEL)) ] && [ "$HEIGHT" -ge $(($3 / TWIPS_PER_PIXEL)) ] ||
    fail "$4 shows ${WIDTH}x${HEIGHT} pixels of its $(($2 / TWIPS_PER_PIXEL))x$(($3 / TWIPS_PER_PIXEL)): controls are cut off"
}

no_process_of() { [ -z "$(processes_of "$1")" ]; }

# The writes an emulated recorder recorded (writes.log), one JSON object a line.
writes_of() { cat "$DISCMASTER_EMULATION/$1/writes.log" 2>/dev/null || true; }

recorded_a_write() { [ -n "$(writes_of "$1")" ]; }

# json_field LINE FIELD: one field of a JSON object.
json_field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$1" "$2"; }

# same_tree EXPECTED ACTUAL WHAT: both folders hold the same names and contents.
same_tree() {
  diff -r --no-dereference "$1" "$2" >"$ART/diff-$3.txt" 2>&1 || fail "$3 differs from $1 (see diff-$3.txt)"
  [ "$(cd "$1" && find . | LC_ALL=C sort)" = "$(cd "$2" && find . | LC_ALL=C sort)" ] || fail "$3 lists other names"
}

extract_with_xorriso() {
  rm -rf "$2"
  xorriso -osirrox on -indev "$1" -extract / "$2" >"$ART/xorriso-$(basename "$2").log" 2>&1 ||
    fail "xorriso cannot read $1"
  chmod -R u+w "$2"
}

extract_with_7z() {
  rm -rf "$2"
  7z x -y -o"$2" "$1" >"$ART/7z-$(basename "$2").log" 2>&1 || fail "7z cannot read $1"
}
