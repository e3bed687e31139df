#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the optimised build, the
# address sanitizer build, the portable build's cipher tests, the concurrency
# tests under ThreadSanitizer, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt scripts/packages-package.txt scripts/packages-test.txt

scripts/build.sh release
ctest --preset release

scripts/build.sh asan
ctest --preset asan

# The cipher library with every x86-specific path compiled out.
scripts/build.sh portable
ctest --preset portable -L qrncrypto

scripts/build.sh tsan
ctest --preset tsan

scripts/build.sh fuzz
ctest --preset fuzz
