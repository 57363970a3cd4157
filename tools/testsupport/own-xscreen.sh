#!/bin/sh
# Runs a command on an X server of its own (Xvfb picks a free display), so
# that end-to-end groups can run side by side without sharing a screen, a
# pointer or a keyboard focus. Exits with the command's status.
set -eu
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# Xvfb writes its display number once it accepts clients.
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
    echo "own-xscreen: the X server did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
status=0
DISPLAY=":$(cat "$dir/display")" "$@" || status=$?
exit "$status"
