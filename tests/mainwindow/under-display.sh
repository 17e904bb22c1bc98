#!/usr/bin/env bash
# tests/mainwindow/under-display.sh PROGRAM [ARGUMENT...]: runs a test program on a
# private X server (Xvfb) with the openbox window manager, on Qt's X11 platform,
# so that what crosses programs through the display (drag and drop) is real.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  # The window manager is up once it names itself on the root window.
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  exit "$status"' under-display "$@"
