#!/usr/bin/env bash
# The converter's start against the floors of any process, side by side in
# one hyperfine run on two pinned cores (bench/PinTwoCores.sh): an empty C
# process, an empty C++ process (loading the C++ runtime), korvanix-convert
# --version, a 64 x 64 icon of a 1-megapixel 24-bit bitmap and the job's
# floor for that conversion (bench-job-floor: the rows read, the same icon
# built and written with one sync). The conversion and its floor run twice:
# into a folder on the scratch folder's file system, where making the icon
# durable costs what that file system makes it cost, and into tmpfs
# (/dev/shm, when it is one), where it costs nothing and the program's own
# cost is what is left.
#
#   bench/compare-start.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) must hold korvanix-convert, bench-empty-c,
# bench-empty-cxx and bench-job-floor. START_RUNS (default 300) runs of
# each after 30 warm-ups; the table gives the median, the fastest run, the
# processor time and the median over the empty C process's.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/PinTwoCores.sh"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${START_RUNS:-300}"
ours="$build/korvanix-convert"
for program in "$ours" "$build/bench-empty-c" "$build/bench-empty-cxx" "$build/bench-job-floor"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build it first (cmake --build $build --target $(basename "$program"))" >&2
        exit 2
    fi
done
if ! command -v hyperfine > /dev/null; then
    echo "$0: hyperfine is not installed (apt-get install hyperfine)" >&2
    exit 2
fi
python=/usr/bin/python3

scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvanix-start-XXXXXX")"
in_memory=""
trap 'rm -rf "$scratch" ${in_memory:+"$in_memory"}' EXIT
"$python" - "$scratch/1mp.bmp" << 'PYTHON'
import struct, sys
side = 1024
row = side * 3
pixels = bytes((x ^ y) & 255 for y in range(side) for x in range(row))
header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PYTHON
mkdir "$scratch/floor"
memory=()
if [ "$(stat -f -c %T /dev/shm 2> /dev/null)" = tmpfs ] && in_memory="$(mktemp -d /dev/shm/korvanix-start-XXXXXX)"; then
    mkdir "$in_memory/floor"
    cp "$scratch/1mp.bmp" "$in_memory/1mp.bmp"
    memory=(--command-name "1 MP conversion, tmpfs" "$ours -s 64 -o $in_memory/ours.ico $in_memory/1mp.bmp"
        --command-name "job floor, 1 MP, tmpfs" "$build/bench-job-floor $in_memory/floor 64 $in_memory/1mp.bmp")
fi
hyperfine --shell=none --warmup 30 --runs "$runs" --export-json "$scratch/start.json" \
    --command-name "empty C process" "$build/bench-empty-c" \
    --command-name "empty C++ process" "$build/bench-empty-cxx" \
    --command-name "korvanix-convert --version" "$ours --version" \
    --command-name "1 MP conversion" "$ours -s 64 -o $scratch/ours.ico $scratch/1mp.bmp" \
    --command-name "job floor, 1 MP" "$build/bench-job-floor $scratch/floor 64 $scratch/1mp.bmp" "${memory[@]}" \
    > /dev/null 2> "$scratch/hyperfine.log" || { cat "$scratch/hyperfine.log" >&2; exit 1; }
if ! cmp -s "$scratch/ours.ico" "$scratch/floor/1mp.ico"; then
    echo "$0: the job's floor did not write korvanix-convert's icon" >&2
    exit 1
fi

echo "start: cores $KORVANIX_BENCH_PINNED (taskset); load average $(cut -d ' ' -f 1-3 /proc/loadavg);" \
    "median of $runs runs (hyperfine)"
echo "durable writes: $(stat -f -c %T "$scratch") under $scratch${in_memory:+, tmpfs under $in_memory}"
"$python" - "$scratch/start.json" << 'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
empty_c = results["empty C process"]["median"]
print("%-28s %9s %9s %9s %9s" % ("process", "median ms", "min ms", "cpu ms", "x empty C"))
for name, r in results.items():
    print("%-28s %9.3f %9.3f %9.3f %8.2fx" % (name, r["median"] * 1e3, r["min"] * 1e3, (r["user"] + r["system"]) * 1e3,
                                          r["median"] / empty_c))
print("Targets: --version within 1.3x of the empty C process, a 1 MP conversion within 2x of it.")
PY
