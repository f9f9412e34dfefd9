#!/usr/bin/env bash
# Installs what is missing and builds the system.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_packages.sh
scripts/build.sh default
