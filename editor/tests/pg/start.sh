#!/usr/bin/env bash
# Starts a throwaway PostgreSQL server for the connection tests and writes what they need
# to know into <state-dir>/server.env. The cluster lives in a fresh temporary folder owned
# by the server's account (the server refuses to run as root), listens on loopback only,
# and has one login role with a password, its own database and a "dual" view.
#
# The password holds braces, "=" and "!" so that a test shows they reach the server intact.
#
# usage: start.sh <state-dir>
set -euo pipefail
state=$1
role=vantor
password='Se}n{h=a!1'

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z "$bindir" ]]; then
    echo "PostgreSQL server binaries not found under /usr/lib/postgresql" >&2
    exit 1
fi

as_server=()
owner=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
    owner=postgres
    as_server=(runuser -u postgres --)
fi

"$(dirname "$0")/stop.sh" "$state"
mkdir -p "$state"
cluster=$(mktemp -d /tmp/vantor-pg.XXXXXX)
chown "$owner" "$cluster"
chmod 700 "$cluster"
echo "cluster=$cluster" >"$state/server.env"

"${as_server[@]}" "$bindir/initdb" -D "$cluster/data" -U postgres -E UTF8 --no-locale \
    --auth-local=trust --auth-host=scram-sha-256 >"$cluster/initdb.log"

# A port is free when the server starts on it; try a few in a quiet range.
port=""
for candidate in $(seq 25432 25482); do
    if "${as_server[@]}" "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $candidate -k $cluster -c fsync=off" \
        start >/dev/null 2>&1; then
        port=$candidate
        break
    fi
done
if [[ -z "$port" ]]; then
    echo "PostgreSQL did not start on any port tried; log follows" >&2
    cat "$cluster/server.log" >&2
    exit 1
fi

sql() { "${as_server[@]}" "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$cluster" -p "$port" -U postgres "$@"; }
quoted=${password//\'/\'\'}
sql -d postgres -c "create role \"$role\" login password '$quoted'"
sql -d postgres -c "create database \"$role\" owner \"$role\""
sql -d "$role" -c "create view dual as select localtimestamp(0) as sysdate, 'X'::varchar(1) as dummy"
sql -d "$role" -c "grant select on dual to \"$role\""

cat >>"$state/server.env" <<ENV
host=127.0.0.1
port=$port
role=$role
password=$password
ENV
