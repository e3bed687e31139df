#!/bin/sh
# Fails when a file holds the absolute path of the source or the build tree, which
# would make the same sources build different bytes in another folder.
# Usage: no_build_paths.sh <source dir> <build dir> <file or folder>...
set -eu
source_dir=$1
build_dir=$2
shift 2

found=$(grep -rlaF -e "$source_dir" -e "$build_dir" "$@" || true)
if [ -n "$found" ]; then
    echo "files holding $source_dir or $build_dir:"
    echo "$found"
    exit 1
fi
echo "no absolute source or build path in: $*"
