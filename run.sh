#!/usr/bin/env bash
# Installs what the build needs, builds the optimised build, lays the
# application folder into dist/ and starts Korvan from it. The sound goes to
# the default device, or nowhere (a silent null device) when none opens.
# Usage: ./run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

tools/install-deps.sh

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=true
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)"
cmake --install build/release --prefix dist >/dev/null

exec dist/Prog/Main/Korvan
