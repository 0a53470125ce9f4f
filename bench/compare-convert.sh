#!/usr/bin/env bash
# Times korvanix-convert against ImageMagick and Pillow on the same bitmaps,
# side by side in one run on two pinned cores (bench/PinTwoCores.sh), whole
# processes, and prints the ratios of their times and each program's peak
# memory. First, the start's floors beside the converter's own start
# (bench/compare-start.sh, START_RUNS runs each).
#
#   bench/compare-convert.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default: build) must hold korvanix-convert and bench_convert;
# bench_convert
# writes the benchmark bitmaps (8-, 24- and 32-bit at 1, 16 and 64
# megapixels, a one-bit and an RLE8 one, and small files that claim large
# pictures) into a scratch folder that is removed at the end. Each program
# makes a 64 x 64 icon of each bitmap:
#   korvanix-convert -s 64 -o OUT.ico IN.bmp
#   convert IN.bmp -sample 64x64! OUT.ico
#   python3: Image.open(IN).resize((64, 64), Image.NEAREST).save(OUT, sizes=[(64, 64)])
# KORVANIX_BASELINE=PATH adds a column for another korvanix-convert (an
# earlier build) run the same way.
# Each command runs RUNS times (default 10) after one warm-up; the table shows
# the median wall time, the mean CPU time (user and system: fair on a
# machine shared with other work) and the largest resident size. All programs
# read the bitmaps from the page cache. A program that refuses a file shows
# "refused".
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/PinTwoCores.sh"
build="${1:-$root/build}"
runs="${2:-10}"
start_runs="${START_RUNS:-300}"
ours_program="$build/korvanix-convert"
writer="$build/bench_convert"
baseline="${KORVANIX_BASELINE:-}"
for program in "$ours_program" "$writer" ${baseline:+"$baseline"}; do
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

cat > "$scratch/measure.py" << 'PY'
# Runs a command RUNS times after one warm-up; prints the median wall time and
# the mean CPU time (user and system; the system counts it in ticks, so the
# mean of several runs) in milliseconds, and the largest resident size in
# MiB of one more run under /usr/bin/time (a child's own count would include
# this interpreter), or "refused" when the command fails.
import os, sys, tempfile, time
runs, command = int(sys.argv[1]), sys.argv[2:]
quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
def run(argv):
    start = time.perf_counter()
    _, status, usage = os.wait4(os.posix_spawn(argv[0], argv, os.environ, file_actions=quiet), 0)
    if status != 0:
        print("refused refused -")
        sys.exit(0)
    return (time.perf_counter() - start) * 1e3, (usage.ru_utime + usage.ru_stime) * 1e3
run(command)
samples = [run(command) for _ in range(runs)]
with tempfile.NamedTemporaryFile("r") as peak:
    run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + command)
    kib = int(peak.read().split()[-1])
print("%.1f %.1f %.1f" % (sorted(s[0] for s in samples)[runs // 2], sum(s[1] for s in samples) / runs, kib / 1024))
PY

# "wall-ms cpu-ms peak-MiB" of a command, or "refused refused -".
measure() {
    "$python" "$scratch/measure.py" "$runs" "$@"
}

ratio() {
    if [[ $1 =~ ^[0-9.]+$ ]] && [[ $2 =~ ^[0-9.]+$ ]] && [ "$2" != 0.0 ]; then
        awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx\n", a / b }'
    else
        echo -
    fi
}

# The start's floors and the converter's start (bench/compare-start.sh).
START_RUNS="$start_runs" "$root/bench/compare-start.sh" "$build"
echo

echo "korvanix-convert: $ours_program"
echo "ImageMagick:      $imagemagick ($("$imagemagick" -version | head -n 1))"
echo "Pillow:           $("$python" -c 'import PIL; print(PIL.__version__)') under $python"
[ -n "$baseline" ] && echo "baseline:         $baseline"
echo "timing:           median of $runs runs after one warm-up, wall and CPU (user + system) time"
printf '%-16s %17s %6s %17s %6s %6s %17s %6s %6s' bitmap "ours wall/cpu ms" MiB "magick wall/cpu" MiB "x cpu" \
    "pillow wall/cpu" MiB "x cpu"
[ -n "$baseline" ] && printf ' %17s %6s %6s' "earlier wall/cpu" MiB "x cpu"
printf '\n'
# One program's columns: wall/cpu, peak memory and, unless it is ours, the
# ratio of its CPU time to ours.
columns() {
    local wall cpu mib
    read -r wall cpu mib <<< "$1"
    printf ' %17s %6s' "$wall/$cpu" "$mib"
    if [ -n "${2:-}" ]; then
        printf ' %6s' "$(ratio "$cpu" "$2")"
    fi
}
while read -r name file; do
    cat "$file" > /dev/null  # into the page cache
    ours="$(measure "$ours_program" -s 64 -o "$scratch/ours.ico" "$file")"
    ours_cpu="$(echo "$ours" | cut -d' ' -f2)"
    printf '%-16s' "$name"
    columns "$ours"
    columns "$(measure "$imagemagick" "$file" -sample '64x64!' "$scratch/theirs.ico")" "$ours_cpu"
    columns "$(measure "$python" "$scratch/pillow.py" "$file" "$scratch/pillow.ico")" "$ours_cpu"
    if [ -n "$baseline" ]; then
        columns "$(measure "$baseline" -s 64 -o "$scratch/baseline.ico" "$file")" "$ours_cpu"
    fi
    printf '\n'
    rm -f "$file"
done < "$scratch/list"
echo "x cpu: the other program's CPU time over ours (this machine may be shared; wall times are shown too)."
echo "Targets: rgb24-16mp at least 50x ImageMagick and 20x Pillow; 64 megapixels at most twice 1 megapixel (8, 24,"
echo "32 bits); ours under 8 MiB for uncompressed bitmaps; small files under 50 ms and 32 MiB; rle8-16mp at least"
echo "10x an earlier build that loaded the whole bitmap."
