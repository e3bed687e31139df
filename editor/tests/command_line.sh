#!/bin/sh
# The program's command line on a machine without a display: --help and --version
# answer on standard output with status 0 and no window, a wrong option or argument
# ends with status 2 and a message on standard error.
# Usage: command_line.sh <path to Vantor> <expected version>
set -u
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# holds <file> <text>: the file holds the text, or is empty where no text is wanted.
holds() {
    if [ -z "$2" ]; then
        [ ! -s "$1" ]
    else
        grep -qF -- "$2" "$1"
    fi
}

# expect <status> <text on stdout> <text on stderr> <arguments...>
expect() {
    want_status=$1 want_out=$2 want_err=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
        >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne "$want_status" ] ||
        ! holds "$work/out" "$want_out" || ! holds "$work/err" "$want_err"; then
        echo "FAIL: Vantor $* gave status $status (wanted $want_status)"
        echo "  stdout (wanted '$want_out'):"; sed 's/^/    /' "$work/out"
        echo "  stderr (wanted '$want_err'):"; sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    fi
}

expect 0 "Vantor $version" "" --version
expect 0 "--dir <dir>" "" --help
expect 0 "--version" "" -h
expect 2 "" "Unknown option 'frobnicate'" --frobnicate
expect 2 "" "Missing value after '--dir'" --dir
expect 2 "" "unexpected argument 'extra'" extra

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "command line: all cases passed"
