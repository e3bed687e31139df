#!/usr/bin/env bash
# Installs what is missing, builds the programs and libraries without tests (preset
# dist, installed under /usr) and writes the Debian packages into build/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt scripts/packages-package.txt
scripts/build.sh dist
rm -rf build/packages
cpack --config build/dist/CPackConfig.cmake -B build/packages
rm -rf build/packages/_CPack_Packages
ls build/packages/*.deb
