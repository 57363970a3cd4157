#!/usr/bin/env bash
# Fails where a C++ file compiles only inside a batch: the test builds compile
# each target's files in batches of eight (cmake/KorvanUnity.cmake), where a
# missing include or using-declaration is hidden by a neighbour, and the
# optimised build compiles the program's own files but not the tests'. Built
# here, in a build that compiles every file on its own (as the default
# configuration does), are the objects of the files changed since the
# recorded base (tools/checked-base, tools/changed-files.sh) and of the files
# that include a changed header; what is already built is not built again.
#
# Usage: tools/check-unbatched.sh [build folder] [base] [checkout]
#   build folder  a configured build without batches (default build/release)
#   base          a commit to check the files changed since, or --all for
#                 every file (default: the recorded base)
#   checkout      the tree to check (default: this one)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
cd "${3:-$tools/..}"
build=${1:-build/release}
base=${2:-}
source "$tools/changed-files.sh"
base=$(scope_base check-unbatched "$build" "$base")

sources=$(affected_sources "$build" "$(changed_files "$base")")
[[ -z "$sources" ]] && exit 0
# The object of each of those sources, as the database's commands name it.
objects=$(awk -v list="$sources" '
  BEGIN { n = split(list, s, "\n"); for (i = 1; i <= n; i++) want[s[i]] = 1 }
  /^ *"command": / { command = $0 }
  /^ *"file": / {
    file = $0; sub(/^ *"file": "/, "", file); sub(/",?$/, "", file)
    if (file in want && match(command, / -o [^ ]+ /))
      print substr(command, RSTART + 4, RLENGTH - 5)
  }' "$build/compile_commands.json" | sort -u)
[[ -z "$objects" ]] && exit 0
echo "check-unbatched: $(wc -l <<<"$objects") object(s) of $(wc -l <<<"$sources") changed file(s)"
xargs cmake --build "$build" --parallel "${KORVAN_JOBS:-$(nproc)}" --target <<<"$objects"
