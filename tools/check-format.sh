#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the project is out of format
# (.clang-format at the root). Fix with: clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
        xargs -0 -r -P "$(nproc)" -n 25 clang-format --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' |
        sort -u)
if [[ -n "$bad" ]]; then
  echo "out of format (run clang-format -i on them):" >&2
  sed 's/^/  /' <<<"$bad" >&2
  exit 1
fi
