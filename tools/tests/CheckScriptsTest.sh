#!/usr/bin/env bash
# The check scripts pass a small tree that keeps the rules and fail, naming the
# place, on each violation planted in a copy of it.
set -euo pipefail
tools=$(cd "$(dirname "$0")/.." && pwd)
top=${KORVAN_TEST_TMP:-${TMPDIR:-/tmp}}
mkdir -p "$top"
root=$(mktemp -d "$top/check-scripts-XXXXXX")
trap 'rm -rf "$root"' EXIT

put() {  # put <file> <text>
  mkdir -p "$(dirname "$1")"
  printf '%s\n' "$2" >"$1"
}

# The tree that keeps every rule.
clean=$root/clean
(
  cd "$clean" 2>/dev/null || mkdir -p "$clean" && cd "$clean"
  put base/zvac/ZvBase.h '#pragma once
namespace zvac {
void ZvSendReport(const char* text);
class ZvBase {
 public:
  int Value() const { return m_value; }

 private:
  static constexpr int kStart = 1;
  int m_value = kStart;
};
}  // namespace zvac'
  put base/zvac/ZvBase.cpp '#include "zvac/ZvBase.h"
namespace zvac {
void ZvSendReport(const char*) {}
int Guarded() {
  try {
    return ZvBase().Value();
  } catch (...) {
    ZvSendReport("a step failed");
  }
  return 0;
}
}  // namespace zvac'
  put core/document/Doc.h '#pragma once
#include "zvac/ZvBase.h"'
  put engine/facade/Facade.h '#pragma once
#include "arrangement/Track.h"'
  put engine/arrangement/Track.h '#pragma once
#include "document/Doc.h"'
  put engine/arrangement/Track.cpp '#include "arrangement/Track.h"'
  put tools/testsupport/TempDir.h '#pragma once'
  put core/tests/Fakes.h '#pragma once'
  put core/tests/DocTest.cpp '#include "Fakes.h"
#include "document/Doc.h"
#include "testsupport/TempDir.h"
namespace quillet::test {
namespace {
int Probe() { return 0; }
}  // namespace
}  // namespace quillet::test'
  # The program's parts, each including from the parts below it, and the two
  # declarations past the engine's facade that two parts may use.
  put engine/facade/Exports.h '#pragma once'
  put outside/ZvMediaEncoder/ZvMediaEncoder.h '#pragma once'
  put app/foundation/forms/Forms.h '#pragma once
#include "zvac/ZvBase.h"'
  put app/skindb/SkinCache.h '#pragma once
#include "foundation/forms/Forms.h"'
  put app/bridge/Routines.h '#pragma once
#include "facade/Exports.h"'
  put app/shell/startup/Shell.h '#pragma once
#include "bridge/Routines.h"
#include "skindb/SkinCache.h"'
  put app/screens/mixer/zv_Mixer.h '#pragma once
#include "shell/startup/Shell.h"'
  put app/screens/video/Encoder.cpp '#include "ZvMediaEncoder/ZvMediaEncoder.h"
#include "screens/mixer/zv_Mixer.h"'
  put app/shell/main.cpp '#include "screens/mixer/zv_Mixer.h"'
  cp "$tools/../.clang-tidy" .
  echo build/ >.gitignore
  git init -q .
)

# A copy of the clean tree with one change; prints its folder (a new one each
# time: plant runs in a command substitution, where no counter would last).
plant() {  # plant <file> <text>
  local tree
  tree=$(mktemp -d "$root/planted-XXXXXX")
  cp -r "$clean/." "$tree"
  (cd "$tree" && put "$1" "$2")
  echo "$tree"
}

failures=0
expect() {  # expect pass|fail <label> <command...>
  local want=$1 label=$2 out
  shift 2
  if out=$("$@" 2>&1); then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "FAILED: $label: wanted $want, got $got"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  elif [[ $want == fail && $out != *"$label"* ]]; then
    echo "FAILED: $label: the report does not name it"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  fi
}

expect pass "clean tree layers" "$tools/check-layers.sh" "$clean"
expect pass "clean tree rules" "$tools/check-rules.sh" "$clean"

t=$(plant engine/arrangement/Track.cpp '#include "facade/Facade.h"')
expect fail "engine/arrangement/Track.cpp:1: includes engine/facade/Facade.h" \
  "$tools/check-layers.sh" "$t"
t=$(plant base/zvac/ZvMore.h '#include "document/Doc.h"')
expect fail "base/zvac/ZvMore.h:1: includes core/document/Doc.h" "$tools/check-layers.sh" "$t"
t=$(plant app/foundation/forms/Forms.h '#pragma once
#include "skindb/SkinCache.h"')
expect fail "app/foundation/forms/Forms.h:2: includes app/skindb/SkinCache.h" \
  "$tools/check-layers.sh" "$t"
t=$(plant app/shell/startup/Steps.cpp '#include "screens/mixer/zv_Mixer.h"')
expect fail "app/shell/startup/Steps.cpp:1: includes app/screens/mixer/zv_Mixer.h" \
  "$tools/check-layers.sh" "$t"
t=$(plant app/skin/Seam.cpp '#include "facade/Exports.h"')
expect fail "app/skin/Seam.cpp:1: includes engine/facade/Exports.h" "$tools/check-layers.sh" "$t"
t=$(plant app/media/Export.cpp '#include "ZvMediaEncoder/ZvMediaEncoder.h"')
expect fail "app/media/Export.cpp:1: includes outside/ZvMediaEncoder/ZvMediaEncoder.h" \
  "$tools/check-layers.sh" "$t"

t=$(plant base/zvac/Quiet.cpp 'void F() {
  try {
    F();
  } catch (...) {
  }
}')
expect fail "catch: base/zvac/Quiet.cpp:4" "$tools/check-rules.sh" "$t"
t=$(plant engine/arrangement/Track.cpp '#include "Track.h"')
expect fail "include: engine/arrangement/Track.cpp:1" "$tools/check-rules.sh" "$t"
t=$(plant core/document/Doc.cpp '#include "ZvBase.h"')
expect fail "include: core/document/Doc.cpp:1" "$tools/check-rules.sh" "$t"
t=$(plant engine/document/Doc.h '#pragma once')
expect fail "spelling: engine/document/Doc.h" "$tools/check-rules.sh" "$t"
t=$(plant core/tests/TempTest.cpp 'char name[] = "x-XXXXXX";
const char* folder = mkdtemp(name);')
expect fail "tempdir: core/tests/TempTest.cpp:2" "$tools/check-rules.sh" "$t"
t=$(plant core/tests/OtherTest.cpp 'namespace doctest {
}')
expect fail "namespace: core/tests/OtherTest.cpp:1" "$tools/check-rules.sh" "$t"

# folder: 30 C++ files directly in a folder pass (its two, 28 more, with its
# README and its sub-folder's files beside them); the 31st fails, also in a
# tests folder.
fill() {  # fill <tree> <folder> <count>
  local i
  for ((i = 1; i <= $3; i++)); do put "$1/$2/Part$i.h" '#pragma once'; done
}
t=$(plant engine/arrangement/README.md 'The arrangement.')
fill "$t" engine/arrangement 28
fill "$t" engine/arrangement/parts 5
expect pass "folder of 30 files" "$tools/check-rules.sh" "$t"
put "$t/engine/arrangement/Part29.h" '#pragma once'
expect fail "folder: engine/arrangement/: 31 C++ files" "$tools/check-rules.sh" "$t"
t=$(plant core/tests/Fakes.h '#pragma once')
fill "$t" core/tests 29
expect fail "folder: core/tests/: 31 C++ files" "$tools/check-rules.sh" "$t"

# The naming check, through a compile database of the tree's one source.
database() {  # database <tree>
  mkdir -p "$1/build"
  printf '[\n{\n  "directory": "%s",\n  "command": "c++ -std=c++20 -I%s/base -c %s",\n  "file": "%s"\n}\n]\n' \
    "$1" "$1" "$1/base/zvac/ZvBase.cpp" "$1/base/zvac/ZvBase.cpp" >"$1/build/compile_commands.json"
}
commit() {  # commit <tree>: all of it, as one commit
  git -C "$1" add -A && git -C "$1" -c user.name=check -c user.email=check@localhost commit -qm step
}
database "$clean"
expect pass "clean tree naming" "$tools/check-naming.sh" build --all "$clean"
misnamed='#pragma once
namespace zvac {
void ZvSendReport(const char* text);
class ZvBase {
 public:
  int Value() const { return value; }

 private:
  static constexpr int start = 1;
  int value = start;
};
}  // namespace zvac'
t=$(plant base/zvac/ZvBase.h "$misnamed")
database "$t"
expect fail "ZvBase.h:10:7: error: invalid case style for private member 'value'" \
  "$tools/check-naming.sh" build --all "$t"
expect fail "ZvBase.h:9:24: error: invalid case style for constexpr variable 'start'" \
  "$tools/check-naming.sh" build --all "$t"
expect fail "clang-tidy-missing is missing" \
  env KORVAN_CLANG_TIDY=clang-tidy-missing "$tools/check-naming.sh" build --all "$clean"

# Scoped by the recorded base: a header changed since it is checked through its
# includer; a base outside the history (or none) checks every file; the base
# moves only when the whole tree passes and nothing is uncommitted.
t=$(plant tools/checked-base '')
database "$t"
commit "$t"
git -C "$t" rev-parse HEAD >"$t/tools/checked-base"
commit "$t"
(cd "$t" && put base/zvac/ZvBase.h "$misnamed")
expect fail "ZvBase.h:10:7: error: invalid case style for private member 'value'" \
  "$tools/check-naming.sh" build "" "$t"
expect fail "record-checked-base: commit or remove the changes first" \
  "$tools/record-checked-base.sh" build "$t"
commit "$t"
echo 0123456789abcdef0123456789abcdef01234567 >"$t/tools/checked-base"
commit "$t"
expect fail "ZvBase.h:9:24: error: invalid case style for constexpr variable 'start'" \
  "$tools/check-naming.sh" build "" "$t"
git -C "$t" rev-parse HEAD >"$t/tools/checked-base"
commit "$t"
expect pass "unchanged since the base" "$tools/check-naming.sh" build "" "$t"
expect fail "ZvBase.h:10:7: error: invalid case style for private member 'value'" \
  "$tools/record-checked-base.sh" build "$t"

# The unbatched compile, in a configured build of a small project: a changed
# file that does not compile on its own fails; the base moves once all compile.
t=$(plant CMakeLists.txt 'cmake_minimum_required(VERSION 3.25)
project(planted CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(zvac STATIC base/zvac/ZvBase.cpp)
target_include_directories(zvac PUBLIC base)')
commit "$t"
git -C "$t" rev-parse HEAD >"$t/tools/checked-base"
commit "$t"
cmake -S "$t" -B "$t/build" -G Ninja >/dev/null
expect pass "unchanged tree compiles" "$tools/check-unbatched.sh" build "" "$t"
(cd "$t" && put base/zvac/ZvBase.cpp '#include "zvac/ZvBase.h"
namespace zvac {
std::string Name() { return "zvac"; }
}  // namespace zvac')
expect fail "ZvBase.cpp:3:6: error:" \
  "$tools/check-unbatched.sh" build "" "$t"
(cd "$t" && put base/zvac/ZvBase.cpp '#include <string>

#include "zvac/ZvBase.h"
namespace zvac {
std::string Name() { return "zvac"; }
}  // namespace zvac')
commit "$t"
expect pass "recorded" "$tools/record-checked-base.sh" build "$t"
if [[ "$(cat "$t/tools/checked-base")" != "$(git -C "$t" rev-parse HEAD)" ]]; then
  echo "FAILED: the recorded base is not the checked commit"
  failures=$((failures + 1))
fi

if ((failures)); then
  echo "$failures check(s) of the check scripts failed"
  exit 1
fi
