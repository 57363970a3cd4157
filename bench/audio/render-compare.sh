#!/usr/bin/env bash
# Renders the demo song twice as whole processes and prints both times: once
# with `vandrel-cli export` from the installed Mix/start.mix, once with the
# outside renderer (`lmms --render`, Debian package lmms, installed here when
# missing) from the project demosong writes of the same song (same samples,
# notes and length). Goal: ours at least five times faster.
# Usage: bench/audio/render-compare.sh [BUILD]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/release}
app=$build/app-folder
for f in "$build/bin/vandrel-cli" "$build/bin/demosong" "$app/Mix/start.mix"; do
  [ -e "$f" ] || { echo "missing $f: build $build first" >&2; exit 2; }
done

if ! command -v lmms >/dev/null; then
  # apt may be busy with another install for a while.
  for try in 1 2 3 4 5; do
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends lmms && break
    [ "$try" = 5 ] && { echo "lmms could not be installed" >&2; exit 2; }
    sleep 20
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/demosong" "$app/Prog/Samples" "$work/unused.mix" "$work/unused.txt" "$work/demo.mmp"

# Wall time in seconds of one run of the command; its output file must be
# written. The outside renderer sometimes aborts while it shuts down, after
# the file is written: that run counts, and is told.
seconds() {
  local out=$1 start end status=0
  shift
  rm -f "$out"
  start=$(date +%s.%N)
  "$@" >"$work/log" 2>&1 || status=$?
  end=$(date +%s.%N)
  if [ ! -s "$out" ]; then
    cat "$work/log" >&2
    echo "failed ($status): $*" >&2
    exit 1
  fi
  [ "$status" = 0 ] || echo "note: exit status $status after writing $out" >&2
  echo "$end - $start" | bc -l
}

# The median of three runs.
median() {
  local times=()
  for run in 1 2 3; do times+=("$("$@")"); done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 2p
}

root=()
[ "$(id -u)" = 0 ] && root=(--allowroot)  # it refuses root otherwise
ours=$(median seconds "$work/ours.wav" env KORVAN_AUDIO=null QT_QPA_PLATFORM=offscreen \
  "$build/bin/vandrel-cli" export "$app/Mix/start.mix" "$work/ours.wav")
theirs=$(median seconds "$work/theirs.wav" env QT_QPA_PLATFORM=offscreen \
  lmms "${root[@]}" --render "$work/demo.mmp" --output "$work/theirs.wav" --format wav)
printf 'vandrel-cli export: %.3f s\nlmms --render:      %.3f s\nfaster:             %.1fx (goal 5x)\n' \
  "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)"
