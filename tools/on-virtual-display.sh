#!/usr/bin/env bash
# tools/on-virtual-display.sh COMMAND [ARGUMENT...]: runs COMMAND on a private X
# server with the openbox window manager (virtual-display.sh), on Qt's X11
# platform, then ends both; exits with the command's status. For the tests and
# scripts that need what only a real display shows.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/virtual-display.sh"
folder=$(mktemp -d)
trap 'kill "${VIRTUAL_DISPLAY_PIDS[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$folder"' EXIT
start_virtual_display "$folder" || exit 1
QT_QPA_PLATFORM=xcb "$@"
