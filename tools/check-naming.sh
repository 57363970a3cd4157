#!/usr/bin/env bash
# Fails, naming each one, on an identifier out of the house naming (.clang-tidy:
# m_ members, s_ static members, kName constants; the design's names pass).
# clang-tidy parses every file it checks as a compiler does, several CPU-minutes
# for the whole tree, so only the C++ files changed since main's first commit
# of the day are checked (a changed header through the files that include it),
# in parallel, with the compile database of a build that compiles every file
# on its own.
#
# Usage: tools/check-naming.sh [build folder] [base commit] [checkout]
#   build folder  holds compile_commands.json (default build/release)
#   base commit   check the files changed since it (default: the parent of
#                 main's first commit of the day; --all checks every file)
#   checkout      the tree to check (default: this one)
set -euo pipefail
here=$(cd "${3:-$(dirname "$0")/..}" && pwd)
cd "$here"
build=${1:-build/release}
base=${2:-}
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "check-naming: no $build/compile_commands.json (configure that build first)" >&2
  exit 1
fi
if [[ -z "$base" ]]; then
  # A clone without a local main branch compares with what it has checked out.
  main=main
  git rev-parse -q --verify "$main^{commit}" >/dev/null || main=HEAD
  first=$(git rev-list --since="$(date +%Y-%m-%d) 00:00" "$main" 2>/dev/null | tail -n 1 || true)
  if [[ -n "$first" ]]; then
    base=$(git rev-parse -q --verify "$first^" || echo "$first")
  else
    base=$main
  fi
  # tools/naming-base names the commit the naming check starts from: files
  # unchanged since then (older code, and the day's folder moves) are not
  # checked, however early the day's first commit lies.
  floor=$(sed -n '1p' tools/naming-base 2>/dev/null || true)
  if [[ -n "$floor" ]] && git merge-base --is-ancestor "$base" "$floor" 2>/dev/null; then
    base=$floor
  fi
fi

if [[ "$base" == --all ]]; then
  changed=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  changed=$( (git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
    git ls-files --others --exclude-standard -- '*.cpp' '*.h') | sort -u)
fi
[[ -z "$changed" ]] && exit 0

# The files the compile database knows, and which of them to check: the
# changed sources and the sources that include a changed header.
known=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sort -u)
headers=$(grep '\.h$' <<<"$changed" || true)
sources=$(grep '\.cpp$' <<<"$changed" | sed "s|^|$here/|" || true)
filter='^$'
if [[ -n "$headers" ]]; then
  filter="^$here/($(sed 's/[.]/[.]/g' <<<"$headers" | paste -sd '|'))\$"
  names=$(xargs -n 1 basename <<<"$headers" | sort -u | sed 's/[.]/[.]/g' | paste -sd '|')
  sources+=$'\n'$(grep -l -E "#include \"([^\"]*/)?($names)\"" $(sed 's|^\./||' <<<"$known") \
    2>/dev/null || true)
fi
# Tests are left out: their fixtures follow the test framework's own style
# (plain protected members).
files=$(comm -12 <(sort -u <<<"$sources") <(echo "$known") | grep -v -E '/tests/' || true)
[[ -z "$files" ]] && exit 0

# clang-tidy reads the GNU compiler's options; those it does not know are let be.
out=$(tr '\n' '\0' <<<"$files" |
  xargs -0 -r -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-w --header-filter="$filter" 2>/dev/null |
  grep -F '[readability-identifier-naming' | sort -u || true)
if [[ -n "$out" ]]; then
  sed 's/^/  /' <<<"$out" >&2
  echo "names out of the house naming (.clang-tidy); checked $(wc -l <<<"$files") file(s)" >&2
  exit 1
fi
