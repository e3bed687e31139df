#!/usr/bin/env bash
# Builds the Debian packages from a configured and built tree, unpacks them into a
# scratch root and checks them as a user and a packager would: every file in one
# package, no development file in a runtime package, cmake --install installs the same
# files, no build path inside, the libraries without maintainer scripts, lintian
# without errors or warnings, the desktop entry and the metainfo valid, Vantor answers
# --version without a display, and a C caller builds against the root with pkg-config
# and with find_package and round-trips a protected file through the installed
# qrnsecurity.
# Usage: package_test.sh <source dir> <build dir>
set -euo pipefail
source_dir=$1
build_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Paths of the files and links a package or a folder holds, one per line, sorted.
package_files() { dpkg-deb --fsys-tarfile "$1" | tar -t | grep -v '/$' | sed 's|^\./||' | sort; }
tree_files() { (cd "$1" && find . ! -type d | sed 's|^\./||' | sort); }

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; exit 1; }
mapfile -t debs < <(ls "$work"/out/*.deb)
echo "packages: ${debs[*]##*/}"
[[ ${#debs[@]} -ge 4 ]] || fail "expected at least four packages, got ${#debs[@]}"

mkdir -p "$root"
for deb in "${debs[@]}"; do
    name=$(dpkg-deb -f "$deb" Package)
    package_files "$deb" >"$work/$name.files"
    dpkg-deb -x "$deb" "$root"
    if [[ $name != *-dev ]] && grep -E '\.(h|pc)$|\.so$|/cmake/' "$work/$name.files"; then
        fail "runtime package $name holds development files"
    fi
    for field in Section Description Maintainer; do
        [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "$name has no $field"
    done
    grep -qx "usr/share/doc/$name/copyright" "$work/$name.files" || fail "$name has no copyright"
    grep -qx "usr/share/doc/$name/changelog.gz" "$work/$name.files" || fail "$name has no changelog"
    dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' >"$work/$name.control"
done

# The libraries refresh the loader cache through dpkg's trigger and need no maintainer
# script; the vantor package keeps its own, which register the ODBC driver.
for control in "$work"/lib*[0-9].control; do
    name=$(basename "$control" .control)
    grep -qx triggers "$control" || fail "$name has no ldconfig trigger"
    if grep -qxE 'preinst|postinst|prerm|postrm' "$control"; then
        fail "$name has maintainer scripts"
    fi
done
grep -qx postinst "$work/vantor.control" || fail "vantor lost its postinst"

duplicates=$(sort "$work"/*.files | uniq -d)
[[ -z $duplicates ]] || fail "files in two packages: $duplicates"

vantor_deb=$(ls "$work"/out/vantor_*.deb)
dpkg-deb -f "$vantor_deb" Depends | grep -q 'libqrnsecurity' ||
    fail "vantor does not depend on the qrnsecurity runtime package"

cmake --install "$build_dir" --prefix "$work/installed/usr" >/dev/null
if ! diff <(sort "$work"/*.files) <(tree_files "$work/installed"); then
    fail "cmake --install and the packages hold different files (< packages, > install)"
fi

"$here/no_build_paths.sh" "$source_dir" "$build_dir" "$root" || fail "build paths in the packages"

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "${debs[@]}" ||
        fail "lintian reports errors or warnings"
else
    echo "lintian is not installed: skipped"
fi

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "metainfo"

version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    LD_LIBRARY_PATH="$root/usr/lib/$(gcc -print-multiarch)" "$root/usr/bin/Vantor" --version) ||
    fail "Vantor --version"
echo "installed Vantor: $version"

# vantor-cli from a root holding only the runtime packages: it binds the store by its
# SONAME through the system loader (pointed at the root), without the development link.
if [[ -x $root/usr/bin/vantor-cli ]]; then
    runtime_root=$work/runtime
    for deb in "${debs[@]}"; do
        [[ $(dpkg-deb -f "$deb" Package) == *-dev ]] || dpkg-deb -x "$deb" "$runtime_root"
    done
    cli=$runtime_root/usr/bin/vantor-cli
    mkdir -p "$work/cli"
    export LD_LIBRARY_PATH=$runtime_root/usr/lib/$(gcc -print-multiarch)
    echo secret | "$cli" set --product PLM --dir "$work/cli" --password-stdin \
        "Data Source=db01" "Initial Catalog=plm" "User Id=sa" || fail "vantor-cli set"
    "$cli" show --product PLM --dir "$work/cli" | grep -qx "Data Source=db01" ||
        fail "vantor-cli show after set"
    unset LD_LIBRARY_PATH
fi

# A caller's program, built against the root both ways; its libraries come from there.
libdir=$(dirname "$(find "$root" -name 'libqrnsecurity.so' | head -1)")
export LD_LIBRARY_PATH=$libdir
PKG_CONFIG_PATH=$libdir/pkgconfig
export PKG_CONFIG_PATH
# shellcheck disable=SC2046 # the flags are words
cc -std=c99 -Wall -Wextra -Werror -o "$work/consumer_pc" "$here/consumer/consumer.c" \
    $(pkg-config --cflags --libs qrnsecurity) || fail "building with pkg-config"
"$work/consumer_pc" "$work/pkg-config.dat" || fail "round trip (pkg-config)"

cmake -S "$here/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >"$work/consumer.log" &&
    cmake --build "$work/consumer" >>"$work/consumer.log" ||
    { cat "$work/consumer.log"; fail "building with find_package"; }
"$work/consumer/consumer" "$work/find_package.dat" || fail "round trip (find_package)"

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "packages: all checks passed"
