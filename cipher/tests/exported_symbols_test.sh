#!/bin/sh
# Checks that a shared library exports exactly the C entry points that its public
# header declares with the given export macro, under their plain names, and that
# an ELF library carries a SONAME and a Windows DLL imports from nothing but
# Windows system DLLs and the project's own DLLs.
# Usage: exported_symbols_test.sh <library> <header> <export macro>
set -eu
library=$1
header=$2
macro=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -v '^[[:space:]]*#' "$header" | tr '\n' ' ' | grep -o "$macro[^;(]*(" |
    sed 's/[[:space:]]*($//; s/.*[[:space:]*]//' | sort -u >"$work/declared"
pe=false
if objdump -f "$library" | grep -q 'file format pei-'; then
    pe=true
fi
if $pe; then
    objdump -p "$library" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        awk '/^[[:space:]]*\[ *[0-9]+\]/ { print $NF }' | sort -u >"$work/exported"
else
    nm -D --defined-only "$library" | awk '{ print $NF }' |
        grep -v -x -e _init -e _fini -e _edata -e _end -e __bss_start | sort -u >"$work/exported"
fi

status=0
if ! cmp -s "$work/declared" "$work/exported"; then
    echo "exports of $library differ from the declarations in $header"
    echo "declared but not exported:"
    comm -23 "$work/declared" "$work/exported"
    echo "exported but not declared:"
    comm -13 "$work/declared" "$work/exported"
    status=1
fi
if $pe; then
    # The compiler's runtime is linked in; anything else would have to ship beside the DLL.
    objdump -p "$library" | awk '/DLL Name:/ { print $3 }' |
        grep -v -i -x -e KERNEL32.dll -e msvcrt.dll -e USER32.dll -e ADVAPI32.dll \
            -e 'qrn[a-z]*\.dll' >"$work/foreign" || true
    if [ -s "$work/foreign" ]; then
        echo "$library needs DLLs that Windows does not have:"
        cat "$work/foreign"
        status=1
    fi
elif ! objdump -p "$library" | grep -q SONAME; then
    echo "$library has no SONAME"
    status=1
fi
exit $status
