#!/usr/bin/env bash
# The reverb against sox's (Debian package sox, installed here when missing)
# on the same input, as whole processes: the demo song's render
# (`vandrel-cli export`) looped to two minutes, run through korvan-reverb and
# through `sox ... reverb` at like settings (half reverberance, half damping,
# full room and width, no predelay). Each the median of three clean runs; the
# CPU (user and system) per stereo frame and the ratio are printed.
# Usage: bench/dsp/reverb-compare.sh [BUILD]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/release}
app=$build/app-folder
for f in "$build/bin/vandrel-cli" "$build/bin/korvan-reverb" "$app/Mix/start.mix"; do
  [ -e "$f" ] || { echo "missing $f: build $build first" >&2; exit 2; }
done
if ! command -v sox >/dev/null; then
  for try in 1 2 3 4 5; do
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends sox && break
    [ "$try" = 5 ] && { echo "sox could not be installed" >&2; exit 2; }
    sleep 20  # apt may be busy with another install
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
KORVAN_AUDIO=null "$build/bin/vandrel-cli" export "$app/Mix/start.mix" "$work/demo.wav" >/dev/null
song=$(soxi -D "$work/demo.wav")
sox "$work/demo.wav" "$work/in.wav" repeat "$(echo "scale=0; 120 / $song" | bc)" trim 0 120
frames=$(soxi -s "$work/in.wav")

# "cpu wall" seconds of one run; the run must exit cleanly and write its file.
timed() {
  local out=$1
  shift
  rm -f "$out"
  /usr/bin/time -f "%U %S %e" -o "$work/time" "$@" >/dev/null 2>"$work/log" && [ -s "$out" ] || {
    cat "$work/log" >&2
    echo "failed: $*" >&2
    exit 1
  }
  awk '{ printf "%.3f %s\n", $1 + $2, $3 }' "$work/time"
}
# The run of median CPU among three.
median() {
  for run in 1 2 3; do timed "$@"; done | sort -g | sed -n 2p
}

read -r ourCpu ourWall < <(median "$work/ours.wav" "$build/bin/korvan-reverb" --room 0.5 \
  --damp 0.5 --width 1 "$work/in.wav" "$work/ours.wav")
read -r soxCpu soxWall < <(median "$work/sox.wav" sox "$work/in.wav" "$work/sox.wav" \
  reverb 50 50 100 100 0 0)

printf 'input: %.1f s, %s stereo frames (the demo looped)\n' "$(soxi -D "$work/in.wav")" "$frames"
printf 'korvan-reverb:  %s s CPU (%s s wall), %.1f ns CPU per stereo frame\n' "$ourCpu" \
  "$ourWall" "$(echo "$ourCpu * 1000000000 / $frames" | bc -l)"
printf 'sox reverb:     %s s CPU (%s s wall), %.1f ns CPU per stereo frame\n' "$soxCpu" \
  "$soxWall" "$(echo "$soxCpu * 1000000000 / $frames" | bc -l)"
printf 'ours over sox:  %.2fx less CPU per frame\n' "$(echo "$soxCpu / $ourCpu" | bc -l)"
