#!/usr/bin/env bash
# Fails, naming each one, on an identifier out of the house naming (.clang-tidy:
# m_ members, s_ static members, kName constants; the design's names pass).
# clang-tidy parses every file it checks as a compiler does, several CPU-minutes
# for the whole tree, so by default only the C++ files changed since the
# recorded base (tools/checked-base, tools/changed-files.sh) are checked, a
# changed header through the sources that include it, in parallel, with the
# compile database of a build that compiles every file on its own. Without a
# base in this checkout's history every file is checked.
#
# Usage: tools/check-naming.sh [build folder] [base] [checkout]
#   build folder  holds compile_commands.json (default build/release)
#   base          a commit to check the files changed since, or --all for
#                 every file (default: the recorded base)
#   checkout      the tree to check (default: this one)
# KORVAN_CLANG_TIDY names the clang-tidy program (default clang-tidy).
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
cd "${3:-$tools/..}"
build=${1:-build/release}
base=${2:-}
tidy=${KORVAN_CLANG_TIDY:-clang-tidy}
if ! command -v "$tidy" >/dev/null; then
  echo "check-naming: $tidy is missing (tools/install-deps.sh installs it)" >&2
  exit 1
fi
source "$tools/changed-files.sh"
base=$(scope_base check-naming "$build" "$base")

changed=$(changed_files "$base")
# Tests are left out: their fixtures follow the test framework's own style
# (plain protected members).
files=$(affected_sources "$build" "$changed" | grep -v -E '/tests/' || true)
[[ -z "$files" ]] && exit 0
headers=$(grep '\.h$' <<<"$changed" || true)
filter='^$'
if [[ -n "$headers" ]]; then
  filter="^$PWD/($(sed 's/[.]/[.]/g' <<<"$headers" | paste -sd '|'))\$"
fi

# clang-tidy reads the GNU compiler's options; those it does not know are let be.
# A file it cannot parse fails the check with what it said.
status=0
out=$(tr '\n' '\0' <<<"$files" |
  xargs -0 -r -P "$(nproc)" -n 8 "$tidy" -p "$build" --quiet \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-w --header-filter="$filter" 2>&1) ||
  status=$?
named=$(grep -F '[readability-identifier-naming' <<<"$out" | sort -u || true)
if [[ -n "$named" ]]; then
  sed 's/^/  /' <<<"$named" >&2
  echo "names out of the house naming (.clang-tidy); checked $(wc -l <<<"$files") file(s)" >&2
  exit 1
fi
# clang 14 refuses two things of C++20 that the compiler takes: a lambda naming
# a structured binding of its function, and a pair of a class not yet complete
# inside that class. Those errors are known gaps of the parser, not faults.
gaps='reference to local binding .* declared in enclosing function|__is_complete_or_unbounded'
errors=$(grep -E 'error:' <<<"$out" | grep -v -E "$gaps" | sort -u || true)
if ((status)) && [[ -n "$errors" ]]; then
  head -40 <<<"$errors" | sed 's/^/  /' >&2
  echo "check-naming: clang-tidy failed (status $status)" >&2
  exit 1
fi
