#!/usr/bin/env bash
# Fails, naming each one, on an include that reaches up: a file of an area
# includes a header of an area its line below says it may not use.
#
# Each quoted include is looked up as the compiler does (the including file's
# own folder first, then the include roots below) and judged by the folder the
# header lies in. The line of the longest area that holds the including file
# applies: the folders it may not include from, and after "+" folders it may
# include from all the same. A test (a file under a tests/ folder) may also use
# the test helpers and build tools (tools/) and the test kit (core/testkit/).
# The parts of app/ get their lines from their order (after the table).
#
# Usage: tools/check-layers.sh [folder]   (default: the checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The include roots, as CMake gives them to the targets.
roots="base core platform soundkit engine outside app modules controls helpers tools content bench ."

# area               may not include from
layers=$(cat <<'TABLE'
base/                core/ platform/ soundkit/ engine/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
core/                platform/ soundkit/ engine/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
platform/            core/ soundkit/ engine/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
platform/media/      core/ engine/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
soundkit/            platform/media/ engine/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
outside/             engine/ helpers/ modules/ controls/ app/ launcher/ tools/
outside/Zv_editorctrl/  engine/ helpers/ modules/ controls/ +controls/waveeditor/ app/ launcher/ tools/
helpers/             engine/ outside/ modules/ controls/ app/ launcher/ tools/
engine/              outside/ helpers/ modules/ controls/ app/ launcher/ tools/
engine/editor/       engine/arrangement/ engine/facade/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
engine/arrangement/  engine/facade/ outside/ helpers/ modules/ controls/ app/ launcher/ tools/
engine/arrangement/tests/  engine/facade/ helpers/ modules/ controls/ app/ launcher/ tools/
modules/             soundkit/ engine/ outside/ helpers/ controls/ app/ launcher/ tools/
modules/gltoolkit/   soundkit/ engine/ outside/ helpers/ modules/arranger/ modules/animator/ controls/ app/ launcher/ tools/
controls/            soundkit/ engine/ outside/ helpers/ modules/arranger/ modules/animator/ app/ launcher/ tools/
app/                 engine/ modules/ controls/ helpers/ outside/ launcher/ tools/
launcher/            soundkit/ engine/ outside/ helpers/ modules/ controls/ tools/
TABLE
)

# The parts of app/, lowest first: a part may not include from the parts after
# it, nor from what app/ may not use. Two parts use one declaration each past
# that: the bridge the engine's routine table, the screens the two outside
# libraries the video export binds by name. The program (shell/main.cpp) wires
# the shell and the screens; the shell's tests may use the outside libraries'
# stand-ins.
app_below="engine/ modules/ controls/ helpers/ outside/ launcher/ tools/"
app_parts="foundation skindb dialogs elements skin media bridge shell screens"
declare -A app_also=(
  [bridge]="+engine/facade/Exports.h"
  [screens]="+helpers/enumerator/Iaufzahlen.h +outside/ZvMediaEncoder/ZvMediaEncoder.h"
)
above=""
for part in $app_parts; do above="app/$part/ $above"; done
for part in $app_parts; do
  above=${above%"app/$part/ "}
  layers+=$'\n'"app/$part/  $app_below ${app_also[$part]:-} $above"
done
layers+=$'\n'"app/shell/main.cpp  $app_below"
layers+=$'\n'"app/shell/tests/  engine/ modules/ controls/ helpers/ launcher/ tools/ app/screens/"

git ls-files -z --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.c' |
  xargs -0 -r grep -H -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' >"${TMPDIR:-/tmp}/layers.$$" || true
trap 'rm -f "${TMPDIR:-/tmp}/layers.$$"' EXIT

git ls-files --cached --others --exclude-standard |
  awk -v roots="$roots" -v layers="$layers" '
  BEGIN {
    nl = split(layers, lines, "\n")
    for (i = 1; i <= nl; i++) {
      nw = split(lines[i], w, /[ \t]+/)
      if (nw < 1 || w[1] == "") continue
      area[w[1]] = 1; deny[w[1]] = ""; allow[w[1]] = ""
      for (j = 2; j <= nw; j++)
        if (substr(w[j], 1, 1) == "+") allow[w[1]] = allow[w[1]] " " substr(w[j], 2)
        else deny[w[1]] = deny[w[1]] " " w[j]
    }
    nr = split(roots, root, " ")
  }
  NR == FNR { have[$0] = 1; next }
  function starts(s, p) { return substr(s, 1, length(p)) == p }
  function anyof(s, list,   n, k, it) {
    n = split(list, it, " ")
    for (k = 1; k <= n; k++) if (starts(s, it[k])) return 1
    return 0
  }
  {
    file = $0; sub(/:.*/, "", file)
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
    dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
    got = ""
    if ((dir "/" name) in have) got = dir "/" name
    else for (k = 1; k <= nr; k++) {
      c = (root[k] == "." ? name : root[k] "/" name)
      if (c in have) { got = c; break }
    }
    if (got == "") next
    best = ""
    for (a in area) if (starts(file, a) && length(a) > length(best)) best = a
    if (best == "" || !anyof(got, deny[best]) || anyof(got, allow[best])) next
    if (file ~ /(^|\/)tests\// && (starts(got, "tools/") || starts(got, "core/testkit/"))) next
    print "  " file ":" line ": includes " got " (" best " may not use it)"
    bad++
  }
  END { if (bad) { print bad " upward include(s); the layers are in tools/check-layers.sh"; exit 1 } }
  ' - "${TMPDIR:-/tmp}/layers.$$" >&2
