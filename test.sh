#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Arguments go to ctest, such as -R platform.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_packages.sh
scripts/build.sh default
ctest --preset default --parallel "$(nproc)" "$@"
