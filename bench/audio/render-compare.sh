#!/usr/bin/env bash
# Renders the demo song as whole processes and prints the times: with
# `vandrel-cli export` from the installed Mix/start.mix, and with the outside
# renderer (its Debian package installed here when missing) from the project
# file demosong writes of the same song (same samples, notes and
# length), once at its own defaults and once at our settings (no
# oversampling, linear interpolation). Only runs that exit cleanly count: a
# run that fails or aborts is told and run again. Each render is trimmed to
# the song's length (sox, installed when missing) and both speeds are given
# as multiples of real time over that length. Goal: ours at least five times
# faster, at least 100 times real time.
# Usage: bench/audio/render-compare.sh [BUILD]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/release}
app=$build/app-folder
for f in "$build/bin/vandrel-cli" "$build/bin/demosong" "$app/Mix/start.mix"; do
  [ -e "$f" ] || { echo "missing $f: build $build first" >&2; exit 2; }
done

# Debian packages the comparison needs; apt may be busy with another install
# for a while.
need() {
  command -v "$1" >/dev/null && return
  for try in 1 2 3 4 5; do
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$2" && return
    sleep 20
  done
  echo "$2 could not be installed" >&2
  exit 2
}
need lmms lmms
need sox sox

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/demosong" "$app/Prog/Samples" "$work/unused.mix" "$work/unused.txt" "$work/demo.mmp"

# Wall seconds of one clean run of the command, which must write its output
# file; an unclean run is told and does not count (empty answer).
seconds() {
  local out=$1 start end status=0
  shift
  rm -f "$out"
  start=$(date +%s.%N)
  "$@" >"$work/log" 2>&1 || status=$?
  end=$(date +%s.%N)
  if [ "$status" != 0 ] || [ ! -s "$out" ]; then
    echo "not counted (exit status $status): $*" >&2
    tail -3 "$work/log" >&2
    return 0
  fi
  echo "$end - $start" | bc -l
}

# The median of three clean runs, in at most six tries.
median() {
  local times=() t
  for try in 1 2 3 4 5 6; do
    t=$(seconds "$@")
    [ -n "$t" ] && times+=("$t")
    [ "${#times[@]}" = 3 ] && break
  done
  if [ "${#times[@]}" != 3 ]; then
    echo "fewer than three clean runs: $*" >&2
    exit 1
  fi
  printf '%s\n' "${times[@]}" | sort -g | sed -n 2p
}

root=()
[ "$(id -u)" = 0 ] && root=(--allowroot)  # it refuses root otherwise
theirs=(env QT_QPA_PLATFORM=offscreen lmms "${root[@]}" --render "$work/demo.mmp" --format wav)
ours=$(median "$work/ours.wav" env KORVAN_AUDIO=null QT_QPA_PLATFORM=offscreen \
  "$build/bin/vandrel-cli" export "$app/Mix/start.mix" "$work/ours.wav")
defaults=$(median "$work/defaults.wav" "${theirs[@]}" --output "$work/defaults.wav")
equal=$(median "$work/equal.wav" "${theirs[@]}" --output "$work/equal.wav" -x 1 -i linear)

# The song's length is our render's (it renders the song and no tail).
song=$(soxi -D "$work/ours.wav")
for f in ours defaults equal; do
  length=$(soxi -D "$work/$f.wav")
  if [ "$(echo "$length < $song - 0.01" | bc -l)" = 1 ]; then
    echo "$f.wav holds $length s, less than the song's $song s" >&2
    exit 1
  fi
  sox "$work/$f.wav" "$work/$f-song.wav" trim 0 "$song"
  printf '%-28s %.3f s of sound, trimmed to %.3f s\n' "$f render:" "$length" \
    "$(soxi -D "$work/$f-song.wav")"
done
printf 'song length:                 %.3f s\n' "$song"
printf 'vandrel-cli export:          %.3f s  %6.1fx real time (goal 100x)\n' "$ours" \
  "$(echo "$song / $ours" | bc -l)"
printf 'outside renderer, defaults:  %.3f s  %6.1fx real time\n' "$defaults" \
  "$(echo "$song / $defaults" | bc -l)"
printf 'outside renderer, ours:      %.3f s  %6.1fx real time\n' "$equal" \
  "$(echo "$song / $equal" | bc -l)"
printf 'faster than its defaults:    %.1fx (goal 5x)\n' "$(echo "$defaults / $ours" | bc -l)"
printf 'faster at equal settings:    %.1fx (goal 5x)\n' "$(echo "$equal / $ours" | bc -l)"
