#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-run.txt
scripts/build.sh dist
program=build/dist/bin/Vantor
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display is available (DISPLAY and WAYLAND_DISPLAY are unset): built $program but cannot show its window."
  exit 1
fi
exec "$program"
