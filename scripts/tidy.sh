#!/usr/bin/env bash
# Runs clang-tidy over the project's sources in the optimised build, or over the files that match a pattern:
#   tidy.sh [REGEX]
# clang-tidy cannot read gcc's precompiled headers, so it is given the compile commands without them; a file that
# builds only because the precompiled header brings in what it uses then fails, as it should.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh default >/dev/null
database=build/tidy
mkdir -p "$database"
python3 - build/compile_commands.json "$database/compile_commands.json" <<'EOF'
import json, re, sys
commands = [entry for entry in json.load(open(sys.argv[1])) if not entry["file"].endswith(".hxx.cxx")]
for entry in commands:
    # gcc's own flags mean nothing to clang.
    entry["command"] = re.sub(r" (-Winvalid-pch|-include \S+cmake_pch\.hxx|-Wno-restrict)", "", entry["command"])
json.dump(commands, open(sys.argv[2], "w"), indent=1)
EOF
run-clang-tidy -quiet -p "$database" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${1:-^$PWD/(src|testkit|tests|bench|fuzz)/}"
