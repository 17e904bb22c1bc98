#!/usr/bin/env bash
# Ambrisel compiles a list with the list page's buttons (a file added then
# removed again, a folder, a file, a folder made inside the disc), and saves it
# as an ISO image with "Crééer une image ISO". The image, read back with xorriso
# and isoinfo, must hold exactly what the list holds.
#   ambrisel_iso.sh BIN-FOLDER ARTEFACTS-FOLDER
source "$(dirname "$0")/lib.sh"
e2e_begin ambrisel_iso "$1" "$2" 150

# What the dialogs are given is typed, so those names are plain; what lies
# inside the folder carries accents.
mkdir -p "$WORK/disk/Photos/Été à la mer"
printf 'vague\n' >"$WORK/disk/Photos/Été à la mer/écume.txt"
head -c 50000 /dev/urandom >"$WORK/disk/Photos/grève.jpg"
: >"$WORK/disk/Photos/vide"
printf 'À lire avant tout.\n' >"$WORK/disk/lisez-moi.txt"
printf 'brouillon\n' >"$WORK/disk/brouillon.txt"
iso=$WORK/compilation.iso
make_recorder graveur vendor=E2E product=DVD-Graveur paths=/media/e2e profiles=CD-R,DVD+R medium=DVD+R

start_program ambrisel "$BIN/Ambrisel"
ambrisel=$PID
wait_window "$ambrisel" 30 "the main window"
main=$WINDOW
shot start
holds_design "$main" 10755 7605 "the main window"

# "Disque DVD", then the list page.
click "$main" $((PAGE_LEFT + 3145)) $((PAGE_TOP + 990)) 2535 2535
wait_page "$main" settings 10
refuse_questions "after the disc format" "$ambrisel" "$main"
shot burn-settings
click "$main" 10080 3375 600 600
wait_page "$main" list 10

# list_button LEFT TOP: a button of the list page's column.
list_button() { click "$main" $((PAGE_LEFT + 7200)) $((PAGE_TOP + $1)) 1635 555; }
# choose WHAT TEXT: the dialog that a button opened gets TEXT typed and Enter.
choose() {
  wait_window "$ambrisel" 20 "$1" "$main"
  local dialog=$WINDOW
  [ "$1" != make-folder ] || holds_design "$dialog" 6900 2490 "the new-folder dialog"
  type_text "$dialog" "$2"
  shot "$1"
  answer "$dialog" Return 10 "$1"
  wait_for 10 "the main window to take the input again" active "$main"
}

# "Ajouter un fichier" adds brouillon.txt; "Supprimer un élément" takes it out again.
list_button 1845
choose add-file "$WORK/disk/brouillon.txt"
click "$main" $((PAGE_LEFT + 135)) $((PAGE_TOP + 540 + 330)) 3000 240
list_button 2475
wait_window "$ambrisel" 10 "the question before removing" "$main"
sleep 0.3
shot remove-question
answer "$WINDOW" Return 10 "the question before removing"

list_button 1215
choose add-folder "$WORK/disk/Photos"
list_button 1845
choose add-file "$WORK/disk/lisez-moi.txt"
list_button 585
choose make-folder "Nouveau dossier"

# The disc name.
click "$main" $((PAGE_LEFT + 1680)) $((PAGE_TOP + 240)) 4500 285
keys "$main" ctrl+a
type_text "$main" "Compilation"
shot list

# The burn page: "Crééer une image ISO" asks for the file, then saves.
click "$main" 10080 3375 600 600
wait_page "$main" burn 10
click "$main" $((PAGE_LEFT + 3240)) $((PAGE_TOP + 5175)) 2400 900
choose save-iso "$iso"
wait_for 60 "the ISO image" test -s "$iso"
refuse_questions "after the save" "$ambrisel" "$main"
shot saved

# The round button leads back to the tab pages, then ends the program.
click "$main" 9855 6660 870 915
wait_page_left "$main" burn 10
click "$main" 9855 6660 870 915
wait_exit "$ambrisel" 20 "Ambrisel after the round button"

# The image holds the list: the folder, the file, the new folder, not the removed file.
expected=$WORK/expected
mkdir -p "$expected/Nouveau dossier"
cp -r "$WORK/disk/Photos" "$WORK/disk/lisez-moi.txt" "$expected/"
extract_with_xorriso "$iso" "$WORK/read-xorriso"
same_tree "$expected" "$WORK/read-xorriso" xorriso
isoinfo -i "$iso" -d >"$ART/isoinfo-d.txt" 2>&1 || fail "isoinfo cannot read the image"
grep -q '^Volume id: COMPILATION' "$ART/isoinfo-d.txt" || fail "the volume is not named after the disc name"
# This isoinfo knows no UTF-8; the names here are all Latin-1.
isoinfo -i "$iso" -J -j iso8859-1 -f >"$WORK/joliet.txt" 2>&1 || fail "isoinfo cannot list the Joliet names"
iconv -f latin1 -t utf-8 "$WORK/joliet.txt" | LC_ALL=C sort >"$ART/isoinfo-joliet.txt"
(cd "$expected" && find . -mindepth 1 | sed 's/^\.//' | LC_ALL=C sort) >"$WORK/expected.txt"
diff "$WORK/expected.txt" "$ART/isoinfo-joliet.txt" >"$ART/diff-isoinfo.txt" ||
  fail "isoinfo lists other Joliet names (see diff-isoinfo.txt)"
log "the image holds the compiled list"
