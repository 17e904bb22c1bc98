#!/usr/bin/env bash
# Dunmarel burns a folder given on its command line onto a blank DVD+R, as a user
# does it: "Insérer un disque vierge" (the insert prompt answered once), the
# burn settings with a speed chosen in the list, the list of items, "Graver".
# The disc must hold the folder exactly (read with xorriso and with 7z), the
# recorder must have been asked for the speed chosen, no question may come up
# during the burn, and the round button must end the program afterwards.
#   dunmarel_burn.sh BIN-FOLDER ARTEFACTS-FOLDER
source "$(dirname "$0")/lib.sh"
e2e_begin dunmarel_burn "$1" "$2" 150

# The folder: nested folders, accented names, an empty file.
src="$WORK/Dossier à graver"
mkdir -p "$src/Été 2026/Plage" "$src/Été 2026/Notes"
printf 'sable fin\n' >"$src/Été 2026/Plage/coquillage é.txt"
printf 'ça va\n' >"$src/Été 2026/Notes/à lire.txt"
head -c 200000 /dev/urandom >"$src/données.bin"
: >"$src/vide.txt"

# Speeds of 4x, 8x and 16x (sectors per second; a factor is speed × 2 / 1350).
make_recorder graveur vendor=E2E product=DVD-Graveur paths=/media/e2e profiles=CD-R,CD-RW,DVD+R,DVD+RW \
  medium=DVD+R medium-speeds=2770,5540,11080
chosen_factor=8 chosen_speed=5540

start_program dunmarel "$BIN/Dunmarel" "$src" -n "Disque e2e"
dunmarel=$PID
wait_window "$dunmarel" 30 "the main window"
main=$WINDOW
shot start
holds_design "$main" 10755 7605 "the main window"

# Detection: the prompt to insert a disc comes once; OK answers it.
click "$main" $((PAGE_LEFT + 2340)) $((PAGE_TOP + 3600)) 4335 2535
wait_window "$dunmarel" 30 "the prompt to insert a disc" "$main"
prompt=$WINDOW
shot insert-prompt
answer "$prompt" Return 10 "the prompt to insert a disc"

# The burn settings: the speed list of the frame "Modalité de gravure".
speed_list=($((PAGE_LEFT + 4500 + 2040)) $((PAGE_TOP + 765 + 405 + 2 * 630)) 2070 315)
wait_page "$main" settings 30
refuse_questions "after the detection" "$dunmarel" "$main"
shot burn-settings
click "$main" "${speed_list[@]}"
wait_window "$dunmarel" 10 "the speed list" "$main"
popup=$WINDOW
xdo type "$chosen_factor"
xdo key Return
wait_gone "$popup" 10 "the speed list"
shot speed-chosen

# The list of items, then the burn page.
click "$main" 10080 3375 600 600
wait_page "$main" list 10
shot list
click "$main" 10080 3375 600 600
wait_page "$main" burn 10
shot burn-page

# "Graver": no question may come up until the write has reached the recorder.
click "$main" $((PAGE_LEFT + 585)) $((PAGE_TOP + 5175)) 2400 900
until=$((SECONDS + 60))
cancel_seen=""
while [ -z "$(writes_of graveur)" ]; do
  refuse_questions "during the burn (the disc asked for again after the detection?)" "$dunmarel" "$main"
  if [ -z "$cancel_seen" ] && [ -n "$(processes_of "$BIN/System/Haltrix.sys")" ]; then
    cancel_seen=yes
    shot writing
  fi
  running "$dunmarel" || fail "Dunmarel ended during the burn"
  [ "$SECONDS" -lt "$until" ] || fail "waited 60s for the write to reach the recorder"
  sleep 0.1
done
wait_for 20 "the cancel window to end after the write" no_process_of "$BIN/System/Haltrix.sys"
shot burnt

# After a successful burn the round button ends the program.
click "$main" 9855 6660 870 915
wait_exit "$dunmarel" 20 "Dunmarel after the round button"

# What the recorder recorded: one complete write at the speed chosen.
writes=$(writes_of graveur)
log "recorded writes: $writes"
[ "$(printf '%s\n' "$writes" | wc -l)" -eq 1 ] || fail "the recorder recorded $(printf '%s\n' "$writes" | wc -l) writes, not one"
[ "$(json_field "$writes" outcome)" = completed ] || fail "the write was not completed: $writes"
[ "$(json_field "$writes" requestedSpeed)" = "$chosen_speed" ] ||
  fail "the speed asked of the recorder is $(json_field "$writes" requestedSpeed), not $chosen_speed (${chosen_factor}x chosen)"

# The disc holds the folder, for two independent readers.
image=$DISCMASTER_EMULATION/graveur/medium.img
extract_with_xorriso "$image" "$WORK/read-xorriso"
same_tree "$src" "$WORK/read-xorriso" xorriso
extract_with_7z "$image" "$WORK/read-7z"
same_tree "$src" "$WORK/read-7z" 7z
log "the disc holds the folder; written at ${chosen_factor}x"
