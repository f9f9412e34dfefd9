#!/usr/bin/env bash
# Installs what is missing, builds the system, sets its home up and runs the server until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_packages.sh
scripts/build.sh default
build/bin/GKSetup
exec build/bin/GKServer
