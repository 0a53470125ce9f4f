#!/usr/bin/env bash
# Builds Korvanix (installing what is missing) and starts it on the given bitmap.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages $KORVANIX_BUILD_PACKAGES
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target korvanix
exec ./build/korvanix "$@"
