#!/usr/bin/env bash
# Times korvanix-convert against ImageMagick and Pillow on the same bitmaps,
# side by side in one run, whole processes, and prints the ratios of their
# times and each program's peak memory.
#
#   bench/compare-convert.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default: build) must hold korvanix-convert and bench_convert; the
# latter writes the benchmark bitmaps (8-, 24- and 32-bit at 1, 16 and 64
# megapixels, a one-bit and an RLE8 one, and small files that claim large
# pictures) into a scratch folder that is removed at the end. Each program
# makes a 64 x 64 icon of each bitmap:
#   korvanix-convert -s 64 -o OUT.ico IN.bmp
#   convert IN.bmp -sample 64x64! OUT.ico
#   python3: Image.open(IN).resize((64, 64), Image.NEAREST).save(OUT, sizes=[(64, 64)])
# KORVANIX_BASELINE=PATH adds a column for another korvanix-convert (an
# earlier build) run the same way.
# Timing uses hyperfine when it is installed, else the median of RUNS runs
# (default 5) after one warm-up, each timed with date +%s%N. Peak memory is
# the maximum resident size of one run (/usr/bin/time). All programs read the
# bitmaps from the page cache. A program that refuses a file shows "refused".
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
ours="$build/korvanix-convert"
writer="$build/bench_convert"
baseline="${KORVANIX_BASELINE:-}"
for program in "$ours" "$writer" ${baseline:+"$baseline"}; do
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
python=/usr/bin/python3
if ! "$python" -c 'import PIL' 2> /dev/null; then
    echo "$0: Pillow is not installed (apt-get install python3-pil)" >&2
    exit 2
fi
if [ ! -x /usr/bin/time ]; then
    echo "$0: /usr/bin/time is not installed (apt-get install time)" >&2
    exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvanix-compare-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$writer" --write-files "$scratch/bitmaps" > "$scratch/list"
cat > "$scratch/pillow.py" << 'PY'
import sys
from PIL import Image
Image.open(sys.argv[1]).resize((64, 64), Image.NEAREST).save(sys.argv[2], sizes=[(64, 64)])
PY

# Median time of a command in milliseconds, or "refused" when it fails.
time_command() {
    if ! "$@" > /dev/null 2> "$scratch/error"; then
        echo refused
        return
    fi
    if command -v hyperfine > /dev/null; then
        local quoted
        quoted="$(printf '%q ' "$@")"
        hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$scratch/timing.csv" "$quoted" > /dev/null
        awk -F, 'NR == 2 { printf "%.1f\n", $4 * 1000 }' "$scratch/timing.csv"
        return
    fi
    local i start end
    for ((i = 0; i < runs; i++)); do
        start="$(date +%s%N)"
        "$@" > /dev/null 2>&1
        end="$(date +%s%N)"
        echo $(( end - start ))
    done | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f\n", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) / 1e6 }'
}

# Peak resident memory of one run in MiB, or "-".
peak_memory() {
    if /usr/bin/time -f %M -o "$scratch/peak" "$@" > /dev/null 2>&1; then
        awk '{ printf "%.1f\n", $1 / 1024 }' "$scratch/peak"
    else
        echo -
    fi
}

ratio() {
    if [[ $1 =~ ^[0-9.]+$ ]] && [[ $2 =~ ^[0-9.]+$ ]]; then
        awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx\n", a / b }'
    else
        echo -
    fi
}

echo "korvanix-convert: $ours"
echo "ImageMagick:      $imagemagick ($("$imagemagick" -version | head -n 1))"
echo "Pillow:           $("$python" -c 'import PIL; print(PIL.__version__)') under $python"
[ -n "$baseline" ] && echo "baseline:         $baseline"
echo "timing:           $(command -v hyperfine > /dev/null && echo hyperfine || echo "date +%s%N, median"), $runs runs"
printf '%-16s %9s %8s %10s %8s %10s %8s %9s %8s' bitmap "ours ms" "ours MiB" "magick ms" "magick/" "pillow ms" "pillow/" \
    "magick MiB" "pil MiB"
[ -n "$baseline" ] && printf ' %11s %9s' "baseline ms" "baseline/"
printf '\n'
while read -r name file; do
    cat "$file" > /dev/null  # into the page cache
    ours_ms="$(time_command "$ours" -s 64 -o "$scratch/ours.ico" "$file")"
    ours_mib="$(peak_memory "$ours" -s 64 -o "$scratch/ours.ico" "$file")"
    magick_ms="$(time_command "$imagemagick" "$file" -sample '64x64!' "$scratch/theirs.ico")"
    magick_mib="$(peak_memory "$imagemagick" "$file" -sample '64x64!' "$scratch/theirs.ico")"
    pillow_ms="$(time_command "$python" "$scratch/pillow.py" "$file" "$scratch/pillow.ico")"
    pillow_mib="$(peak_memory "$python" "$scratch/pillow.py" "$file" "$scratch/pillow.ico")"
    printf '%-16s %9s %8s %10s %8s %10s %8s %9s %8s' "$name" "$ours_ms" "$ours_mib" "$magick_ms" \
        "$(ratio "$magick_ms" "$ours_ms")" "$pillow_ms" "$(ratio "$pillow_ms" "$ours_ms")" "$magick_mib" "$pillow_mib"
    if [ -n "$baseline" ]; then
        baseline_ms="$(time_command "$baseline" -s 64 -o "$scratch/baseline.ico" "$file")"
        printf ' %11s %9s' "$baseline_ms" "$(ratio "$baseline_ms" "$ours_ms")"
    fi
    printf '\n'
    rm -f "$file"
done < "$scratch/list"
echo "Ratios are the other program's time over ours. Targets: rgb24-16mp at least 50x ImageMagick and 20x Pillow;"
echo "64 megapixels at most twice 1 megapixel (8, 24, 32 bits); ours under 8 MiB for uncompressed bitmaps; small"
echo "files under 50 ms and 32 MiB; rle8-16mp at least 10x an earlier build that loaded the whole bitmap."
