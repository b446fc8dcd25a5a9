#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it: scripts/run.sh [program options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target mivo
exec build/bin/mivo "$@"
