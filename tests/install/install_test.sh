#!/usr/bin/env bash
# install_test.sh BUILD-DIR MAKE-EMULATED-RECORDER FOLDER
# Installs the build under a temporary prefix, then checks what a desktop user
# meets there: the menu entries and icons, the links in bin/, every program and
# library resolving the project's libraries from the installed program folder
# (never from the build tree), and both programs and the cancel-button program
# started from the installed place with the control libraries they load at run
# time taken from there too.
set -euo pipefail
build=$1 maker=$2 folder=$3
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR= cmake --install "$build" --prefix "$prefix" >/dev/null
programs=$prefix/lib/discwriter

for name in dunmarel ambrisel; do
  desktop=$prefix/share/applications/$name.desktop
  [ -f "$desktop" ] || fail "no desktop entry $desktop"
  grep -q '^Type=Application$' "$desktop" || fail "$desktop is not an application entry"
  grep -q "^Icon=$name$" "$desktop" || fail "$desktop names another icon"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$name.svg" ] || fail "no icon for $name"
done
for program in Dunmarel Ambrisel; do
  [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$programs/$program")" ] \
    || fail "bin/$program does not lead to the program folder"
done
for cancel in Haltrix Revokel; do
  [ -x "$programs/System/$cancel.sys" ] || fail "no System/$cancel.sys"
done

# Every project library a binary needs comes from the program folder.
unset LD_LIBRARY_PATH
for binary in "$programs"/Dunmarel "$programs"/Ambrisel "$programs"/System/*.sys "$programs"/*.so; do
  deps=$(ldd "$binary")
  if grep -q 'not found' <<<"$deps"; then fail "$binary: $(grep 'not found' <<<"$deps")"; fi
  while read -r lib path; do
    case $lib in libplatform_*|libcommon*|libQorv*)
      [ "$(readlink -f "$path")" = "$(readlink -f "$programs/$lib")" ] || fail "$binary takes $lib from $path" ;;
    esac
  done < <(awk '$2 == "=>" { print $1, $3 }' <<<"$deps")
done

# Started from bin/, a program runs until its control libraries are mapped from
# the program folder (they are loaded by name from the program's own folder).
. "$(dirname "$0")/../../tools/private-session.sh"
private_session "$work"
export QT_QPA_PLATFORM=offscreen
"$maker" "$DISCMASTER_EMULATION" graveur vendor=ACME product=DVDWriter paths=/media/dvd \
  profiles=DVD+R medium=DVD+R medium-speeds=2770 >/dev/null

wait_for_mapping() { # PID LIBRARY...
  local pid=$1; shift
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || fail "process $pid ended at start-up"
    local all=1 lib
    for lib in "$@"; do grep -q " $(readlink -f "$programs")/$lib\$" "/proc/$pid/maps" || all=0; done
    [ $all = 1 ] && return 0
    sleep 0.05
  done
  fail "process $pid did not load $* from $programs"
}

"$prefix/bin/Dunmarel" "$folder" -n Installé >"$work/dunmarel.log" 2>&1 &
wait_for_mapping $! libQorv7Bar.so libQorvTab.so
kill $!
"$prefix/bin/Ambrisel" >"$work/ambrisel.log" 2>&1 &
wait_for_mapping $! libQorv7Bar.so libQorvTab.so
kill $!
for cancel in Haltrix Revokel; do
  "$programs/System/$cancel.sys" >"$work/$cancel.log" 2>&1 &
  wait_for_mapping $! libplatform_dde.so libplatform_forms.so
  kill $!
done
echo "1 passed, 0 failed"
