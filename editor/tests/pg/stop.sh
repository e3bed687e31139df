#!/usr/bin/env bash
# Stops the server that start.sh started for <state-dir> and removes its cluster folder.
# Does nothing when no server was started there.
#
# usage: stop.sh <state-dir>
set -euo pipefail
state=$1
env_file="$state/server.env"
[[ -f "$env_file" ]] || exit 0

cluster=$(sed -n 's/^cluster=//p' "$env_file")
rm -f "$env_file"
[[ -n "$cluster" && -d "$cluster" ]] || exit 0

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_server=()
if [[ $(id -u) -eq 0 ]]; then
    as_server=(runuser -u postgres --)
fi
if [[ -f "$cluster/data/postmaster.pid" ]]; then
    "${as_server[@]}" "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null || true
fi
rm -rf "$cluster"
