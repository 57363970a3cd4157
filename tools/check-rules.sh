#!/usr/bin/env bash
# Fails, naming each place, where the code breaks one of the house rules a
# machine can check:
#   catch      a `catch (...)` reports what it caught (a call whose name holds
#              "Report"), throws on, or says in a comment "reported:" where it
#              is reported or "not reported:" why not (a sound thread, a
#              library whose answers are its reports);
#   include    outside tests/, a project header is included by its path from
#              an include root (its area prefix), never bare from its folder;
#   spelling   no two headers share a spelled path (under two include roots);
#   tempdir    tests and benchmarks make temporary files and folders only
#              through the test-support helper (testsupport/TempDir.h);
#   namespace  a test's own namespace is `<deliverable>::test` (a named
#              namespace in a test that no code outside the tests opens,
#              unless it is nested in the file's `<deliverable>::test`);
#   folder     no folder (tests folders too) holds more than 30 C++ files
#              directly: a bigger one is split into sub-folders by role.
#
# Usage: tools/check-rules.sh [folder]   (default: the checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The include roots, as CMake gives them to the targets.
roots="base core platform soundkit engine outside app modules controls helpers tools content bench fuzz ."

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git ls-files -z --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.c' >"$tmp/code"
git ls-files --cached --others --exclude-standard >"$tmp/all"
bad=0

# catch: the block after `catch (...)`, up to its closing brace.
xargs -0 -r grep -l -F 'catch (...)' <"$tmp/code" | tr '\n' '\0' |
  xargs -0 -r awk '
  FNR == 1 { open = 0 }
  {
    if (!open) {
      at = index($0, "catch (...)")
      if (at == 0 || substr($0, 1, at - 1) ~ /\/\//) next
      open = 1; depth = 0; begun = 0; body = ""; from = FNR
      text = substr($0, at + 11)
    } else text = $0
    for (i = 1; i <= length(text); i++) {
      c = substr(text, i, 1)
      if (c == "{") { depth++; begun = 1 }
      else if (c == "}" && begun && --depth == 0) { open = 0; break }
      if (begun) body = body c
    }
    body = body "\n"
    if (!open && body !~ /Report[A-Za-z]*\(|throw;|rethrow_exception|reported:/)
      print "catch: " FILENAME ":" from ": catch (...) reports nothing"
  }' >>"$tmp/out"

# include: resolved as the compiler does; outside tests/ only through a root.
xargs -0 -r grep -H -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' <"$tmp/code" |
  awk -v roots="$roots" '
  BEGIN { nr = split(roots, root, " "); for (k = 1; k <= nr; k++) isroot[root[k]] = 1 }
  NR == FNR {
    have[$0] = 1
    if ($0 ~ /\.(h|hpp)$/ && $0 !~ /(^|\/)tests\//) { b = $0; sub(/.*\//, "", b); header[b] = 1 }
    next
  }
  {
    file = $0; sub(/:.*/, "", file)
    if (file ~ /(^|\/)tests\//) next
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
    dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
    if (dir in isroot) next
    if (!((dir "/" name) in have) && !(index(name, "/") == 0 && name in header)) next
    for (k = 1; k <= nr; k++)
      if ((root[k] == "." ? name : root[k] "/" name) == dir "/" name) next
    print "include: " file ":" line ": \"" name "\" without its area prefix"
  }' "$tmp/all" - >>"$tmp/out"

# spelling: two headers under different include roots spelled the same way.
grep -E '\.(h|hpp)$' "$tmp/all" | grep -v -E '(^|/)tests/' |
  awk -v roots="$roots" '
  BEGIN { nr = split(roots, root, " ") }
  {
    for (k = 1; k <= nr; k++) {
      if (root[k] == "." || substr($0, 1, length(root[k]) + 1) != root[k] "/") continue
      spelled = substr($0, length(root[k]) + 2)
      if (spelled in first) print "spelling: " $0 ": \"" spelled "\" also names " first[spelled]
      else first[spelled] = $0
    }
  }' >>"$tmp/out"

# tempdir: in tests, benchmarks and fuzz targets, outside the helper itself.
grep -z -E '(^|/)tests/|^bench/|^fuzz/' "$tmp/code" | grep -z -v '^tools/testsupport/' |
  xargs -0 -r grep -H -n -E '\b(mkdtemp|mkstemp|tmpnam|temp_directory_path)\b' |
  sed 's/^\([^:]*:[0-9]*\):.*/tempdir: \1: a temporary folder made past testsupport::TempDir/' \
    >>"$tmp/out" || true

# namespace: the namespaces code outside the tests opens are the deliverables'.
grep -z -v -E '(^|/)tests/' "$tmp/code" |
  xargs -0 -r grep -h -o -E '^[[:space:]]*namespace[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\{' |
  sed -E 's/^[[:space:]]*namespace[[:space:]]+//; s/[[:space:]]*\{$//' | sort -u >"$tmp/namespaces"
grep -z -E '(^|/)tests/' "$tmp/code" |
  xargs -0 -r grep -H -n -E '^[[:space:]]*namespace[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\{' |
  awk '
  NR == FNR { known[$0] = 1; next }
  {
    file = $0; sub(/:.*/, "", file)
    name = $0; sub(/^[^:]*:[0-9]*:[[:space:]]*namespace[[:space:]]+/, "", name); sub(/[[:space:]]*\{.*/, "", name)
    if (name ~ /^[A-Za-z0-9_:]+::test(::[A-Za-z0-9_:]+)?$/) { inside[file] = 1; next }
    if (name == "test" || name in known || (file in inside && name !~ /::/)) next
    where = $0; sub(/:[[:space:]]*namespace.*/, "", where)
    print "namespace: " where ": \"" name "\" is no <deliverable>::test"
  }' "$tmp/namespaces" - >>"$tmp/out"

# folder: C++ files counted by the folder that holds them directly.
tr '\0' '\n' <"$tmp/code" | awk '
  { dir = $0; if (!sub(/\/[^\/]*$/, "", dir)) dir = "."; count[dir]++ }
  END {
    for (dir in count)
      if (count[dir] > 30)
        print "folder: " dir "/: " count[dir] " C++ files, more than 30; split it by role"
  }' | sort >>"$tmp/out"

if [[ -s "$tmp/out" ]]; then
  sed 's/^/  /' "$tmp/out" >&2
  echo "$(wc -l <"$tmp/out") place(s) break the house rules (tools/check-rules.sh says which)" >&2
  exit 1
fi
