# Sourced: a private X server (Xvfb, 1280 x 1024 at 96 dpi) with the openbox
# window manager, for the demo on a machine without a display and for the
# whole-program runs.
#
#   start_virtual_display FOLDER
#
# starts both, their output in FOLDER, and exports DISPLAY once the window
# manager is ready; VIRTUAL_DISPLAY_PIDS holds their process ids (the window
# manager first), for the caller to end. Fails, with the reason on standard
# error, when either does not start within ten seconds.

start_virtual_display() {
  local folder=$1 tries
  VIRTUAL_DISPLAY_PIDS=()
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  VIRTUAL_DISPLAY_PIDS=($!)
  for ((tries = 0; tries < 100; tries++)); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$folder/display" ]; then
    echo "The virtual X server did not start:" >&2
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$(cat "$folder/display")
  openbox --sm-disable >"$folder/openbox.log" 2>&1 &
  VIRTUAL_DISPLAY_PIDS=($! "${VIRTUAL_DISPLAY_PIDS[@]}")
  # The window manager is ready once it names itself on the root window.
  for ((tries = 0; tries < 100; tries++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "The window manager did not start on $DISPLAY:" >&2
  cat "$folder/openbox.log" >&2
  return 1
}
