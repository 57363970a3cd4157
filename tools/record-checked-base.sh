#!/usr/bin/env bash
# Moves the recorded base (tools/checked-base) to this checkout's commit once
# the whole tree passes what test.sh checks only on changes: the identifier
# naming of every file and every file compiled on its own. Run it on a commit
# (nothing uncommitted), then commit tools/checked-base; test.sh checks from
# there on only what changes after it.
#
# Usage: tools/record-checked-base.sh [build folder] [checkout]
#   (default build/release, this checkout)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
cd "${2:-$tools/..}"
build=${1:-build/release}
if [[ -n "$(git status --porcelain --untracked-files=normal)" ]]; then
  echo "record-checked-base: commit or remove the changes first; the base names a commit" >&2
  exit 1
fi
"$tools/check-naming.sh" "$build" --all "$PWD"
"$tools/check-unbatched.sh" "$build" --all "$PWD"
git rev-parse HEAD >tools/checked-base
echo "tools/checked-base now names $(git rev-parse --short HEAD): commit it"
