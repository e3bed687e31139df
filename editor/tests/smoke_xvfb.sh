#!/usr/bin/env bash
# Starts the real Vantor under a virtual X server, waits for its main window, opens the
# directory picker through "Outro:" and "...", and ends the program.
# Usage: smoke_xvfb.sh <path to Vantor> [folder for screenshots]
set -euo pipefail
program=$1
shots=${2:-}
# Xvfb picks a free display itself and names it once it accepts clients (-displayfd), so
# runs that start at the same moment cannot race for one display number.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [[ -s "$display_file" ]] && break
  sleep 0.05
done
display=$(tr -d '[:space:]' <"$display_file")
rm -f "$display_file"
if [[ -z "$display" ]]; then
  echo "Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null || true
  exit 1
fi
export DISPLAY=":$display"

main_title="Manutenção de arquivo de conexão com banco"
picker_title="Selecione o Diretório"

# libxkbcommon-x11 hands strndup a keymap name that is not NUL-terminated within the length
# it gives; a sanitized build's strict string checks would stop the program inside the X
# keyboard set-up, before any code of ours runs.
if [[ -n "${ASAN_OPTIONS:-}" ]]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

"$program" &
pid=$!
trap 'kill "$pid" "$xvfb_pid" 2>/dev/null || true' EXIT

source "$(dirname "$0")/support/window_x.sh"

# Prints the id of the top-level window with exactly this title, once it is mapped.
wait_window() {
  local title=$1
  for _ in $(seq 1 200); do
    if mapped_window "$title"; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "Vantor ended before showing \"$title\"" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "no window titled \"$title\" appeared" >&2
  return 1
}

screenshot() {
  [[ -n "$shots" ]] || return 0
  mkdir -p "$shots"
  sleep 0.3
  xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$shots/$2.png"
}

# Clicks at a point given in twips (at the server's 96 DPI, 15 twips to the pixel) inside
# the window.
click_twips() {
  xdotool mousemove --window "$1" $(($2 / 15)) $(($3 / 15)) click 1
}

main=$(wait_window "$main_title")
echo "window \"$main_title\" is shown"
screenshot "$main" frmVantor

# "Outro:" (in the directory frame at 75, 480) and then "..." beside the path box.
click_twips "$main" $((75 + 150 + 90)) $((480 + 540 + 110))
click_twips "$main" $((75 + 3885 + 250)) $((480 + 480 + 150))
picker=$(wait_window "$picker_title")
echo "window \"$picker_title\" is shown"
screenshot "$picker" frmDiretorio

kill "$pid"
wait "$pid" 2>/dev/null || true
