#!/usr/bin/env bash
# Installs what is needed, checks the format, builds the sanitizer test build,
# the optimised build and the ThreadSanitizer build, and runs every test.
# Usage: ./test.sh [ctest arguments...]   e.g. ./test.sh -L unit
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

tools/install-deps.sh

# Every C++ file in the one house format (.clang-format); names the others.
tools/check-format.sh
# No include reaches up into a higher layer (the table is in the script).
tools/check-layers.sh
# The house rules a grep can check: reported catches, area-prefixed includes,
# temporary folders through the test-support helper, test namespaces.
tools/check-rules.sh

# The compiler cache is shared between checkouts in different folders:
# paths are made relative to the checkout and the folder is not hashed.
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}

# The test builds compile each target's files in batches (cmake/KorvanUnity.cmake);
# KORVAN_UNITY=OFF ./test.sh compiles every file on its own.
unity=${KORVAN_UNITY:-ON}

# Each build and test step names the CPU time it took (user + system, with every
# process it started) and its wall time: what the test command costs.
timed() {
  local TIMEFORMAT="== $1: %U s user + %S s system CPU, %R s wall"
  shift
  time "$@"
}

build=build/asan
# Benchmarks are built (and measured) in the optimised build only.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=ON -DKORVAN_BENCH=OFF \
  -DKORVAN_UNITY="$unity"
timed "sanitizer build" cmake --build "$build" --parallel "$(nproc)"

# The optimised build (the program, its libraries, tools and benchmarks) must keep
# compiling too: -O3 brings warnings of its own. Its tests are not built: they run
# in the sanitizer build.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF >/dev/null
# Identifier naming (.clang-tidy) of the files changed since the recorded base
# (tools/checked-base; KORVAN_CHECKED_BASE=<commit> names another, --all every
# file), through this build's compile database (every file on its own).
timed "naming check" tools/check-naming.sh build/release "${KORVAN_CHECKED_BASE:-}"
timed "optimised build" cmake --build build/release --parallel "$(nproc)" --target all benchmarks
# The default configuration compiles every file on its own, the tests too: the
# test files changed since the recorded base (and those including a changed
# header) are compiled here without batches, which would hide a missing include.
timed "unbatched compile" tools/check-unbatched.sh build/release "${KORVAN_CHECKED_BASE:-}"

# ThreadSanitizer: only the libraries with threads (document clock, DAC, null
# sound device, worker thread, hand-off primitives) and their tests.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVAN_TSAN=ON -DKORVAN_UNITY="$unity" >/dev/null
timed "ThreadSanitizer build" cmake --build build/tsan --parallel "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# Window, picture and GL tests need an X server; Xvfb gives one without a screen.
timed "sanitizer tests" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
timed "ThreadSanitizer tests" ctest --test-dir build/tsan --output-on-failure --parallel "$(nproc)" "$@"
