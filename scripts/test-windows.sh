#!/usr/bin/env bash
# Installs what is missing (mingw-w64, Wine with the i386 architecture for the
# 32-bit DLLs), builds both DLL sets with their tests, and runs the tests under
# Wine: the libraries' GoogleTest programs and known answers, the DLL-only tests
# (loader notifications, export names, calling conventions, Windows file system)
# and the exchange of protected files with the Linux library.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
  "${sudo[@]}" apt-get update -q
fi
scripts/deps.sh scripts/packages-windows.txt

# The Linux side of the exchange test.
cmake --preset release >/dev/null
cmake --build --preset release --target qrnsecurity_exchange
linux_exchange=$PWD/build/release/bin/qrnsecurity_exchange

# One Wine prefix for every run, made once; no window and no downloads.
export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p build/windows
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1

for target in win32 win64; do
  scripts/build-windows.sh "$target"
  cmake --preset "$target" -DQRN_LINUX_EXCHANGE="$linux_exchange" >/dev/null
  cmake --build --preset "$target"
  ctest --preset "$target"
done
