#!/usr/bin/env bash
# Decodes real music as whole processes and prints the times: the demo song's
# render (`vandrel-cli export`) looped to five minutes, decoded from pxd by
# our small decode command (pxddec) and from FLAC by `flac -d` (Debian
# package flac, installed here when missing), each the median of three runs,
# with the CPU each took. Encoding is not timed. Both outputs are checked:
# FLAC's is the music exactly, ours exactly as long as the music.
# Usage: bench/sound/decode-compare.sh [BUILD]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/release}
app=$build/app-folder
for f in "$build/bin/vandrel-cli" "$build/bin/pxdenc" "$build/bin/pxddec" "$app/Mix/start.mix"; do
  [ -e "$f" ] || { echo "missing $f: build $build first" >&2; exit 2; }
done
need() {
  command -v "$1" >/dev/null && return
  for try in 1 2 3 4 5; do
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$2" && return
    sleep 20  # apt may be busy with another install
  done
  echo "$2 could not be installed" >&2
  exit 2
}
need flac flac
need sox sox

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
KORVAN_AUDIO=null "$build/bin/vandrel-cli" export "$app/Mix/start.mix" "$work/demo.wav" >/dev/null
song=$(soxi -D "$work/demo.wav")
repeats=$(echo "scale=0; 300 / $song" | bc)
sox "$work/demo.wav" "$work/music.wav" repeat "$repeats" trim 0 300
read -r _ left leftSize right rightSize bytes < <("$build/bin/pxdenc" "$work/music.pxd" "$work/music.wav")
flac -s -f -o "$work/music.flac" "$work/music.wav"

# "wall cpu" seconds of one run; the run must exit cleanly.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/log" || {
    cat "$work/log" >&2
    echo "failed: $*" >&2
    exit 1
  }
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}
# The run of median wall time among three.
median() {
  for run in 1 2 3; do timed "$@"; done | sort -g | sed -n 2p
}

read -r ourWall ourCpu < <(median "$build/bin/pxddec" "$work/music.pxd" "$left" "$leftSize" \
  "$right" "$rightSize" "$bytes" "$work/ours.wav")
read -r flacWall flacCpu < <(median flac -s -d -f -o "$work/flac.wav" "$work/music.flac")
cmp -s <(sox "$work/flac.wav" -t raw -) <(sox "$work/music.wav" -t raw -) ||
  { echo "flac's output is not the music" >&2; exit 1; }
[ "$(soxi -s "$work/ours.wav")" -eq "$(soxi -s "$work/music.wav")" ] ||
  { echo "pxddec's output is not as long as the music" >&2; exit 1; }

printf 'music: %.1f s (the demo looped); pxd %s bytes, FLAC %s bytes\n' \
  "$(soxi -D "$work/music.wav")" "$((leftSize + rightSize))" "$(stat -c %s "$work/music.flac")"
printf 'pxddec:   %s s wall, %s s CPU\n' "$ourWall" "$ourCpu"
printf 'flac -d:  %s s wall, %s s CPU\n' "$flacWall" "$flacCpu"
printf 'pxd over FLAC: %.2fx wall, %.2fx CPU\n' "$(echo "$flacWall / $ourWall" | bc -l)" \
  "$(echo "$flacCpu / $ourCpu" | bc -l)"
