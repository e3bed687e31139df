#!/usr/bin/env bash
# Builds the Windows DLLs (scripts/build-windows.sh) and writes
# build/packages/qrn-windows-<version>-win32.zip and -win64.zip: the DLLs, their
# import libraries and .def files, the public headers and a short README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p build/packages
for target in win32 win64; do
  name=qrn-windows-$version-$target
  stage=build/windows/package/$name
  rm -rf "$stage"
  mkdir -p "$stage"
  cp -r "build/windows/$target/." "$stage/"
  cp scripts/windows-package-README.txt "$stage/README.txt"
  rm -f "build/packages/$name.zip"
  (cd build/windows/package && zip -q -r "../../packages/$name.zip" "$name")
  echo "build/packages/$name.zip"
done
