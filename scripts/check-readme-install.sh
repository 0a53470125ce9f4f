#!/usr/bin/env bash
# Runs the README's "Installing" lines on a copy of the tracked sources, as a
# newcomer would on a machine with only the build packages: GoogleTest and
# Google Benchmark are hidden from CMake, the install goes to a temporary
# prefix, and the installed programs must start.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/tracked-files.sh
tracked_files
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp --parents -t "$work" -- "${tracked[@]}"
prefix="$work/prefix"

# The fenced block under "## Installing", one command a line, comments dropped.
mapfile -t lines < <(awk '/^## Installing/{f=1; next} f && /^```sh/{b=1; next} b && /^```/{exit} b' README.md |
                     sed 's/[[:space:]]*#.*$//')
[ "${#lines[@]}" -ge 3 ] || { echo "README: no install lines found" >&2; exit 1; }

cd "$work"
# Where the caller builds through ccache with warnings as errors, the copy
# is built the same way and reuses the caller's objects.
export CCACHE_BASEDIR="$work" CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)"
for line in "${lines[@]}"; do
    line="${line//--prefix \/usr\/local/--prefix \"$prefix\"}"
    line="${line//-DCMAKE_BUILD_TYPE=Release/-DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DKORVANIX_WERROR=ON}"
    echo "+ $line"
    eval "$line" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; exit 1; }
done

"$prefix/bin/korvanix-convert" --version
QT_QPA_PLATFORM=offscreen "$prefix/bin/korvanix" --version
ls "$work"/build/korvanix_*.deb >/dev/null
echo "README install lines: passed"
