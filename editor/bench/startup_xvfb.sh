#!/usr/bin/env bash
# Time from starting Vantor to its main window being mapped, under a virtual X server.
# Usage: startup_xvfb.sh <path to Vantor> [runs]
# Prints the minimum, median and maximum in milliseconds. The window is polled every 2 ms,
# so each figure may be up to about 2 ms late.
set -euo pipefail
program=$1
runs=${2:-20}
if [[ -z "${STARTUP_INSIDE_XVFB:-}" ]]; then
  export STARTUP_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$@"
fi
title="Manutenção de arquivo de conexão com banco"

shown() {
  local id
  id=$(xwininfo -root -children 2>/dev/null | grep -F "\"$title\":" | awk '{print $1}' | head -1)
  [[ -n "$id" ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'
}

times=()
for _ in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$program" 2>/dev/null &
  pid=$!
  until shown; do
    sleep 0.002
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  times+=($(((end - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs=$runs min=${sorted[0]}ms median=${sorted[$((runs / 2))]}ms max=${sorted[$((runs - 1))]}ms"
