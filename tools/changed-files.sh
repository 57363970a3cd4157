# Sourced (in the checkout's folder) by the checks that test.sh runs on what
# changed since the recorded base rather than on the whole tree: the naming
# check and the unbatched compile. tools/checked-base names the commit at which
# the whole tree last passed both; tools/record-checked-base.sh moves it.

# The recorded base commit, when this checkout's history holds it; nothing
# otherwise (a shallow clone, a rebased branch): then every file is checked.
checked_base() {
  local base
  base=$(sed -n '1p' tools/checked-base 2>/dev/null || true)
  if [[ -n "$base" ]] && git merge-base --is-ancestor "$base" HEAD 2>/dev/null; then
    echo "$base"
  fi
}

# scope_base <check> <build folder> <base>: the base a check compares with (the
# given one, else the recorded one, else --all); fails without the build's
# compile database.
scope_base() {
  if [[ ! -f "$2/compile_commands.json" ]]; then
    echo "$1: no $2/compile_commands.json (configure that build first)" >&2
    return 1
  fi
  local base=${3:-$(checked_base)}
  if [[ -z "$base" ]]; then
    echo "$1: tools/checked-base names no commit of this history; every file is checked" >&2
    base=--all
  fi
  echo "$base"
}

# changed_files <base commit|--all>: the C++ files changed since the base and
# the untracked ones, or with --all every C++ file.
changed_files() {
  if [[ "$1" == --all ]]; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
  else
    (git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h'
      git ls-files --others --exclude-standard -- '*.cpp' '*.h') | sort -u
  fi
}

# affected_sources <build folder> <changed files>: the sources of the build's
# compile database (absolute paths) that changed or include a changed header.
affected_sources() {
  local build=$1 changed=$2 known headers names sources
  [[ -z "$changed" ]] && return 0
  known=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sort -u)
  headers=$(grep '\.h$' <<<"$changed" || true)
  sources=$(grep '\.cpp$' <<<"$changed" | sed "s|^|$PWD/|" || true)
  if [[ -n "$headers" ]]; then
    names=$(xargs -n 1 basename <<<"$headers" | sort -u | sed 's/[.]/[.]/g' | paste -sd '|')
    sources+=$'\n'$(tr '\n' '\0' <<<"$known" |
      xargs -0 -r grep -l -E "#include \"([^\"]*/)?($names)\"" 2>/dev/null || true)
  fi
  comm -12 <(sort -u <<<"$sources") <(echo "$known") | grep -v '^$' || true
}
