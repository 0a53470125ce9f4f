#!/usr/bin/env bash
# The converter against its floors and its peers in one session on two
# pinned cores: the start table (bench/compare-start.sh) and then the batch
# table (bench/compare-batch.sh), one after the other.
#
#   bench/compare-floors.sh [BUILD_DIR] [COUNT] [RUNS]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/PinTwoCores.sh"
build="${1:-$root/build}"
"$root/bench/compare-start.sh" "$build"
echo
"$root/bench/compare-batch.sh" "$build" "${2:-1000}" "${3:-5}"
