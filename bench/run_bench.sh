#!/usr/bin/env bash
# Times building and saving an ISO 9660 + Joliet image of three trees with our
# tool (through the imaging objects), xorriso -as mkisofs -J, genisoimage -J
# and a plain concatenation of the same files; prints seconds and peak memory.
#   bench/run_bench.sh BUILD_DIR [WORK_DIR]
# The trees are made once in WORK_DIR (default /tmp/discwriter-bench) and kept.
# Each command runs once to warm the page cache, then the best of three runs
# is printed. genisoimage needs -D for the deep tree (more than eight levels).
set -euo pipefail
build=${1:?usage: run_bench.sh BUILD_DIR [WORK_DIR]}
work=${2:-/tmp/discwriter-bench}
tool=$build/bin/make_image
[ -x "$tool" ] || { echo "no $tool: build the project first" >&2; exit 1; }
mkdir -p "$work"

make_trees() {
  if [ ! -d "$work/small" ]; then
    echo "making the tree of small files..." >&2
    for d in $(seq 1 200); do
      mkdir -p "$work/small/folder$d"
      for f in $(seq 1 100); do
        head -c $(( (d * 131 + f * 977) % 8000 + 100 )) /dev/urandom > "$work/small/folder$d/file$f.dat"
      done
    done
  fi
  if [ ! -d "$work/large" ]; then
    echo "making the tree of large files..." >&2
    mkdir -p "$work/large"
    for f in 1 2 3 4; do
      head -c $((512 << 20)) /dev/urandom > "$work/large/big$f.bin"
    done
  fi
  if [ ! -d "$work/deep" ]; then
    echo "making the deep tree..." >&2
    for b in $(seq 1 20); do
      p="$work/deep/branch$b"
      for l in $(seq 1 40); do
        p="$p/level$l"
        mkdir -p "$p"
        head -c $(( l * 300 )) /dev/urandom > "$p/file.txt"
      done
    done
  fi
}

# best of three: seconds and peak resident kilobytes
measure() {
  local out=$1; shift
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  rm -f "$out"
  local best="" mem="" report
  report=$(mktemp)
  for run in 1 2 3; do
    local line
    /usr/bin/time -f "%e %M" -o "$report" "$@" >/dev/null 2>&1
    line=$(tail -1 "$report")
    rm -f "$out"
    local t=${line% *} m=${line#* }
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    if [ -z "$mem" ] || [ "$m" -gt "$mem" ]; then mem=$m; fi
  done
  rm -f "$report"
  printf "%8s s %8s KiB" "$best" "$mem"
}

concatenate() { find "$1" -type f -print0 | sort -z | xargs -0 cat > "$2"; }
export -f concatenate

make_trees
out=$work/out.iso
printf "%-8s %-30s %-30s %-30s %-30s\n" tree "make_image -fs 3" "xorriso -as mkisofs -J" "genisoimage -J" "cat"
for tree in small large deep; do
  src=$work/$tree
  extra=()
  [ "$tree" = deep ] && extra=(-D)
  printf "%-8s " "$tree"
  printf "%-30s " "$(measure "$out" "$tool" -fs 3 "$src" "$out")"
  printf "%-30s " "$(measure "$out" xorriso -as mkisofs -J "${extra[@]}" -quiet -o "$out" "$src")"
  printf "%-30s " "$(measure "$out" genisoimage -J "${extra[@]}" -quiet -o "$out" "$src")"
  printf "%-30s\n" "$(measure "$out" bash -c 'concatenate "$0" "$1"' "$src" "$out")"
done
