#!/usr/bin/env bash
# ./build.sh test   install what is missing, build, run every test
# ./build.sh run    install what is missing, build, start the main program (on a
#                   virtual X server, with a screenshot, when there is no display)
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
build=${BUILD_DIR:-$root/build}

missing_packages() {
  local pkg
  grep -v '^\s*#' "$root/packages.txt" | grep -v '^\s*$' | while read -r pkg; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -z "${missing// }" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      sudo="sudo -n"
    else
      echo "These Debian packages are missing; install them as root:" >&2
      echo "  apt-get install $missing" >&2
      exit 1
    fi
  fi
  echo "Installing: $missing"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

configure_and_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
  test)
    install_packages
    configure_and_build
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900
    ;;
  run)
    install_packages
    configure_and_build
    if [ ! -x "$build/bin/Dunmarel" ]; then
      echo "The main program Dunmarel is not built yet: nothing to run." >&2
      exit 1
    fi
    exec "$root/tools/demo.sh" "$build"
    ;;
  *)
    echo "usage: $0 test|run" >&2
    exit 2
    ;;
esac
