#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the optimised build, the
# sanitizer build, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

scripts/build.sh release
ctest --preset release

scripts/build.sh asan
ctest --preset asan

scripts/build.sh fuzz
ctest --preset fuzz
