#!/usr/bin/env bash
# A write stopped by a real click on the cancel window, the separate program
# Haltrix with its own window. The recorder writes in real time, so the write
# lasts long enough to be stopped; the click must stop it (the recorder records
# a stopped write), the cancel window must end, Dunmarel must stay open, and
# once Dunmarel ends no cancel window may be left.
#   cancel_window.sh BIN-FOLDER ARTEFACTS-FOLDER
source "$(dirname "$0")/lib.sh"
e2e_begin cancel_window "$1" "$2" 150

src="$WORK/À arrêter"
mkdir -p "$src"
# 48 MiB: about nine seconds at 4x, the one speed of the medium.
head -c $((48 * 1024 * 1024)) /dev/zero >"$src/gros fichier.bin"
make_recorder graveur vendor=E2E product=DVD-Graveur paths=/media/e2e profiles=DVD+R medium=DVD+R \
  medium-speeds=2770 realtime
haltrix=$BIN/System/Haltrix.sys

start_program dunmarel "$BIN/Dunmarel" "$src"
dunmarel=$PID
wait_window "$dunmarel" 30 "the main window"
main=$WINDOW

click "$main" $((PAGE_LEFT + 2340)) $((PAGE_TOP + 3600)) 4335 2535
wait_window "$dunmarel" 30 "the prompt to insert a disc" "$main"
answer "$WINDOW" Return 10 "the prompt to insert a disc"
wait_page "$main" settings 30
shot burn-settings

# "Suivant" goes straight to the burn page; "Graver" starts the write.
click "$main" $((PAGE_LEFT + 5310)) $((PAGE_TOP + 5220)) 3300 1140
wait_page "$main" burn 10
click "$main" $((PAGE_LEFT + 585)) $((PAGE_TOP + 5175)) 2400 900

# The cancel window shows; it is clicked once the disc is being written.
until=$((SECONDS + 60))
image=$DISCMASTER_EMULATION/graveur/medium.img
cancel_window=""
while [ -z "$cancel_window" ] || [ "$(stat -c %s "$image" 2>/dev/null || echo 0)" -lt $((2 * 1024 * 1024)) ]; do
  refuse_questions "before the write (the disc asked for again after the detection?)" "$dunmarel" "$main"
  [ -z "$(writes_of graveur)" ] || fail "the write ended before the cancel window could be clicked: $(writes_of graveur)"
  for cancel in $(processes_of "$haltrix"); do
    cancel_window=$(windows_of "$cancel" | head -n 1)
  done
  [ "$SECONDS" -lt "$until" ] || fail "waited 60s for the cancel window and the write"
  sleep 0.1
done
log "cancel window $cancel_window of process $cancel; $(stat -c %s "$image") bytes written"
wait_painted "$cancel_window" 10 "the cancel window"
shot writing
click_centre "$cancel_window"

# The write stops: the recorder records it stopped, part written.
wait_for 20 "the write to end after the click" recorded_a_write graveur
writes=$(writes_of graveur)
log "recorded writes: $writes"
[ "$(json_field "$writes" outcome)" = stopped ] ||
  fail "the click on the cancel window did not stop the write: $writes"
[ "$(json_field "$writes" written)" -lt "$(json_field "$writes" sectors)" ] || fail "the whole image was written: $writes"

# The cancel window ends; Dunmarel stays, asking nothing.
wait_for 20 "the cancel window to end after the stop" no_process_of "$haltrix"
running "$dunmarel" || fail "Dunmarel ended with the stopped write"
refuse_questions "after the stop" "$dunmarel" "$main"
shot stopped

# The round button leads back to the disc-format page, then ends the program;
# no cancel window is left behind.
click "$main" 9855 6660 870 915
wait_page "$main" format 10
click "$main" 9855 6660 870 915
wait_exit "$dunmarel" 20 "Dunmarel after the round button"
no_process_of "$haltrix" || fail "a cancel window outlived Dunmarel: $(processes_of "$haltrix")"
log "the click on the cancel window stopped the write"
