# Sourced by the scripts that watch the editor's windows under a virtual X server.

# Prints the id of the top-level window titled exactly $1 when it is mapped (viewable);
# prints nothing and fails otherwise.
mapped_window() {
  local id
  id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) { print $1 }' || true)
  id=${id%%$'\n'*}
  [[ -n "$id" ]] || return 1
  # grep reads to the end (no -q), so xwininfo never meets a closed pipe under pipefail.
  xwininfo -id "$id" 2>/dev/null | grep 'Map State: IsViewable' >/dev/null || return 1
  echo "$id"
}
