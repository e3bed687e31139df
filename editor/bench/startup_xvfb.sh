#!/usr/bin/env bash
# Time from starting a program to its main window being mapped, under a virtual X server.
# Usage: startup_xvfb.sh <Vantor> [baseline program] [runs]
# The two programs run alternately in the same server, so both see the same machine load.
# Prints the minimum, median and maximum in milliseconds for each, and the ratio of the
# medians. The window is polled every 2 ms, so each figure may be up to about 2 ms late.
set -euo pipefail
program=$1
baseline=${2:-}
runs=${3:-20}
if [[ -z "${STARTUP_INSIDE_XVFB:-}" ]]; then
  export STARTUP_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" "$0" "$@"
fi
title="Manutenção de arquivo de conexão com banco"

source "$(dirname "$0")/../tests/support/window_x.sh"

shown() {
  mapped_window "$title" >/dev/null
}

# Milliseconds from start to the window being shown, for one run of $1.
one_run() {
  local start end pid status
  start=$(date +%s%N)
  "$1" 2>/dev/null &
  pid=$!
  until shown; do
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      echo "$1 ended with status $status before showing its window" >&2
      exit 1
    fi
    sleep 0.002
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The next run starts only when this window is gone.
  while shown; do
    sleep 0.01
  done
  echo $(((end - start) / 1000000))
}

# min median max of the numbers given.
summary() {
  local sorted
  sorted=($(printf '%s\n' "$@" | sort -n))
  echo "${sorted[0]} ${sorted[$(($# / 2))]} ${sorted[$(($# - 1))]}"
}

vantor_times=()
base_times=()
for _ in $(seq 1 "$runs"); do
  vantor_times+=($(one_run "$program"))
  if [[ -n "$baseline" ]]; then
    base_times+=($(one_run "$baseline"))
  fi
done
read -r vmin vmed vmax <<<"$(summary "${vantor_times[@]}")"
echo "Vantor:   runs=$runs min=${vmin}ms median=${vmed}ms max=${vmax}ms"
if [[ -n "$baseline" ]]; then
  read -r bmin bmed bmax <<<"$(summary "${base_times[@]}")"
  echo "baseline: runs=$runs min=${bmin}ms median=${bmed}ms max=${bmax}ms"
  echo "median ratio baseline/Vantor: $(awk -v b="$bmed" -v v="$vmed" 'BEGIN { printf "%.2f", b / v }')"
fi
