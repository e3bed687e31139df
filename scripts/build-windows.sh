#!/usr/bin/env bash
# Cross-builds qrncrypto.dll and qrnsecurity.dll with mingw-w64 for 32-bit (win32)
# and 64-bit (win64) Windows, and gathers each set in build/windows/<target>/:
#   bin/      the DLLs, which need nothing but Windows system DLLs
#   lib/      the import libraries (.lib) and the .def files of the exports
#   include/  the public headers
# Usage: scripts/build-windows.sh [win32|win64]...   (both by default)
set -euo pipefail
cd "$(dirname "$0")/.."

targets=("$@")
((${#targets[@]} > 0)) || targets=(win32 win64)
for target in "${targets[@]}"; do
  cmake --preset "$target" >/dev/null
  cmake --build --preset "$target" --target qrncrypto qrnsecurity
  built=build/windows/cmake-$target
  out=build/windows/$target
  rm -rf "$out"
  mkdir -p "$out/bin" "$out/lib" "$out/include"
  for library in qrncrypto qrnsecurity; do
    cp "$built/bin/$library.dll" "$out/bin/"
    cp "$built/lib/$library.lib" "$built/bin/$library.def" "$out/lib/"
  done
  cp -r cipher/include/. securestore/include/. "$out/include/"
  echo "build/windows/$target: $(cd "$out" && find . -type f | sort | tr '\n' ' ')"
done
