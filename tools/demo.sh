#!/usr/bin/env bash
# tools/demo.sh BUILD-DIR: starts Dunmarel on tools/demo-folder with one emulated
# recorder holding a blank DVD+R, in private settings and recorder folders that
# are removed when the program ends. Called by "./build.sh run".
set -euo pipefail
build=$(cd "${1:?usage: tools/demo.sh BUILD-DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dunmarel-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
export DISCMASTER_EMULATION=$work/recorders
mkdir -p "$XDG_CONFIG_HOME" "$DISCMASTER_EMULATION"
if [ ! -x "$build/bin/make_emulated_recorder" ]; then
  echo "The recorder maker is not built (tests switched off?): $build/bin/make_emulated_recorder" >&2
  exit 1
fi
"$build/bin/make_emulated_recorder" "$DISCMASTER_EMULATION" graveur vendor=DEMO product=DVD-Graveur \
  paths=/media/demo-dvd profiles=CD-R,CD-RW,DVD+R,DVD+RW,DVD+R-DL medium=DVD+R medium-speeds=2770,5540,11080 >/dev/null
echo "Emulated recorder: $DISCMASTER_EMULATION/graveur (blank DVD+R); settings: $XDG_CONFIG_HOME"
"$build/bin/Dunmarel" "$here/demo-folder" -n "Disque de démonstration"
