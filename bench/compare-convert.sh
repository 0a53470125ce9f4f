#!/usr/bin/env bash
# Times korvanix-convert against ImageMagick on the same bitmaps and prints
# the ratio of their times.
#
#   bench/compare-convert.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default: build) must hold korvanix-convert and bench_convert; the
# latter writes the benchmark bitmaps (8- and 24-bit at 1, 16 and 64
# megapixels, and an RLE8 one) into a scratch folder that is removed at the
# end. Each converter makes a 64 x 64 icon of each bitmap:
#   korvanix-convert -s 64 -o OUT.ico IN.bmp
#   convert IN.bmp -sample 64x64! OUT.ico
# Timing uses hyperfine when it is installed, else RUNS runs (default 5) after
# one warm-up, timed with date +%s%N. Both read the bitmaps from the page cache.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
ours="$build/korvanix-convert"
writer="$build/bench_convert"
for program in "$ours" "$writer"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build it first (cmake --build $build --target $(basename "$program"))" >&2
        exit 2
    fi
done

# ImageMagick's own program: "magick" (version 7) or Debian's convert-im6.
imagemagick=""
for candidate in magick convert-im6.q16 convert-im6 convert; do
    if command -v "$candidate" > /dev/null; then
        imagemagick="$(command -v "$candidate")"
        break
    fi
done
if [ -z "$imagemagick" ]; then
    echo "$0: ImageMagick is not installed (apt-get install imagemagick)" >&2
    exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvanix-compare-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$writer" --write-files "$scratch/bitmaps" > "$scratch/list"

# Mean time of a command in milliseconds, or "failed".
time_command() {
    if ! "$@" > /dev/null 2> "$scratch/error"; then
        echo "$0: $* failed:" >&2
        sed 's/^/  /' "$scratch/error" >&2
        echo failed
        return
    fi
    if command -v hyperfine > /dev/null; then
        local quoted
        quoted="$(printf '%q ' "$@")"
        hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$scratch/timing.csv" "$quoted" > /dev/null
        awk -F, 'NR == 2 { printf "%.1f\n", $2 * 1000 }' "$scratch/timing.csv"
        return
    fi
    local start end i
    start="$(date +%s%N)"
    for ((i = 0; i < runs; i++)); do
        "$@" > /dev/null 2>&1
    done
    end="$(date +%s%N)"
    awk -v ns="$((end - start))" -v n="$runs" 'BEGIN { printf "%.1f\n", ns / n / 1e6 }'
}

echo "korvanix-convert: $ours"
echo "ImageMagick:      $imagemagick ($("$imagemagick" -version | head -n 1))"
echo "timing:           $(command -v hyperfine > /dev/null && echo hyperfine || echo "date +%s%N"), $runs runs"
printf '%-12s %12s %12s %14s\n' bitmap "korvanix ms" "magick ms" "magick/ours"
while read -r name file; do
    cat "$file" > /dev/null  # into the page cache
    ours_ms="$(time_command "$ours" -s 64 -o "$scratch/ours.ico" "$file")"
    theirs_ms="$(time_command "$imagemagick" "$file" -sample '64x64!' "$scratch/theirs.ico")"
    ratio="-"
    if [ "$ours_ms" != failed ] && [ "$theirs_ms" != failed ]; then
        ratio="$(awk -v a="$theirs_ms" -v b="$ours_ms" 'BEGIN { printf "%.1fx", a / b }')"
    fi
    printf '%-12s %12s %12s %14s\n' "$name" "$ours_ms" "$theirs_ms" "$ratio"
    rm -f "$file"
done < "$scratch/list"
