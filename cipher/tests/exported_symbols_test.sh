#!/bin/sh
# Checks that a shared library exports exactly the C entry points that its public
# header declares with the given export macro, and that it carries a SONAME.
# Usage: exported_symbols_test.sh <library> <header> <export macro>
set -eu
library=$1
header=$2
macro=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -v '^[[:space:]]*#' "$header" | tr '\n' ' ' | grep -o "$macro[^;(]*(" |
    sed 's/[[:space:]]*($//; s/.*[[:space:]*]//' | sort -u >"$work/declared"
nm -D --defined-only "$library" | awk '{ print $NF }' |
    grep -v -x -e _init -e _fini -e _edata -e _end -e __bss_start | sort -u >"$work/exported"

status=0
if ! cmp -s "$work/declared" "$work/exported"; then
    echo "exports of $library differ from the declarations in $header"
    echo "declared but not exported:"
    comm -23 "$work/declared" "$work/exported"
    echo "exported but not declared:"
    comm -13 "$work/declared" "$work/exported"
    status=1
fi
if ! objdump -p "$library" | grep -q SONAME; then
    echo "$library has no SONAME"
    status=1
fi
exit $status
