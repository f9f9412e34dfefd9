#!/usr/bin/env bash
# Formats every C++ file in place; with --check only reports.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
[[ ${1:-} != --check ]] || mode=(--dry-run --Werror)
find src tests testkit bench fuzz docs \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -n 40 -P "$(nproc)" clang-format "${mode[@]}"
