#!/usr/bin/env bash
# Starts the real Vantor under a virtual X server, waits for its main window and closes it.
# Usage: smoke_xvfb.sh <path to Vantor> [folder for screenshots]
set -euo pipefail
program=$1
shots=${2:-}
if [[ -z "${SMOKE_INSIDE_XVFB:-}" ]]; then
  export SMOKE_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$@"
fi

title="Manutenção de arquivo de conexão com banco"
# libxkbcommon-x11 hands strndup a keymap name that is not NUL-terminated within the length
# it gives; a sanitized build's strict string checks would stop the program inside the X
# keyboard set-up, before any code of ours runs.
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

found=""
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
    found=yes
    break
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "Vantor ended before showing its window"
    exit 1
  fi
  sleep 0.1
done
if [[ -z "$found" ]]; then
  echo "no window titled \"$title\" appeared"
  exit 1
fi
echo "window \"$title\" is shown"
if [[ -n "$shots" ]]; then
  mkdir -p "$shots"
  sleep 0.5
  xwd -root -silent | convert xwd:- "$shots/frmVantor.png" || true
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
