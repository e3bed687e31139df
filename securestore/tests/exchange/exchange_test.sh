#!/bin/sh
# A protected file written by the Linux library is read by the Windows DLL and one
# written by the DLL is read by the Linux library, with the same plain bytes both
# ways. Each write draws a fresh random key, so the files themselves differ; what
# must agree is the format: size, and the text that comes back.
# Usage: exchange_test.sh <Linux qrnsecurity_exchange> <wine> <Windows qrnsecurity_exchange.exe>
set -eu
linux=$1
wine=$2
windows=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The editor's 4096-byte buffer, holding every byte value sixteen times.
i=0
while [ $i -lt 256 ]; do
    printf "\\$(printf %03o $i)"
    i=$((i + 1))
done >bytes
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do cat bytes; done >plain

status=0
"$linux" write from-linux.dat plain
"$wine" "$windows" read from-linux.dat read-by-windows
if ! cmp -s plain read-by-windows; then
    echo "the DLL reads another text from the Linux library's file"
    status=1
fi

"$wine" "$windows" write from-windows.dat plain
"$linux" read from-windows.dat read-by-linux
if ! cmp -s plain read-by-linux; then
    echo "the Linux library reads another text from the DLL's file"
    status=1
fi

expected=$((133 + 8 * 4096))
for file in from-linux.dat from-windows.dat; do
    size=$(wc -c <"$file")
    if [ "$size" -ne "$expected" ]; then
        echo "$file holds $size bytes, not $expected"
        status=1
    fi
done
exit $status
