#!/usr/bin/env bash
# Formats every C++ file in place; with --check only shows what would change. A file that is already formatted is left
# untouched, so that its time stamp does not make the next build compile it again.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-format 14's own --dry-run objects to the closing comment of an inline namespace that it would leave as it is.
action='clang-format "$0" | cmp -s "$0" - || clang-format -i "$0"'
[[ ${1:-} != --check ]] || action='clang-format "$0" | diff -u "$0" -'
find src tests testkit bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -n 1 -P "$(nproc)" sh -c "$action"
