#!/usr/bin/env bash
# Times building and saving an ISO 9660 + Joliet image of three trees with our
# tool (through the imaging objects, the save flushed to the disk as every save
# is), xorriso -as mkisofs -J, genisoimage -J, a plain concatenation of the same
# files, and that concatenation followed by its own flush of the file and its
# folder (the same bytes made as durable as our save makes them). Prints for
# each tree seconds and peak memory of every command, then the ratios of ours to
# the plain copy, to the flushed copy, to genisoimage and to the faster peer.
#   bench/run_bench.sh BUILD_DIR [WORK_DIR [EARLIER_BUILD_DIR]]
# With an earlier build (of another commit), its tool runs beside ours as
# "earlier", and the ratio of ours to it is printed too.
# The trees are made once in WORK_DIR (default /tmp/discwriter-bench) and kept.
# The image goes to a folder on the build's own file system, then, where the
# machine has one, to a memory file system (/dev/shm). The commands run side by
# side: a warming round, then three rounds each running every command once, the
# target removed before each run so that all pay the same; the best time and
# the largest peak memory of the three are printed. genisoimage and xorriso
# need -D for the deep tree (more than eight levels).
set -euo pipefail
build=$(cd "${1:?usage: run_bench.sh BUILD_DIR [WORK_DIR [EARLIER_BUILD_DIR]]}" && pwd)
work=${2:-/tmp/discwriter-bench}
tool=$build/bin/make_image
[ -x "$tool" ] || { echo "no $tool: build the project first" >&2; exit 1; }
earlier=${3:+$(cd "$3" && pwd)/bin/make_image}
[ -z "$earlier" ] || [ -x "$earlier" ] || { echo "no $earlier" >&2; exit 1; }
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

concatenate() { find "$1" -type f -print0 | sort -z | xargs -0 cat > "$2"; }
flushed() { concatenate "$1" "$2" && sync "$2" "$(dirname "$2")"; }
export -f concatenate flushed

commands=(ours cat cat+sync genisoimage xorriso)
[ -z "$earlier" ] || commands+=(earlier)

# One timed run: prints "seconds peak-KiB"
timed() {
  local name=$1 tree=$2 src=$3 out=$4 report
  report=$(mktemp)
  local -a line
  case $name in
    ours) line=("$tool" -fs 3 "$src" "$out") ;;
    earlier) line=("$earlier" -fs 3 "$src" "$out") ;;
    cat) line=(bash -c 'concatenate "$0" "$1"' "$src" "$out") ;;
    cat+sync) line=(bash -c 'flushed "$0" "$1"' "$src" "$out") ;;
    genisoimage) line=(genisoimage -J -quiet -o "$out" "$src") ;;
    xorriso) line=(xorriso -as mkisofs -J -quiet -o "$out" "$src") ;;
  esac
  if [ "$tree" = deep ] && { [ "$name" = genisoimage ] || [ "$name" = xorriso ]; }; then
    line=("${line[0]}" "${line[@]:1:$((${#line[@]} - 2))}" -D "$src")
  fi
  rm -f "$out"
  /usr/bin/time -f "%e %M" -o "$report" "${line[@]}" >/dev/null 2>&1 || { echo "failed: ${line[*]}" >&2; rm -f "$report"; return 1; }
  tail -1 "$report"
  rm -f "$report" "$out"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

bench_target() {
  local target=$1 fstype
  fstype=$(stat -f -c %T "$target")
  echo
  echo "target: $target ($fstype)"
  printf "%-6s" tree
  for c in "${commands[@]}"; do printf " %-22s" "$c"; done
  printf "  %8s %9s %11s %11s" "ours/cat" "ours/c+s" "ours/geniso" "ours/faster"
  [ -z "$earlier" ] && echo || printf " %12s\n" "ours/earlier"
  for tree in small large deep; do
    local src=$work/$tree out=$target/out.iso
    declare -A best=() mem=()
    for c in "${commands[@]}"; do timed "$c" "$tree" "$src" "$out" >/dev/null; done # warming round
    for round in 1 2 3; do
      for c in "${commands[@]}"; do
        local r t m
        r=$(timed "$c" "$tree" "$src" "$out")
        t=${r% *} m=${r#* }
        if [ -z "${best[$c]:-}" ] || awk -v a="$t" -v b="${best[$c]}" 'BEGIN { exit !(a < b) }'; then best[$c]=$t; fi
        if [ -z "${mem[$c]:-}" ] || [ "$m" -gt "${mem[$c]}" ]; then mem[$c]=$m; fi
      done
    done
    printf "%-6s" "$tree"
    for c in "${commands[@]}"; do printf " %-22s" "$(printf "%6.2f s %8s KiB" "${best[$c]}" "${mem[$c]}")"; done
    local faster=${best[genisoimage]}
    awk -v a="${best[xorriso]}" -v b="$faster" 'BEGIN { exit !(a < b) }' && faster=${best[xorriso]}
    printf "  %8s %9s %11s %11s" "$(ratio "${best[ours]}" "${best[cat]}")" "$(ratio "${best[ours]}" "${best[cat+sync]}")" \
      "$(ratio "${best[ours]}" "${best[genisoimage]}")" "$(ratio "${best[ours]}" "$faster")"
    [ -z "$earlier" ] && echo || printf " %12s\n" "$(ratio "${best[ours]}" "${best[earlier]}")"
    unset best mem
  done
}

make_trees
targets=("$build/bench-out")
if [ -d /dev/shm ] && [ -w /dev/shm ]; then targets+=("/dev/shm/discwriter-bench-$$"); fi
for target in "${targets[@]}"; do
  mkdir -p "$target"
  bench_target "$target"
  rm -rf "$target"
done
