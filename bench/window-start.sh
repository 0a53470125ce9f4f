#!/usr/bin/env bash
# How long the window takes to appear with a bitmap as its argument: a
# 1-megapixel 24-bit bitmap against an 18000 x 18000 one (324 megapixels,
# 972 MB), side by side in one run, on an X server of our own (Xvfb).
#
#   bench/window-start.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default: build) must hold korvanix and bench_convert; the latter
# writes the benchmark bitmaps into a scratch folder that is removed at the
# end. Each start is timed from launch until a visible window titled
# "Korvanix 1.0" is mapped (the command-line bitmap is loaded before the
# window is first shown); the program is then ended. The bitmaps take turns
# for RUNS rounds (default 5) and are read from the page cache. The table
# shows each one's median and fastest start and the ratio of the medians.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
for program in "$build/korvanix" "$build/bench_convert"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build it first" >&2
        exit 2
    fi
done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "$0: Xvfb and xdotool are needed" >&2; exit 2; }
. "$root/tests/support/OwnXDisplay.sh"

echo "Writing the bitmaps into $work"
"$build/bench_convert" --write-files "$work/bitmaps" > "$work/written"
small="$work/bitmaps/rgb24-1mp.bmp"
large="$work/bitmaps/rgb24-324mp.bmp"
cat "$small" "$large" > /dev/null   # into the page cache

# Milliseconds from launch until the window shows.
start_ms() {
    local begin end
    begin=$(date +%s%N)
    "$build/korvanix" "$1" > "$work/output" 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Korvanix 1\.0$' > /dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$0: korvanix ended:" >&2; cat "$work/output" >&2; exit 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    echo $(( (end - begin) / 1000000 ))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

start_ms "$small" > /dev/null   # a first start loads the libraries into the cache
for _ in $(seq "$runs"); do
    start_ms "$small" >> "$work/small"
    start_ms "$large" >> "$work/large"
done
small_median=$(median < "$work/small")
large_median=$(median < "$work/large")
printf "%-28s %10s %10s %10s\n" "bitmap" "file MB" "median ms" "best ms"
printf "%-28s %10.1f %10d %10d\n" "rgb24-1mp (1024 x 1024)" "$(stat -c %s "$small" | awk '{ print $1 / 1e6 }')" \
    "$small_median" "$(sort -n "$work/small" | head -1)"
printf "%-28s %10.1f %10d %10d\n" "rgb24-324mp (18000 x 18000)" "$(stat -c %s "$large" | awk '{ print $1 / 1e6 }')" \
    "$large_median" "$(sort -n "$work/large" | head -1)"
awk -v a="$large_median" -v b="$small_median" \
    'BEGIN { r = a / b; printf "324 megapixels against 1: %.2f times the time (target <= 2) %s\n", r, r <= 2 ? "ok" : "MISSED" }'
